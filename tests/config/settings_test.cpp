/*
 * Checks two parts of TSettings: the symbol sets that RebuildSymbolSets derives from the stored
 * strings, and the numbered accessors to the custom currency fields.
 */
#include "config/settings.h"

#include <gtest/gtest.h>

namespace tarvolino {
namespace {

TEST(Settings, SymbolSetsHoldEveryCharacterButTheSpace)
{
    TSettings settings;
    // Five characters: three symbols and two separating spaces. Only the plain space is dropped;
    // \xA0 counts as a symbol.
    settings.InputDecimalSymbols = ". , \xA0";
    settings.InputThousandSymbols = " ' ";
    RebuildSymbolSets(settings);
    EXPECT_EQ(settings.DecimalSymbolSet.Count(), 3u);
    EXPECT_TRUE(settings.DecimalSymbolSet.Contains('.'));
    EXPECT_TRUE(settings.DecimalSymbolSet.Contains(','));
    EXPECT_TRUE(settings.DecimalSymbolSet.Contains('\xA0'));
    EXPECT_FALSE(settings.DecimalSymbolSet.Contains(' '));
    EXPECT_EQ(settings.ThousandSymbolSet.Count(), 1u);
    EXPECT_TRUE(settings.ThousandSymbolSet.Contains('\''));
}

TEST(Settings, CustomCurrencyAccessorsReachTheNamedFields)
{
    TSettings settings;
    // The accessors return references and count from 1, so assigning to the call changes the field
    // itself.
    settings.CustomCurrencySymbol(2) = "CHF";
    settings.CustomCurrencyRate(3) = "1,5";
    settings.CustomCurrencyName(1) = "Franken";
    EXPECT_EQ(settings.CustomCurrency2Symbol, "CHF");
    EXPECT_EQ(settings.CustomCurrency3Rate, "1,5");
    EXPECT_EQ(settings.CustomCurrency1Name, "Franken");
    EXPECT_TRUE(settings.CustomCurrency1Symbol.empty());
}

}  // namespace
}  // namespace tarvolino
