// Rules on the three custom currencies' texts (symbol, rate, name) in the record.
#pragma once

#include "config/settings.h"

namespace tarvolino {

// Closes gaps: 3 moves to 2 when 2 has no symbol, then 2 to 1 when 1 has none. Only the
// three texts move; everything else stays with the currency id.
void CompactCustomCurrencyTexts(TSettings& settings);

// The first custom currency (1..3) with a symbol whose rate text is no number, 0 or
// negative (read with the regional decimal separator); 0 when every one is usable.
int FirstCustomCurrencyWithoutRate(const TSettings& settings);

}  // namespace tarvolino
