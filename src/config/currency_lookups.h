// Currency lookups that depend on the configuration (custom currency symbols, rows).
#pragma once

#include "config/settings.h"
#include "money/currency.h"

#include <bitset>
#include <string>
#include <string_view>

namespace tarvolino {

// The fixed code for ids 0..10, the custom symbol for 11..13 (maybe empty), else "".
std::string CurrencyDisplayCode(const TSettings& settings, TCurrencyId id);

// The first id 0..13 whose displayed code equals the text exactly; else 11..13 for
// "CUS1".."CUS3"; else 14.
TCurrencyId CurrencyIdOfCode(const TSettings& settings, std::string_view code);

// The ids 0..13 whose calculator row is shown.
using TCurrencySet = std::bitset<currency::Count>;
TCurrencySet CalculatorCurrencySet(const TSettings& settings);

}  // namespace tarvolino
