/*
 * Checks that settings stored as texts and flags steer the recognizer. The helper turns the
 * settings into options anew for each call, so a field changed between two expectations takes
 * effect at once. The single test therefore changes one settings object step by step, and each
 * expectation rests on all the changes above it.
 */
#include "core/recognizer_settings.h"

#include <gtest/gtest.h>

#include "money/decimal_text.h"

namespace tarvolino {
namespace {

// Index 14 is also the currency of an amount that has none, so "kg" listed there marks a unit and
// not money.
TSymbolLists DemLists()
{
    TSymbolLists lists;
    lists[3].Add({.Symbol = "DM", .Dot = TDot::DotNever});
    lists[6].Add({.Symbol = "Fr", .Dot = TDot::DotAlways});
    lists[14].Add({.Symbol = "kg"});
    return lists;
}

TRecognition RecognizeWord(std::string_view text, std::size_t index, const TSettings& settings)
{
    TTokenBuffer buffer;
    buffer.Assign(text);
    TRecognizer recognizer;
    const TSymbolListsFinder finder(settings.SymbolLists);
    return recognizer.RecognizeAmount(buffer, index, TRecognizerSettings(RecognizerOptionsFrom(settings)), finder);
}

// The configuration's fields reach the recognizer: separators, grouping, bare numbers.
TEST(RecognizerOptionsFrom, ConfigurationDecidesWhatIsAnAmount)
{
    TSettings settings;
    settings.SymbolLists = DemLists();
    settings.InputDecimalSymbols = ",";
    settings.InputThousandSymbols = "'";
    RebuildSymbolSets(settings);
    settings.InputNumbersWithoutSymbols = false;

    EXPECT_EQ(Approximately(RecognizeWord("DM 1'234,5", 1, settings).Value), 1234.5);
    EXPECT_FALSE(RecognizeWord("DM 1.5", 1, settings).Recognised);  // "." is no separator here
    EXPECT_FALSE(RecognizeWord("12,50 kg", 0, settings).Recognised);
    EXPECT_TRUE(RecognizeWord("Fr. 25", 1, settings).Recognised);
    // The same number with "Fr." passes; TDot::DotAlways makes the missing dot decisive.
    EXPECT_FALSE(RecognizeWord("Fr 25", 1, settings).Recognised);

    settings.InputNumbersWithoutSymbols = true;
    settings.InputCheckForDecimalsActive = true;
    settings.InputCheckForDecimals = 2;
    settings.InputDefaultCurrency = 9;
    // Two decimals satisfy the check for bare numbers set to 2.
    const TRecognition bare = RecognizeWord("zahlt 12,50", 1, settings);
    EXPECT_TRUE(bare.Recognised);
    EXPECT_EQ(bare.Currency, 9);
    settings.InputDefaultCurrency = -1;
    EXPECT_EQ(RecognizeWord("zahlt 12,50", 1, settings).Currency, 14);

    settings.InputThousandsSometimes = false;
    settings.InputThousandsAlways = true;
    // Grouping is now compulsory, so only 1'234 would do.
    EXPECT_FALSE(RecognizeWord("DM 1234", 1, settings).Recognised);
    settings.InputAcceptNegatives = false;
    EXPECT_FALSE(RecognizeWord("DM -5", 1, settings).Recognised);
}

}  // namespace
}  // namespace tarvolino
