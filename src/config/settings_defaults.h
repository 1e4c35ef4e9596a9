// Defaults of the configuration record, derived from the regional settings and country.
#pragma once

#include "config/settings.h"
#include "money/regional.h"

namespace tarvolino {

// 10^exponent as the double nearest to the exact decimal value (unlike exp(y·ln x), whose
// error would make a stored step of 100 compare below 10^2).
double TenToThePowerOf(int exponent) noexcept;

// Every field to its default; the symbol lists are emptied (FillEmptySymbolLists fills
// them). Does not touch the store.
void SettingsToDefaults(TSettings& settings, const CapturedRegionalValues& regional);
void SettingsToDefaults(TSettings& settings);  // with the captured regional values

// Fills every empty list with its defaults: the currencies' with the languages
// {InterfaceLanguage, SystemLanguage} and SystemCountry, the units' with {SystemLanguage}.
void FillEmptySymbolLists(TSettings& settings, const CapturedRegionalValues& regional);

}  // namespace tarvolino
