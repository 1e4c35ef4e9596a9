// The three custom currencies' texts: closing gaps, and which rates are usable.
#include "config/custom_currencies.h"

#include "config_fixture.h"
#include "money/regional.h"

#include <gtest/gtest.h>

namespace tarvolino {
namespace {

// A rate is only required once a symbol is set, which is why "abc" passes beside an empty symbol
// but fails beside "CHF".
TEST(CustomCurrencies, ARateMustBeAPositiveNumberWhenTheCurrencyHasASymbol)
{
    // Rates are parsed with the regional separator, so these values must be in force while the
    // cases run.
    ScopedRegionalValues german(testing::GermanFakeRegional());
    struct Case {
        const char* symbol;
        const char* rate;
        bool usable;
    };
    const Case cases[] = {
        {"CHF", "1,6", true},   {"CHF", "", false},    {"CHF", "0", false}, {"CHF", "0,0", false},
        {"CHF", "abc", false},  {"CHF", "1.6", false},  // the regional separator is the comma
        {"CHF", "-1,6", false}, {"CHF", " 2 ", true},  {"", "", true},      {"", "abc", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.symbol) + " / " + c.rate);
        TSettings s;
        s.CustomCurrency2Symbol = c.symbol;
        s.CustomCurrency2Rate = c.rate;
        // Only currency 2 is filled in, so a failure reports 2, and 0 means that no currency lacks
        // a rate.
        EXPECT_EQ(FirstCustomCurrencyWithoutRate(s), c.usable ? 0 : 2);
    }
}

// Rates stay empty here, so a currency fails as soon as it has a symbol. The lowest number wins,
// and currency 2, without a symbol, is passed over.
TEST(CustomCurrencies, OnlyTheFirstFailingCurrencyIsNamed)
{
    TSettings s;
    s.CustomCurrency1Symbol = "A";
    s.CustomCurrency3Symbol = "C";
    EXPECT_EQ(FirstCustomCurrencyWithoutRate(s), 1);
    s.CustomCurrency1Symbol.clear();
    EXPECT_EQ(FirstCustomCurrencyWithoutRate(s), 3);
}

// Symbol, rate and name must move together from 3 to 1, and the vacated places must be emptied, or
// the currency would exist twice.
TEST(CustomCurrencies, GapsCloseWithTheThreeTexts)
{
    TSettings s;
    s.CustomCurrency3Symbol = "B";
    s.CustomCurrency3Rate = "2";
    s.CustomCurrency3Name = "Bee";
    CompactCustomCurrencyTexts(s);
    EXPECT_EQ(s.CustomCurrency1Symbol, "B");
    EXPECT_EQ(s.CustomCurrency1Rate, "2");
    EXPECT_EQ(s.CustomCurrency1Name, "Bee");
    for (int n : {2, 3}) {
        EXPECT_EQ(s.CustomCurrencySymbol(n), "") << n;
        EXPECT_EQ(s.CustomCurrencyRate(n), "") << n;
        EXPECT_EQ(s.CustomCurrencyName(n), "") << n;
    }
}

}  // namespace
}  // namespace tarvolino
