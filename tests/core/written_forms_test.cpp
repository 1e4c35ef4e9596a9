// The forms people write, found and replaced with the default symbol lists of a fresh
// store: names with plurals, subunits and scale words.
#include "core/text_converter.h"

#include <gtest/gtest.h>

#include "config/settings_defaults.h"
#include "money/decimal_text.h"
#include "money/regional.h"

namespace tarvolino {
namespace {

// Sets up a real engine over settings built from the regional values passed in, so that a derived
// fixture changes the language and the separators through the constructor alone. The body fills
// the settings after the engine exists, which works because the engine reads them through a
// service and gets a reference each time.
class WrittenFormsTest : public ::testing::Test {
protected:
    explicit WrittenFormsTest(CapturedRegionalValues values = {',', '.', language_index::German,
                                                                country_index::Germany, language_index::German})
        : regional(values), scoped(values)
    {
        // The defaults come first, then the empty symbol lists are filled for the language, and
        // the sets are rebuilt last from what the settings then hold. A test that edited a symbol
        // list would have to rebuild them again.
        SettingsToDefaults(settings, regional);
        FillEmptySymbolLists(settings, regional);
        RebuildSymbolSets(settings);
        settings.OutputReplace = true;
    }

    TEngineServices Services()
    {
        // No message is expected in these tests, so one that arrives fails the running test
        // instead of being dropped.
        return {[this]() -> const TSettings& { return settings; }, [] {},
                [](TEngineMessage, const std::string& text) { ADD_FAILURE() << "message: " << text; },
                [](const std::string&) { return 6; }, [] {}};
    }

    TTextConversion Convert(std::string_view text)
    {
        TTextConverter converter(engine, handle);
        return converter.Convert(text, false);
    }

    struct Case {
        const char* text;
        const char* currency;  // of the one amount in it
        // In whole currency units with the subunit and scale word worked in: "50 Pfennig" is 0.50
        // and "3 Mio. DM" is 3000000.
        const char* value;
        const char* converted;  // the whole text afterwards
    };

    void Check(const Case& c)
    {
        const TTextConversion result = Convert(c.text);
        // Guards the index below. The assertion leaves only this helper, so the caller's loop
        // still runs the remaining cases.
        ASSERT_EQ(result.Amounts.size(), 1u) << c.text;
        EXPECT_EQ(CurrencyCode(result.Amounts[0].Currency), std::string_view(c.currency)) << c.text;
        EXPECT_EQ(result.Amounts[0].Value, D(c.value)) << c.text;
        // Comparing the whole text also proves the position and length of the amount: a wrong span
        // would eat or leave characters around it.
        EXPECT_EQ(ApplyAmounts(c.text, result.Amounts), c.converted) << c.text;
    }

