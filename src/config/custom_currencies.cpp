/*
 * Tidies and checks the texts of the custom currencies, where a non-empty symbol marks a currency
 * as defined. Symbol, rate and name move together, so a rate stays with its symbol.
 */
#include "config/custom_currencies.h"

#include "money/regional_number.h"

#include <cmath>

namespace tarvolino {

namespace {

void MoveDown(TSettings& s, int from, int to)
{
    s.CustomCurrencySymbol(to) = std::move(s.CustomCurrencySymbol(from));
    s.CustomCurrencyRate(to) = std::move(s.CustomCurrencyRate(from));
    s.CustomCurrencyName(to) = std::move(s.CustomCurrencyName(from));
    // A moved-from string has unspecified content; clearing it makes the slot read as undefined.
    s.CustomCurrencySymbol(from).clear();
    s.CustomCurrencyRate(from).clear();
    s.CustomCurrencyName(from).clear();
}

}  // namespace

void CompactCustomCurrencyTexts(TSettings& settings)
{
    // Slot 3 goes first, so a lone third currency passes through 2 and ends at 1.
    if (!settings.CustomCurrencySymbol(3).empty() && settings.CustomCurrencySymbol(2).empty()) MoveDown(settings, 3, 2);
    if (!settings.CustomCurrencySymbol(2).empty() && settings.CustomCurrencySymbol(1).empty()) MoveDown(settings, 2, 1);
}

int FirstCustomCurrencyWithoutRate(const TSettings& settings)
{
    for (int n = 1; n <= 3; ++n) {
        if (settings.CustomCurrencySymbol(n).empty()) continue;
        // Text that is no number becomes 0.0 and fails the test below.
        const double rate = ParseFloatDef(settings.CustomCurrencyRate(n), 0.0);
        // A negative rate would turn every amount's sign: no more usable than 0.
        if (!(rate > 0.0) || !std::isfinite(rate)) return n;
    }
    return 0;
}

}  // namespace tarvolino
