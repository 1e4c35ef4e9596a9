/*
 * Follows a found amount to the text that takes its place. FormatNewAmount converts through the
 * euro and rounds for the target currency, and ComposeReplacement sets that text around or instead
 * of the old amount. DefaultReplacement goes from a planned change to the finished replacement,
 * falling back to the found text when a rate is lacking. ScaledAmountText covers amounts written
 * with a scale word such as "Mio.". The expected texts rest on GermanSettings, which the tests
 * adjust where another output form is wanted.
 */
#include "core/planned_change.h"

#include <gtest/gtest.h>

#include <functional>

#include "money/decimal_text.h"
#include "core/test_settings.h"

namespace tarvolino {
namespace {

using testing::GermanSettings;

// The euro value between two national currencies must keep its full precision. 1000 FRF are
// 152.4490172 EUR and so 298.16 DEM; with the euro rounded to 152.45 first, the result would be
// 298.17.
TEST(FormatNewAmount, ConvertsThroughTheUnroundedEuro)
{
    const TSettings s = GermanSettings();
    const TNewAmount dem = *FormatNewAmount(s, D("100"), currency::DEM, currency::EUR);
    EXPECT_EQ(dem.Text, "51,13");
    EXPECT_NEAR(Approximately(dem.Amount), 51.129188, 1e-6);

    const TNewAmount frf = *FormatNewAmount(s, D("1000"), currency::FRF, currency::DEM);
    EXPECT_NEAR(Approximately(frf.Euro), 152.4490172, 1e-7);
    EXPECT_NEAR(Approximately(frf.Amount), 298.1643613, 1e-7);
    EXPECT_EQ(frf.Text, "298,16");
}

// Round euro amounts whose exact result lies on the half: a double product falls just
// below it and used to come out one unit low.
TEST(FormatNewAmount, RoundEuroAmountsOnTheHalfRoundUp)
{
    // 500 EUR are exactly 977.915 DEM, which must round up to 977,92. The PTE case rounds to
    // tenths: 75 times 200.482 is 15036.15, written as 15.036,20. The last case, 9.77915, is an
    // ordinary rounding and no half.
    const TSettings s = GermanSettings();
    const struct {
        const char* euro;
        TCurrencyId target;
        const char* expected;
    } cases[] = {
        {"500.00", currency::DEM, "977,92"},   {"1500.00", currency::DEM, "2.933,75"},
        {"500.00", currency::FRF, "3.279,79"}, {"650.00", currency::ATS, "8.944,20"},
        {"75.00", currency::PTE, "15.036,20"}, {"5", currency::DEM, "9,78"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.euro);
        EXPECT_EQ(FormatNewAmount(s, D(c.euro), currency::EUR, c.target)->Text, c.expected);
    }
}

// A missing rate gives an empty result whether it is the source or the target that lacks it, so
// callers must test the result before they read it.
TEST(FormatNewAmount, NothingIsWrittenForACurrencyWithoutRate)
{
    const TSettings s = GermanSettings();  // no custom rates
    EXPECT_FALSE(FormatNewAmount(s, D("100"), currency::DEM, currency::CUS2));
    EXPECT_FALSE(FormatNewAmount(s, D("100"), currency::CUS2, currency::DEM));
    EXPECT_FALSE(FormatNewAmount(s, D("100"), currency::DEM, currency::UNDEF));
}

struct Case {
    const char* name;
    // Changes a fresh copy of the German settings, so a case does not inherit what an earlier one
    // switched.
    std::function<void(TSettings&)> adjust;
    const char* found;
    // False means the found text is a bare number; the source symbol is then added beside it,
    // unless OutputInsertOldCurrencySymbol is off.
    bool symbol_found;
    // Three parts: what goes before, the middle, and what goes after. The middle is the found text
    // itself, unchanged, except in replace mode, where it is the new amount. An added source
    // symbol therefore belongs to an outer part, as in "€ 51,13 (DEM " before "100".
    TReplacement expected;
};

TEST(ComposeReplacement, ModesFormsBracketsAndSymbols)
{
    auto none = [](TSettings&) {};
    const Case cases[] = {
        {"new (old)", none, "DM 100", true, {"€ 51,13 (", "DM 100", ")"}},
        {"replace", [](TSettings& s) { s.OutputReplace = true; }, "DM 100", true, {"", "€ 51,13", ""}},
        {"bare old amount gets its symbol", none, "100", false, {"€ 51,13 (DEM ", "100", ")"}},
        {"old (new)",
         [](TSettings& s) { s.OutputNewAmountInBrackets = true; },
         "DM 100",
         true,
         {"", "DM 100", " (€ 51,13)"}},
        {"empty alternative brackets",
         [](TSettings& s) {
             s.OutputUseAlternativeBrackets = true;
             // Empty brackets still leave the space between the two amounts, or they would run
             // together.
             s.OutputLeftBracket = s.OutputRightBracket = "";
         },
         "DM 100",
         true,
         {"€ 51,13 ", "DM 100", ""}},
        {"alternative brackets",
         [](TSettings& s) {
             s.OutputUseAlternativeBrackets = true;
             s.OutputLeftBracket = "[";
             s.OutputRightBracket = "]";
         },
         "DM 100",
         true,
         {"€ 51,13 [", "DM 100", "]"}},
        {"target without symbol",
         [](TSettings& s) { s.Output[0].UseCurrencySymbol = false; },
         "DM 100",
         true,
         {"51,13 (", "DM 100", ")"}},
        {"target with empty symbol",
         [](TSettings& s) { s.Output[0].CurrencySymbol.clear(); },
         "DM 100",
         true,
         {"51,13 (", "DM 100", ")"}},
        {"target symbol after, no space",
         [](TSettings& s) {
             // Entry 0 formats the euro, the target here; entry 3 formats the mark, the source.
             // Each side's symbol order is set separately.
             s.Output[0].AmountFirst = true;
             s.Output[0].UseSeparatingSpace = false;
         },
         "DM 100",
         true,
         {"51,13€ (", "DM 100", ")"}},
        {"source symbol after the old amount",
         [](TSettings& s) { s.Output[3].AmountFirst = true; },
         "100",
         false,
         {"€ 51,13 (", "100", " DEM)"}},
        {"old symbol not inserted when switched off",
         [](TSettings& s) { s.OutputInsertOldCurrencySymbol = false; },
         "100",
         false,
         {"€ 51,13 (", "100", ")"}},
    };
    for (const Case& c : cases) {
        TSettings s = GermanSettings();
        c.adjust(s);
        const TNewAmount amount = *FormatNewAmount(s, D("100"), currency::DEM, currency::EUR);
        const TReplacement r =
            ComposeReplacement(s, amount.Text, c.found, c.symbol_found, currency::DEM, currency::EUR);
        EXPECT_EQ(r, c.expected) << c.name << ": " << r.Joined();
    }
}

TEST(DefaultReplacement, KeepsTheFoundTextWhenItCannotConvert)
{
    TSettings s = GermanSettings();
    TGeplanteAenderung change;
    // Without a rate there is nothing to write, so the text stays as it was found.
    change.Currency = currency::CUS1;  // no rate given
    change.Value = D("10");
    change.FoundText = "10 XYZ";
    EXPECT_EQ(DefaultReplacement(s, change).Joined(), "10 XYZ");

    change.Currency = currency::DEM;
    change.FoundText = "DM 100";
    change.Value = D("100");
    change.SymbolFound = true;
    EXPECT_EQ(DefaultReplacement(s, change).Joined(), "€ 51,13 (DM 100)");
    s.OutputDefaultCurrency = currency::FRF;
    EXPECT_EQ(DefaultReplacement(s, change).Joined(), "FRF 335,39 (DM 100)");
    // A target without rate: the amount stays as found, never "0,00 (DM 100)".
    s.OutputDefaultCurrency = currency::CUS2;
    EXPECT_EQ(DefaultReplacement(s, change).Joined(), "DM 100");
    // Replace mode drops the old amount, so without the fallback the amount would be lost from the
    // text altogether.
    s.OutputReplace = true;
    EXPECT_EQ(DefaultReplacement(s, change).Joined(), "DM 100");
}

}  // namespace
}  // namespace tarvolino

