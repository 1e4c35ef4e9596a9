// Correction of out-of-range values before the settings dialog saves.
#pragma once

#include "config/settings.h"

namespace tarvolino {

// Replaces out-of-range values by their fallbacks; true when an output format changed.
bool NormaliseSettings(TSettings& settings, char regionalDecimalSymbol);
bool NormaliseSettings(TSettings& settings);  // with the captured regional separator

}  // namespace tarvolino
