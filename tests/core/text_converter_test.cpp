#include "core/text_converter.h"

#include <gtest/gtest.h>

#include "core/test_settings.h"

namespace tarvolino {
namespace {

class TextConverterTest : public ::testing::Test {
protected:
    TextConverterTest() { settings.OutputReplace = true; }

    TEngineServices Services()
    {
        return {[this]() -> const TSettings& { return settings; }, [] {},
                [](TEngineMessage, const std::string& text) { ADD_FAILURE() << "message: " << text; },
                [](const std::string&) { return 6; }, [] {}};
    }

    TTextConversion Convert(std::string_view text, bool ask = false)
    {
        TTextConverter converter(engine, handle);
        return converter.Convert(text, ask);
    }

    TSettings settings = testing::GermanSettings();
    THeadlessConfirmation::TAsker asker;
    THeadlessConfirmation dialog{[this]() -> const TSettings& { return settings; },
                                 [this](const TGeplanteAenderung& a, const TReplacement& r) {
                                     return asker ? asker(a, r) : 6;
                                 }};
    TConversionEngine engine{Services(), dialog};
    std::int32_t handle = engine.InitEngine();
};

TEST_F(TextConverterTest, ReplacesEveryAmountAndKeepsTheRest)
{
    const std::string text = "Preis: DM 10,50 und 20 DM.\r\nOhne Betrag.\r\n";
    const TTextConversion c = Convert(text);
    ASSERT_EQ(c.Amounts.size(), 2u);
    EXPECT_EQ(ApplyAmounts(text, c.Amounts), "Preis: € 5,37 und € 10,23.\r\nOhne Betrag.\r\n");

    const std::string plain = "Nichts zu tun: 12 Äpfel, 3 Birnen.\n\tEnde";
    EXPECT_EQ(ApplyAmounts(plain, Convert(plain).Amounts), plain);
}

TEST_F(TextConverterTest, EveryWordOfLongTextsIsExamined)
{
    // Many lines: more words than one transfer holds, more characters than 16 bits address.
    std::string lines, expected_lines;
    for (int i = 0; i < 6000; ++i) {
        lines += "Posten " + std::to_string(i) + ": DM 10,50 netto, bar\n";
        expected_lines += "Posten " + std::to_string(i) + ": € 5,37 netto, bar\n";
    }
    const TTextConversion many = Convert(lines);
    EXPECT_EQ(many.Amounts.size(), 6000u);
    EXPECT_EQ(ApplyAmounts(lines, many.Amounts), expected_lines);

    // One line without a line end, with amounts all along it.
    std::string line, expected_line;
    for (int i = 0; i < 5000; ++i) {
        line += "und noch einmal zu zahlen sind dann DM 2,00 oder ";
        expected_line += "und noch einmal zu zahlen sind dann € 1,02 oder ";
    }
    const TTextConversion one = Convert(line);
    EXPECT_EQ(one.Amounts.size(), 5000u);
    EXPECT_EQ(ApplyAmounts(line, one.Amounts), expected_line);
}

TEST_F(TextConverterTest, PiecesEndAtLineEndsOrBetweenQuietWords)
{
    TTokenBuffer probe;
    std::string text(70000, 'a');
    text[100] = '\n';
    text[40000] = '\n';
    EXPECT_EQ(TTextConverter::PieceEnd(text, 0, probe), 40001u);
    // A word longer than a piece is passed over whole: its tail is never examined alone.
    std::string giant(70000, '7');
    giant += " DM 5";
    EXPECT_EQ(TTextConverter::PieceEnd(giant, 0, probe), 70000u);
    const TTextConversion c = Convert(giant);
    ASSERT_EQ(c.Amounts.size(), 1u);
    EXPECT_EQ(c.Amounts[0].Offset, 70001u);
}

TEST_F(TextConverterTest, NulCharactersStayAndSplitPieces)
{
    const std::string text("DM 10\0DM 20", 11);
    const TTextConversion c = Convert(text);
    ASSERT_EQ(c.Amounts.size(), 2u);
    EXPECT_EQ(ApplyAmounts(text, c.Amounts), std::string("€ 5,11\0€ 10,23", 14));
}

TEST_F(TextConverterTest, SharedSymbolReplacesOnlyTheFirstAmount)
{
    const TTextConversion c = Convert("10 DM 20");
    ASSERT_EQ(c.Amounts.size(), 2u);
    EXPECT_TRUE(c.Amounts[0].Applied);
    EXPECT_FALSE(c.Amounts[1].Applied);
    EXPECT_EQ(ApplyAmounts("10 DM 20", c.Amounts), "€ 5,11 20");
}

TEST_F(TextConverterTest, AnswersNoAndCancel)
{
    int asked = 0;
    asker = [&](const TGeplanteAenderung&, const TReplacement&) {
        ++asked;
        return asked == 1 ? 7 : asked == 2 ? 6 : 2;
    };
    const std::string text = "DM 1 DM 2 DM 3 DM 4";
    const TTextConversion c = Convert(text, true);
    EXPECT_TRUE(c.Cancelled);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(ApplyAmounts(text, c.Amounts), "DM 1 € 1,02 DM 3 DM 4");
}

}  // namespace
}  // namespace tarvolino
