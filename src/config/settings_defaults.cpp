/*
 * Gives a TSettings record its default values by walking SettingsTable() row by row. A plain
 * default is stored as it stands; a TComputedDefault is first worked out by Compute from the row's
 * currency and the captured regional values, and Assign writes the result through the row's field
 * pointer. The rows must be taken in table order, because one rule reads a field that an earlier
 * row has set. Symbol lists take two steps: SettingsToDefaults empties them, and
 * FillEmptySymbolLists later adds entries that depend on language and country.
 */
#include "config/settings_defaults.h"

#include "config/overloaded.h"
#include "config/currency_lookups.h"
#include "config/settings_table.h"
#include "money/currency.h"
#include "money/default_symbols.h"

#include <cassert>
#include <cmath>

namespace tarvolino {

namespace {

// The regional character is added when it is neither of the two in the fixed text: ',' leaves ". ,
// " as it is, while an apostrophe gives ". , '".
std::string SymbolsText(char regional)
{
    std::string text = ". , ";
    if (regional != '.' && regional != ',') text += regional;
    return text;
}

// The returned alternative of TDefault has to fit the row's field, since Assign narrows integers
// but does not convert between kinds; hence the explicit std::int32_t results. The currency is -1
// for rows without one, and the rules of those rows do not use it.
TDefault Compute(TComputedDefault rule, int currency, const TSettings& settings, const CapturedRegionalValues& regional)
{
    const auto id = static_cast<TCurrencyId>(currency);
    const TCurrencyId country_currency = NationalCurrency(regional.SystemCountry);
    // With an id outside 1 to 10, CountryCurrency yields -1 and CountryCurrencyDecimals yields 0.
    const bool has_country_currency = country_currency >= 1 && country_currency <= 10;
    switch (rule) {
    case TComputedDefault::FixedCurrency:
        return currency <= currency::PTE;
    case TComputedDefault::DecimalSymbolsText:
        return SymbolsText(regional.SystemDecimalSymbol);
    case TComputedDefault::ThousandSymbolsText:
        return SymbolsText(regional.SystemThousandSymbol);
    case TComputedDefault::CountryCurrency:
        return has_country_currency ? std::int32_t{country_currency} : std::int32_t{-1};
    case TComputedDefault::CountryCurrencyDecimals:
        return std::int32_t{has_country_currency ? StandardDecimals(country_currency) : 0};
    case TComputedDefault::OutputCurrencySymbol:
        return id == currency::EUR ? std::string("€") : CurrencyDisplayCode(settings, id);
    case TComputedDefault::CurrencyDecimals:
        return std::int32_t{StandardDecimals(id)};
    case TComputedDefault::RoundingStrategy:
        return std::int32_t{currency <= currency::PTE ? 1 : 2};
    // Decimals of 2 gives 10^-2 = 0.01, and Decimals of 0 gives 1.
    case TComputedDefault::MultipleOfDecimals:
        // Decimals of the same currency precedes this value in the table.
        return TenToThePowerOf(-settings.Output[static_cast<std::size_t>(currency)].Decimals);
    case TComputedDefault::RegionalDecimalSymbol:
        // Going through unsigned char keeps the number positive: byte 0xA0 becomes 160 rather than
        // -96 where char is signed, and the cast in Assign restores the same byte.
        return std::int32_t{static_cast<unsigned char>(regional.SystemDecimalSymbol)};
    case TComputedDefault::RegionalThousandSymbol:
        return std::int32_t{static_cast<unsigned char>(regional.SystemThousandSymbol)};
    case TComputedDefault::EmptyList:
        break;
    }
    assert(false && "computed default without a value");
    return std::int32_t{0};
}

// The pair of field type and value type picks the overload. The generic last one matches exactly,
// so it beats an overload that would need a conversion, such as int32_t to bool. A mismatch
// therefore asserts and, with asserts disabled, leaves the field unchanged.
void Assign(const TFieldRef& field, const TDefault& value)
{
    std::visit(Overloaded{
                   [](bool* f, bool v) { *f = v; },
                   [](std::int32_t* f, std::int32_t v) { *f = v; },
                   [](std::uint8_t* f, std::int32_t v) { *f = static_cast<std::uint8_t>(v); },
                   [](std::uint16_t* f, std::int32_t v) { *f = static_cast<std::uint16_t>(v); },
                   [](char* f, std::int32_t v) { *f = static_cast<char>(v); },
                   [](double* f, double v) { *f = v; },
                   [](std::string* f, const std::string& v) { *f = v; },
                   [](auto*, const auto&) { assert(false && "default does not fit the kind of its value"); },
               },
               field, value);
}

}  // namespace

double TenToThePowerOf(int exponent) noexcept
{
    static constexpr double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const int magnitude = exponent < 0 ? -exponent : exponent;
    // Larger powers are not exact doubles, so pow takes over. NormaliseSettings bounds Decimals to
    // -6..15 first, so its exponents of -15..6 come from the table.
    if (magnitude > 22) return std::pow(10.0, exponent);
    // Powers up to 10^22 are exact doubles, so one correctly rounded division gives the
    // nearest double to a negative power.
    return exponent < 0 ? 1.0 / kExact[magnitude] : kExact[magnitude];
}

void SettingsToDefaults(TSettings& settings, const CapturedRegionalValues& regional)
{
    for (const TSettingRow& row : SettingsTable()) {
        const TFieldRef field = row.FieldOf(settings);
        if (const auto* rule = std::get_if<TComputedDefault>(&row.Default)) {
            // No alternative of TDefault can carry a list, so it is cleared in place and does not
            // reach Compute.
            if (*rule == TComputedDefault::EmptyList) {
                std::get<TSymbolList*>(field)->Clear();
                continue;
            }
            Assign(field, Compute(*rule, row.Currency, settings, regional));
        } else {
            Assign(field, row.Default);
        }
    }
    // Runs after the loop so that it works from the complete set of defaults.
    RebuildSymbolSets(settings);
}

void SettingsToDefaults(TSettings& settings)
{
    SettingsToDefaults(settings, RegionalValues());
}

void FillEmptySymbolLists(TSettings& settings, const CapturedRegionalValues& regional)
{
    const TLanguageSet currency_languages{regional.InterfaceLanguage, regional.SystemLanguage};
    for (int id = 0; id < kSettingsCurrencyCount; ++id) {
        TSymbolList& list = settings.InputSymbolsFor(id);
        // A list with even one entry is kept as it is; an empty one is filled, whether it was
        // never stored or was emptied on purpose.
        if (!list.Empty()) continue;
        DefaultCurrencySymbols(list, static_cast<std::uint8_t>(id), currency_languages, regional.SystemCountry);
        DefaultWrittenForms(list, static_cast<std::uint8_t>(id), currency_languages, regional.SystemCountry);
    }
    if (settings.InputNonCurrencySymbols().Empty())
        DefaultNonCurrencySymbols(settings.InputNonCurrencySymbols(), TLanguageSet{regional.SystemLanguage});
}

}  // namespace tarvolino
