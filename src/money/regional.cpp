/*
 * Keeps one process-wide set of regional values and derives it from the system settings.
 * CaptureRegionalValues maps the system language identifier and the translation language name to
 * indexes and replaces the whole set; RegionalValues hands it out for reading.
 * ScopedRegionalValues swaps in another set and puts the old one back when destroyed.
 */
#include "money/regional.h"

#include <iterator>

#include "platform/regional_settings.h"

namespace tarvolino {
namespace {

// Readers and writers share this one object without a lock, so the values may be replaced only
// while no other thread reads them.
CapturedRegionalValues& Current() noexcept
{
    static CapturedRegionalValues values;
    return values;
}

struct PrimaryLanguageRow {
    std::uint16_t primary;
    std::uint8_t language;
    std::uint8_t country;
};

// Primary languages whose language and country do not depend on the sub-language.
constexpr PrimaryLanguageRow kPlainLanguages[] = {
    {3, language_index::Catalan, country_index::Spain},        {5, language_index::Czech, country_index::CzechRepublic},
    {6, language_index::Danish, country_index::Denmark},       {8, language_index::Greek, country_index::Greece},
    {10, language_index::Spanish, country_index::Spain},       {11, language_index::Finnish, country_index::Finland},
    {14, language_index::Hungarian, country_index::Hungary},   {15, language_index::Icelandic, country_index::Iceland},
    {20, language_index::Norwegian, country_index::Norway},    {21, language_index::Polish, country_index::Poland},
    {22, language_index::Portuguese, country_index::Portugal}, {24, language_index::Romanian, country_index::Romania},
    {25, language_index::Russian, country_index::Russia},      {27, language_index::Slovak, country_index::Slovakia},
    {28, language_index::Albanian, country_index::Albania},    {31, language_index::Turkish, country_index::Turkey},
    {36, language_index::Slovenian, country_index::Slovenia},  {45, language_index::Basque, country_index::Spain},
};

}  // namespace

// The reference stays valid but shows later changes too; copy the struct to keep a snapshot.
const CapturedRegionalValues& RegionalValues() noexcept
{
    return Current();
}

// The low byte selects the primary language and the bits from 10 up the sub-language. For 0x0807
// these are 7 and 2, which gives German and Switzerland.
LanguageAndCountry LanguageAndCountryOf(std::optional<std::uint16_t> languageId) noexcept
{
    using namespace country_index;
    namespace lang = language_index;
    if (!languageId) return {lang::Other, Other};
    const unsigned primary = *languageId & 0xFF;
    const unsigned sub = *languageId >> 10;
    for (const PrimaryLanguageRow& row : kPlainLanguages) {
        if (row.primary == primary) return {row.language, row.country};
    }
    switch (primary) {
    case 7: {
        // Indexed by the sub-language; entry 0 serves identifiers without one, and numbers past
        // the end fall back to Germany.
        constexpr std::uint8_t bySub[] = {Germany, Germany, Switzerland, Austria, Luxembourg, Liechtenstein};
        return {lang::German, sub < std::size(bySub) ? bySub[sub] : Germany};
    }
    case 9: {
        constexpr std::uint8_t bySub[] = {UnitedKingdom, UnitedStates, UnitedKingdom, Australia,
                                          Canada,        NewZealand,   Ireland};
        return {lang::English, sub < std::size(bySub) ? bySub[sub] : UnitedKingdom};
    }
    case 12: {
        constexpr std::uint8_t bySub[] = {France, France, Belgium, Canada, Switzerland, Luxembourg};
        return {lang::French, sub < std::size(bySub) ? bySub[sub] : France};
    }
    case 16:
        return {lang::Italian, sub == 2 ? Switzerland : Italy};
    case 19:
        return {lang::Dutch, sub == 2 ? Belgium : Netherlands};
    case 26:
        // Both languages share primary number 26, so here the sub-language decides the language as
        // well as the country.
        return sub == 1 ? LanguageAndCountry{lang::Croatian, Croatia} : LanguageAndCountry{lang::Serbian, Serbia};
    case 29:
        return {lang::Swedish, sub == 1 ? Sweden : Finland};
    default:
        return {lang::Other, Other};
    }
}

// The comparison is exact in case and bytes, so "Français" matches only in the encoding this
// source is compiled with.
std::optional<std::uint8_t> LanguageIndexOfName(std::string_view name) noexcept
{
    struct NamedLanguage {
        std::string_view name;
        std::uint8_t index;
    };
    static constexpr NamedLanguage kNames[] = {
        {"Deutsch", language_index::German},  {"English", language_index::English},
        {"Français", language_index::French}, {"Nederlands", language_index::Dutch},
        {"Español", language_index::Spanish}, {"Italiano", language_index::Italian},
    };
    for (const NamedLanguage& entry : kNames) {
        if (entry.name == name) return entry.index;
    }
    return std::nullopt;
}

void CaptureRegionalValues(const RegionalSettings& settings, std::string_view translationLanguageName)
{
    // The set is filled locally and assigned last, so an exception from the settings leaves the
    // old values in force.
    CapturedRegionalValues values;
    values.SystemDecimalSymbol = settings.DecimalSeparator();
    values.SystemThousandSymbol = settings.ThousandSeparator();
    const LanguageAndCountry detected = LanguageAndCountryOf(settings.SystemDefaultLanguageId());
    values.SystemLanguage = detected.language;
    values.SystemCountry = detected.country;
    // An unknown translation name falls back to German, whereas an unknown system language becomes
    // Other.
    values.InterfaceLanguage = LanguageIndexOfName(translationLanguageName).value_or(language_index::German);
    Current() = values;
}

// The initialiser saves the current set before the body overwrites it; the order matters, as the
// old values would otherwise be lost.
ScopedRegionalValues::ScopedRegionalValues(const CapturedRegionalValues& values) noexcept : previous_(Current())
{
    Current() = values;
}

// Restores the whole set, which also undoes a capture made during the object's lifetime. Nested
// objects must end in reverse order of creation.
ScopedRegionalValues::~ScopedRegionalValues()
{
    Current() = previous_;
}

}  // namespace tarvolino
