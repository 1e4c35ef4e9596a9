/*
 * Translates between currency ids and displayed codes. Fixed currencies get theirs from
 * CurrencyCode, custom ones from the symbol in the settings, so results can change with the
 * record.
 */
#include "config/currency_lookups.h"

namespace tarvolino {

std::string CurrencyDisplayCode(const TSettings& settings, TCurrencyId id)
{
    if (id <= currency::PTE) return std::string(CurrencyCode(id));
    // Custom numbers start at 1: id 12 gives 12 - 11 + 1 = 2.
    if (id <= currency::CUS3) return settings.CustomCurrencySymbol(id - currency::CUS1 + 1);
    return {};
}

TCurrencyId CurrencyIdOfCode(const TSettings& settings, std::string_view code)
{
    // An undefined custom currency has no code, so the empty text names no currency.
    if (code.empty()) return currency::UNDEF;
    // Displayed codes go first, so a custom symbol "CUS2" in slot 1 gives id 11, not 12.
    for (TCurrencyId id = 0; id < currency::Count; ++id)
        if (CurrencyDisplayCode(settings, id) == code) return id;
    for (TCurrencyId id = currency::CUS1; id <= currency::CUS3; ++id)
        if (CurrencyCode(id) == code) return id;
    return currency::UNDEF;
}

TCurrencySet CalculatorCurrencySet(const TSettings& settings)
{
    TCurrencySet set;
    for (std::size_t id = 0; id < settings.CalculatorLine.size(); ++id) set[id] = settings.CalculatorLine[id];
    return set;
}

}  // namespace tarvolino