namespace tarvolino {
namespace {

TEST(ScaledAmountText, InTheScaleOfTheFoundAmount)
{
    const TSettings settings = testing::GermanSettings();
    struct Case {
        const char* found;
        // Place of the scale word within the found text. It is copied from there together with its
        // spacing, which is why "300m" gives "153,39m" but "3 Mio." gives "1,53 Mio.".
        std::uint16_t scale_start, scale_length;
        // The amount is divided by ten to this power before rounding: 1533875.64 with power 6
        // becomes 1,53.
        std::int32_t power, decimals;
        const char* amount;
        const char* expected;
    };
    // Two decimals are the least shown, and more follow where the found amount had more: four in
    // "1,2345" give 0,6312. Small results go further, since 0.00051129 at three places would
    // shrink to 0,001. The limit is the cent: one cent is 0,00001 Tsd., so 0.0000511 stops at
    // 0,00005.
    const Case cases[] = {
        {"3 Mio. DM", 2, 4, 6, 0, "1533875.64", "1,53 Mio."},
        {"-3 Mio. DM", 3, 4, 6, 0, "-1533875.64", "-1,53 Mio."},
        {"DM 300m", 6, 1, 6, 0, "153387564.3", "153,39m"},
        {"DM 1,2345 Mrd.", 10, 4, 9, 4, "631189622.6", "0,6312 Mrd."},
        {"0,001 Mio. DM", 6, 4, 6, 3, "511.29", "0,00051 Mio."},
        {"2.000.000 Tsd. DM", 10, 4, 3, 0, "1022583762", "1.022.583,76 Tsd."},
        {"0 Mio. DM", 2, 4, 6, 0, "0", "0,00 Mio."},
        // never finer than the target's cents
        {"0,0001 Tsd. DM", 7, 4, 3, 4, "0.0511", "0,00005 Tsd."},
    };
    for (const Case& c : cases) {
        TGeplanteAenderung change;
        change.FoundText = c.found;
        change.ScaleStart = c.scale_start;
        change.ScaleLength = c.scale_length;
        change.ScalePower = c.power;
        change.Decimals = c.decimals;
        EXPECT_EQ(ScaledAmountText(settings, change, 0, Fraction::Of(D(c.amount))), c.expected) << c.found;
    }
}

TEST(DefaultReplacement, AScaledAmountsSymbolStandsWhereTheFoundOneStood)
{
    TSettings settings = testing::GermanSettings();
    // With the old amount dropped, the joined text shows the new amount and its symbol alone.
    settings.OutputReplace = true;
    TGeplanteAenderung change;
    change.Currency = 3;
    change.SymbolFound = true;
    change.Value = D("3000000");
    change.FoundText = "3 Mio. DM";
    change.ScaleStart = 2;
    change.ScaleLength = 4;
    change.ScalePower = 6;
    EXPECT_EQ(DefaultReplacement(settings, change).Joined(), "1,53 Mio. €");
    // The same change with the symbol in front of the number, as in "DM 3 Mio.": now the euro sign
    // leads.
    change.SymbolBefore = true;
    EXPECT_EQ(DefaultReplacement(settings, change).Joined(), "€ 1,53 Mio.");
    // without a scale the output format decides
    change.ScalePower = 0;
    EXPECT_EQ(DefaultReplacement(settings, change).Joined(), "€ 1.533.875,64");
}

}  // namespace
}  // namespace tarvolino