    // The order of the members matters: the engine takes the dialog by name and the handle comes
    // from the engine.
    CapturedRegionalValues regional;
    ScopedRegionalValues scoped;
    TSettings settings;
    THeadlessConfirmation dialog{[this]() -> const TSettings& { return settings; }};
    TConversionEngine engine{Services(), dialog};
    std::int32_t handle = engine.InitEngine();
};

TEST_F(WrittenFormsTest, NamesAndSubunitsInGermanText)
{
    const Case cases[] = {
        {"Er zahlte 100 D-Mark.", "DEM", "100", "Er zahlte € 51,13."},
        {"eine Spende von 5.000 Deutschen Mark", "DEM", "5000", "eine Spende von € 2.556,46"},
        {"Das kostete 50 Pfennig.", "DEM", "0.50", "Das kostete € 0,26."},
        {"nur 20 Groschen", "ATS", "0.20", "nur € 0,01"},
        {"für 75 Cent", "EUR", "0.75", "für € 0,75"},
        {"das Baguette für 4,50 Francs", "FRF", "4.50", "das Baguette für € 0,69"},
        {"ganze 30 Centimes", "FRF", "0.30", "ganze € 0,05"},
        {"10 penniä", "FIM", "0.10", "€ 0,02"},
    };
    for (const Case& c : cases) Check(c);
}

TEST_F(WrittenFormsTest, ScaledAmountsKeepTheirScaleWord)
{
    // An amount stays in its scale: 3000000 DEM are 1533875.64 euros, written as 1,53 Mio. Three
    // decimals would round 0,00051129 to 0,001, hence the five of 0,00051. A scaled subunit loses
    // its scale word: 3 Mio. Pfennig are 30000 DEM and come out in full.
    const Case cases[] = {
        {"rund 3 Mio. DM um", "DEM", "3000000", "rund 1,53 Mio. € um"},
        {"auf 12 Tsd. DM.", "DEM", "12000", "auf 6,14 Tsd. €."},
        {"Gewinn von DM 1,2 Mrd.", "DEM", "1200000000", "Gewinn von € 0,61 Mrd."},
        {"2,5 Millionen Mark", "DEM", "2500000", "1,28 Millionen €"},
        {"DM 2.6 billion.", "DEM", "2600000000", "€ 1,33 billion."},
        {"DM 300m", "DEM", "300000000", "€ 153,39m"},
        // The decimals written, at least two, and two significant digits.
        {"1,2345 Mio. DM", "DEM", "1234500", "0,6312 Mio. €"},
        {"0,001 Mio. DM", "DEM", "1000", "0,00051 Mio. €"},
        {"3 Mio. Pfennig", "DEM", "30000", "€ 15.338,76"},
    };
    for (const Case& c : cases) Check(c);
}

TEST_F(WrittenFormsTest, TheOldAmountStaysBesideTheNewOneInAddMode)
{
    settings.OutputReplace = false;
    const std::string text = "rund 3 Mio. DM und 50 Pfennig";
    EXPECT_EQ(ApplyAmounts(text, Convert(text).Amounts), "rund 1,53 Mio. € (3 Mio. DM) und € 0,26 (50 Pfennig)");
}

TEST_F(WrittenFormsTest, NoAmountWithoutACurrency)
{
    // Bare numbers are allowed here, the setting most likely to let these texts through. The "m"
    // of "300m" counts as a scale only beside a currency, as in "DM 300m" above.
    settings.InputNumbersWithoutSymbols = true;
    for (const char* text : {"Die Stadt hat 3 Mio. Einwohner.", "Rund 1,50 Mio. Besucher kamen.", "Er ist 1,85 m groß.",
                             "Tausend Dank!", "Der Zaun ist 300m lang.", "Siehe S. 12 ff. und 2 Pf."}) {
        EXPECT_TRUE(Convert(text).Amounts.empty()) << text;
    }
}

class EnglishWrittenFormsTest : public WrittenFormsTest {
protected:
    EnglishWrittenFormsTest()
        : WrittenFormsTest({'.', ',', language_index::English, country_index::Ireland, language_index::German})
    {}
};

TEST_F(EnglishWrittenFormsTest, PluralsSubunitsAndScaleWords)
{
    // Point and comma swap their roles: "10,000 liras" is ten thousand, 5.16 euros at 1936.27.
    // "€1.2bn" has one decimal and gets the minimum of two.
    const Case cases[] = {
        {"120 Deutsche marks a night", "DEM", "120", "€ 61.36 a night"},
        {"shares at 45.20 euros", "EUR", "45.20", "shares at € 45.20"},
        {"a room for 900 schillings", "ATS", "900", "a room for € 65.41"},
        {"40 markkas", "FIM", "40", "€ 6.73"},
        {"50 million punts", "IEP", "50000000", "63.49 million €"},
        {"10,000 liras", "ITL", "10000", "€ 5.16"},
        {"The stamp cost 40 pence.", "IEP", "0.40", "The stamp cost € 0.51."},
        {"90 cents", "EUR", "0.90", "€ 0.90"},
        {"Sales reached €1.2bn.", "EUR", "1200000000", "Sales reached € 1.20bn."},
        {"DM 2.6 billion", "DEM", "2600000000", "€ 1.33 billion"},
    };
    for (const Case& c : cases) Check(c);
}

}  // namespace
}  // namespace tarvolino
