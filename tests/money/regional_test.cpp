/*
 * Checks how a system language identifier becomes a language and a country index, how the name of
 * a translation becomes a language index, and how captured regional values are installed and put
 * back. FakeRegionalSettings plays the platform with fixed answers. Capturing overwrites values
 * shared by the whole program, so the test does it under a ScopedRegionalValues guard.
 */
#include "money/regional.h"

#include <gtest/gtest.h>

#include "money/currency.h"
#include "platform/regional_settings.h"

namespace tarvolino {
namespace {

// An empty id plays a system that cannot name its default language.
class FakeRegionalSettings final : public RegionalSettings {
public:
    FakeRegionalSettings(char decimal, char thousand, std::optional<std::uint16_t> id)
        : decimal_(decimal), thousand_(thousand), id_(id)
    {}
    char DecimalSeparator() const override { return decimal_; }
    char ThousandSeparator() const override { return thousand_; }
    std::optional<std::uint16_t> SystemDefaultLanguageId() const override { return id_; }

private:
    char decimal_, thousand_;
    std::optional<std::uint16_t> id_;
};

TEST(SystemLanguage, LanguageAndCountryOfLanguageIdentifiers)
{
    struct Case {
        std::optional<std::uint16_t> id;
        int language, country;
        TCurrencyId national;
    };
    // In a Windows language identifier the low ten bits are the language and the bits above them
    // the sub-language: 0x0813 is language 0x13 with sub-language 2. The sub-language can change
    // the language index as well as the country: 0x041A gives 22, but 0x0C1A gives 21.
    const Case cases[] = {
        {0x0813, 3, 3, currency::BEF},  // Dutch, Belgium
        {0x0413, 3, 2, currency::NLG},  // Dutch, Netherlands
        {0x0C07, 0, 0, currency::ATS},  // German, Austria
        {0x0407, 0, 1, currency::DEM},           {0x0807, 0, 16, currency::UNDEF},
        {0x1007, 0, 4, currency::BEF},           {0x1407, 0, 17, currency::UNDEF},
        {0x1807, 0, 1, currency::DEM},     // unknown sub-language: Germany
        {0x0409, 1, 29, currency::UNDEF},  // English, United States
        {0x0809, 1, 12, currency::UNDEF},        {0x1809, 1, 5, currency::IEP},
        {0x2009, 1, 12, currency::UNDEF},        {0x140C, 2, 4, currency::BEF},
        {0x080C, 2, 3, currency::BEF},           {0x040C, 2, 6, currency::FRF},
        {0x0810, 7, 16, currency::UNDEF},        {0x0410, 7, 10, currency::ITL},
        {0x0C0A, 4, 7, currency::ESP},           {0x0403, 5, 7, currency::ESP},
        {0x042D, 10, 7, currency::ESP},          {0x0816, 6, 8, currency::PTE},
        {0x040B, 8, 9, currency::FIM},           {0x041D, 9, 14, currency::UNDEF},
        {0x081D, 9, 9, currency::FIM},           {0x041A, 22, 23, currency::UNDEF},
        {0x0C1A, 21, 26, currency::UNDEF},       {0x0419, 26, 33, currency::UNDEF},
        {0x0424, 20, 22, currency::UNDEF},       {0x041F, 24, 28, currency::UNDEF},
        {0x0411, 27, 34, currency::UNDEF},  // Japanese: not in the table
        {std::nullopt, 27, 34, currency::UNDEF},
    };
    for (const Case& c : cases) {
        // A missing identifier is traced as -1, which no 16-bit identifier can be.
        SCOPED_TRACE(c.id ? *c.id : -1);
        const LanguageAndCountry detected = LanguageAndCountryOf(c.id);
        EXPECT_EQ(detected.language, c.language);
        EXPECT_EQ(detected.country, c.country);
        // Feeds the detected country on into the currency table, so both sides must agree on the
        // country numbers.
        EXPECT_EQ(NationalCurrency(detected.country), c.national);
    }
}

TEST(SystemLanguage, LanguageIndexOfTranslationNames)
{
    // Names must match exactly, including case and accents: "Français" is found, "Francais" and
    // "deutsch" are not.
    EXPECT_EQ(LanguageIndexOfName("Deutsch"), 0);
    EXPECT_EQ(LanguageIndexOfName("English"), 1);
    EXPECT_EQ(LanguageIndexOfName("Français"), 2);
    EXPECT_EQ(LanguageIndexOfName("Nederlands"), 3);
    EXPECT_EQ(LanguageIndexOfName("Español"), 4);
    EXPECT_EQ(LanguageIndexOfName("Italiano"), 7);
    EXPECT_EQ(LanguageIndexOfName("Francais"), std::nullopt);
    EXPECT_EQ(LanguageIndexOfName("deutsch"), std::nullopt);
    EXPECT_EQ(LanguageIndexOfName(""), std::nullopt);
}

TEST(RegionalValues, CaptureAndScopedOverride)
{
    // A copy, so it keeps the old values while the shared ones change below.
    const CapturedRegionalValues before = RegionalValues();
    {
        ScopedRegionalValues restore(before);  // capturing below must not leak out
        // System language and translation differ on purpose: the identifier says German in
        // Austria, the interface is Italian, and neither may influence the other.
        CaptureRegionalValues(FakeRegionalSettings('?', '~', 0x0C07), "Italiano");
        EXPECT_EQ(SystemDecimalSymbol(), '?');
        EXPECT_EQ(SystemThousandSymbol(), '~');
        EXPECT_EQ(SystemLanguage(), language_index::German);
        EXPECT_EQ(SystemCountry(), country_index::Austria);
        EXPECT_EQ(InterfaceLanguage(), language_index::Italian);

        // An unknown translation language leaves the interface language at German.
        CaptureRegionalValues(FakeRegionalSettings(',', '.', std::nullopt), "Klingon");
        // The Italian of the first capture does not survive a second one with an unknown name.
        EXPECT_EQ(InterfaceLanguage(), language_index::German);
        EXPECT_EQ(SystemLanguage(), language_index::Other);
        EXPECT_EQ(SystemCountry(), country_index::Other);
    }
    // The guard has ended here, so the values from before both captures must be back.
    EXPECT_EQ(SystemDecimalSymbol(), before.SystemDecimalSymbol);
    EXPECT_EQ(SystemCountry(), before.SystemCountry);
}

}  // namespace
}  // namespace tarvolino
