// Regional values captured once at start-up: separators, language and country.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvolino {

// A forward declaration is enough because CaptureRegionalValues takes the settings by reference.
class RegionalSettings;

namespace language_index {
inline constexpr std::uint8_t German = 0;
inline constexpr std::uint8_t English = 1;
inline constexpr std::uint8_t French = 2;
inline constexpr std::uint8_t Dutch = 3;
inline constexpr std::uint8_t Spanish = 4;
inline constexpr std::uint8_t Catalan = 5;
inline constexpr std::uint8_t Portuguese = 6;
inline constexpr std::uint8_t Italian = 7;
inline constexpr std::uint8_t Finnish = 8;
inline constexpr std::uint8_t Swedish = 9;
inline constexpr std::uint8_t Basque = 10;
inline constexpr std::uint8_t Danish = 11;
inline constexpr std::uint8_t Greek = 12;
inline constexpr std::uint8_t Norwegian = 13;
inline constexpr std::uint8_t Polish = 14;
inline constexpr std::uint8_t Romanian = 15;
inline constexpr std::uint8_t Icelandic = 16;
inline constexpr std::uint8_t Czech = 17;
inline constexpr std::uint8_t Hungarian = 19;  // 18 is not used
inline constexpr std::uint8_t Slovenian = 20;
inline constexpr std::uint8_t Serbian = 21;
inline constexpr std::uint8_t Croatian = 22;
inline constexpr std::uint8_t Slovak = 23;
inline constexpr std::uint8_t Turkish = 24;
inline constexpr std::uint8_t Albanian = 25;
inline constexpr std::uint8_t Russian = 26;
// The highest index a TLanguageSet can hold: its kCount is 28, and Add silently ignores anything
// from 28 on. A further language therefore needs a larger kCount too.
inline constexpr std::uint8_t Other = 27;
}  // namespace language_index

namespace country_index {
// Countries are numbered independently of languages, and both are plain std::uint8_t, so the
// compiler does not notice a mix-up: 7 is Spain here but Italian among the languages.
inline constexpr std::uint8_t Austria = 0;
inline constexpr std::uint8_t Germany = 1;
inline constexpr std::uint8_t Netherlands = 2;
inline constexpr std::uint8_t Belgium = 3;
inline constexpr std::uint8_t Luxembourg = 4;
inline constexpr std::uint8_t Ireland = 5;
inline constexpr std::uint8_t France = 6;
inline constexpr std::uint8_t Spain = 7;
inline constexpr std::uint8_t Portugal = 8;
inline constexpr std::uint8_t Finland = 9;
inline constexpr std::uint8_t Italy = 10;
inline constexpr std::uint8_t Greece = 11;
inline constexpr std::uint8_t UnitedKingdom = 12;
inline constexpr std::uint8_t Denmark = 13;
inline constexpr std::uint8_t Sweden = 14;
inline constexpr std::uint8_t Norway = 15;
inline constexpr std::uint8_t Switzerland = 16;
inline constexpr std::uint8_t Liechtenstein = 17;
inline constexpr std::uint8_t Iceland = 18;
inline constexpr std::uint8_t CzechRepublic = 19;
inline constexpr std::uint8_t Slovakia = 20;
inline constexpr std::uint8_t Hungary = 21;
inline constexpr std::uint8_t Slovenia = 22;
inline constexpr std::uint8_t Croatia = 23;
inline constexpr std::uint8_t Poland = 24;
inline constexpr std::uint8_t Romania = 25;
inline constexpr std::uint8_t Serbia = 26;
inline constexpr std::uint8_t Albania = 27;
inline constexpr std::uint8_t Turkey = 28;
inline constexpr std::uint8_t UnitedStates = 29;
inline constexpr std::uint8_t Canada = 30;
inline constexpr std::uint8_t Australia = 31;
inline constexpr std::uint8_t NewZealand = 32;
inline constexpr std::uint8_t Russia = 33;
// Stands for a country that could not be determined, as with an unlisted primary language or no
// identifier at all.
inline constexpr std::uint8_t Other = 34;
}  // namespace country_index

// Copied and replaced as a whole by CaptureRegionalValues and ScopedRegionalValues, so a new field
// is saved and restored without extra code but has to be filled in the capture. The initialisers
// are what readers get before the first capture.
struct CapturedRegionalValues {
    char SystemDecimalSymbol = '.';
    char SystemThousandSymbol = ',';
    std::uint8_t SystemLanguage = language_index::Other;
    std::uint8_t SystemCountry = country_index::Other;
    // Starts as German rather than Other, matching the fallback for an unknown translation name.
    std::uint8_t InterfaceLanguage = language_index::German;
};

// The values in force (neutral ones until captured).
const CapturedRegionalValues& RegionalValues() noexcept;

// Looks the value up at each call, so a capture or a ScopedRegionalValues takes effect at once.
// Number functions called without a decimal symbol use this one.
inline char SystemDecimalSymbol() noexcept
{
    return RegionalValues().SystemDecimalSymbol;
}
inline char SystemThousandSymbol() noexcept
{
    return RegionalValues().SystemThousandSymbol;
}
// May be language_index::Other, so callers need a case for it.
inline std::uint8_t SystemLanguage() noexcept
{
    return RegionalValues().SystemLanguage;
}
// Comes from the sub-language where the language is spoken in several countries: English with
// sub-language 6 gives Ireland, with 1 the United States.
inline std::uint8_t SystemCountry() noexcept
{
    return RegionalValues().SystemCountry;
}
// Follows the translation in use, not the system, so it can differ from SystemLanguage(). A
// capture sets it to one of the six languages LanguageIndexOfName knows.
inline std::uint8_t InterfaceLanguage() noexcept
{
    return RegionalValues().InterfaceLanguage;
}

// Runs once at start-up, after the translation language is known.
void CaptureRegionalValues(const RegionalSettings& settings, std::string_view translationLanguageName);

// Puts other values in force for its lifetime (tests, tools); restores the previous ones.
class ScopedRegionalValues {
public:
    // The values are copied into the shared set, so the argument need not outlive the constructor.
    explicit ScopedRegionalValues(const CapturedRegionalValues& values) noexcept;
    ~ScopedRegionalValues();
    // A copy would restore the same old values a second time, possibly over a set put in force
    // since.
    ScopedRegionalValues(const ScopedRegionalValues&) = delete;
    ScopedRegionalValues& operator=(const ScopedRegionalValues&) = delete;

private:
    // The complete set in force at construction, held by value so that later changes to the shared
    // one do not reach it.
    CapturedRegionalValues previous_;
};

// Filled by position, language first; swapped values would still compile because both fields have
// the same type.
struct LanguageAndCountry {
    std::uint8_t language;
    std::uint8_t country;
};
// Language and country index of a system language identifier (none: the neutral pair).
LanguageAndCountry LanguageAndCountryOf(std::optional<std::uint16_t> languageId) noexcept;

// "Deutsch" 0, "English" 1, "Français" 2, "Nederlands" 3, "Español" 4, "Italiano" 7.
std::optional<std::uint8_t> LanguageIndexOfName(std::string_view name) noexcept;

}  // namespace tarvolino
