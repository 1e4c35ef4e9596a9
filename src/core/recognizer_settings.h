// The recognizer's view of the active configuration.
#pragma once

#include "config/settings.h"
#include "core/recognizer.h"

namespace tarvolino {

TRecognizerOptions RecognizerOptionsFrom(const TSettings& settings);

}  // namespace tarvolino
