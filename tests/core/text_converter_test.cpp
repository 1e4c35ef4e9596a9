#include "core/text_converter.h"

#include <gtest/gtest.h>

#include "money/decimal_text.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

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
    THeadlessConfirmation dialog{
        [this]() -> const TSettings& { return settings; },
        [this](const TGeplanteAenderung& a, const TReplacement& r) { return asker ? asker(a, r) : TAntwort::Ja; }};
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

TEST_F(TextConverterTest, PiecesEndWithTheirParagraphOrBetweenWordsAtTheLimit)
{
    std::string text(70000, 'a');
    text[100] = '\n';
    text[40000] = '\n';
    const TPieceEnd cut = TTextConverter::PieceEnd(text, 0);
    EXPECT_EQ(cut.End, 40000u);
    EXPECT_FALSE(cut.Complete);
    text[40002] = '\n';
    text[40001] = ' ';
    const TPieceEnd paragraph = TTextConverter::PieceEnd(text, 0);
    EXPECT_EQ(paragraph.End, 40001u);
    EXPECT_TRUE(paragraph.Complete);
    // A word longer than a piece is passed over whole: its tail is never examined alone.
    std::string giant(70000, '7');
    giant += " DM 5";
    EXPECT_EQ(TTextConverter::PieceEnd(giant, 0).End, 70000u);
    const TTextConversion c = Convert(giant);
    ASSERT_EQ(c.Amounts.size(), 1u);
    EXPECT_EQ(c.Amounts[0].Offset, 70001u);
}

// The amounts as offset, length and value, to compare two conversions.
std::vector<std::tuple<std::size_t, std::size_t, double>> Found(const TTextConversion& c)
{
    std::vector<std::tuple<std::size_t, std::size_t, double>> found;
    for (const TConvertedAmount& a : c.Amounts) found.emplace_back(a.Offset, a.Length, Approximately(a.Value));
    return found;
}

TEST_F(TextConverterTest, NoAmountIsLostOrGarbledAtAPieceBoundary)
{
    // Hard-wrapped lines, each ending in the symbol of the number on the next line; far
    // more words than one piece holds. They convert like the same text unwrapped.
    std::string wrapped;
    for (int i = 0; i < 3000; ++i) wrapped += "Posten " + std::to_string(i) + " kostet DM\n10,50 netto und\n";
    std::string unwrapped = wrapped;
    std::replace(unwrapped.begin(), unwrapped.end(), '\n', ' ');
    const TTextConversion w = Convert(wrapped);
    EXPECT_EQ(w.Amounts.size(), 3000u);
    EXPECT_EQ(Found(w), Found(Convert(unwrapped)));

    // One long line dense with amounts.
    std::string dense, expected;
    for (int i = 0; i < 1000; ++i) {
        dense += "DM 5 ";
        expected += "€ 2,56 ";
    }
    const TTextConversion d = Convert(dense);
    EXPECT_EQ(d.Amounts.size(), 1000u);
    EXPECT_EQ(ApplyAmounts(dense, d.Amounts), expected);

    // An amount across the engine's 65,535-character limit, after a word that fills
    // nearly all of it; and a symbol just before the limit with its number after it.
    for (std::size_t filler : {65529u, 65532u, 65533u, 65534u, 65535u, 65536u}) {
        const std::string text = std::string(filler, 'x') + " DM 10,50 und";
        const TTextConversion t = Convert(text);
        ASSERT_EQ(t.Amounts.size(), 1u) << filler;
        EXPECT_EQ(t.Amounts[0].Offset, filler + 1) << filler;
        EXPECT_EQ(t.Amounts[0].Length, 8u) << filler;
    }
    std::string near_limit;
    while (near_limit.size() < 65420) near_limit += std::string(99, 'w') + " ";
    near_limit.resize(65530, ' ');
    near_limit += "xx DM\n12,34 DM 7";
    const TTextConversion n = Convert(near_limit);
    ASSERT_EQ(n.Amounts.size(), 2u);
    EXPECT_EQ(near_limit.substr(n.Amounts[0].Offset, n.Amounts[0].Length), "DM\n12,34");
    EXPECT_EQ(near_limit.substr(n.Amounts[1].Offset, n.Amounts[1].Length), "DM 7");
}

// A symbol after a scale word reaches four words past the number; across the many pieces
// of a long text every such amount is found whole.
TEST_F(TextConverterTest, AScaleWordAndALongSymbolAfterItSurviveAPieceBoundary)
{
    settings.SymbolLists[3].Add({.Symbol = "in deutscher Mark", .NoSpace = false, .Dot = TDot::DotNever});
    std::string text;
    // Long sentences of varying length: the pieces end by their length, at every word.
    for (int i = 0; i < 3000; ++i)
        text += "Posten " + std::string(100 + static_cast<std::size_t>(i % 97), 'x') +
                " kostet 3 Mio. in deutscher Mark, ";
    const TTextConversion t = Convert(text);
    ASSERT_EQ(t.Amounts.size(), 3000u);
    for (const TConvertedAmount& a : t.Amounts) EXPECT_EQ(text.substr(a.Offset, a.Length), "3 Mio. in deutscher Mark");
}

TEST_F(TextConverterTest, AnEmptyLineEndsTheParagraphAndNoAmountSpansIt)
{
    const std::string text = "Summe in DM\n\n10,50 bar\nund DM\n \t\r\n20 sowie DM\n30";
    const TTextConversion c = Convert(text);
    ASSERT_EQ(c.Amounts.size(), 1u);
    EXPECT_EQ(text.substr(c.Amounts[0].Offset, c.Amounts[0].Length), "DM\n30");
}

TEST_F(TextConverterTest, AmountsInTheTargetCurrencyStayAsWritten)
{
    const std::string text = "€ 10 und DM 10 und 5 EUR";
    TTextConverter converter(engine, handle);
    TConvertOptions keep;
    keep.KeepCurrency = currency::EUR;
    const TTextConversion kept = converter.Convert(text, keep);
    ASSERT_EQ(kept.Amounts.size(), 3u);
    EXPECT_EQ(kept.Amounts[0].Pieces, (TReplacement{"", "€ 10", ""}));
    EXPECT_EQ(kept.Amounts[2].Pieces, (TReplacement{"", "5 EUR", ""}));
    EXPECT_EQ(ApplyAmounts(text, kept.Amounts), "€ 10 und € 5,11 und 5 EUR");
    EXPECT_EQ(ApplyAmounts(text, converter.Convert(text, TConvertOptions{}).Amounts), "€ 10,00 und € 5,11 und € 5,00");
}

TEST_F(TextConverterTest, NulCharactersStayAndSplitPieces)
{
    const std::string text("DM 10\0DM 20", 11);
    const TTextConversion c = Convert(text);
    ASSERT_EQ(c.Amounts.size(), 2u);
    EXPECT_EQ(ApplyAmounts(text, c.Amounts), std::string("€ 5,11\0€ 10,23", 14));
}

TEST_F(TextConverterTest, OneSymbolOneAmount)
{
    // Each number takes its own symbol ("€ 5,11 20 € 15,34 DM" before).
    const std::string text = "Preise: 10 DM 20 DM 30 DM";
    const TTextConversion c = Convert(text);
    ASSERT_EQ(c.Amounts.size(), 3u);
    for (const TConvertedAmount& a : c.Amounts) EXPECT_TRUE(a.Applied);
    EXPECT_EQ(ApplyAmounts(text, c.Amounts), "Preise: € 5,11 € 10,23 € 15,34");
    // A symbol before the number wins: "DM 10 DM 20" is two amounts with a symbol before.
    EXPECT_EQ(ApplyAmounts("DM 10 DM 20", Convert("DM 10 DM 20").Amounts), "€ 5,11 € 10,23");
}

// Regression: in a table row the symbol of one column went to the number of the column
// before it ("2 DM", "45,00 FRF" and a bare "150,93": three wrong amounts per row).
TEST_F(TextConverterTest, ASymbolBetweenTwoNumbersPairsWithExactlyOne)
{
    const struct {
        const char* text;
        const char* converted;
    } cases[] = {
        // The closer one: a tab or a line break separates more than a blank.
        {"Bettwäsche\t2\tDM 45,00\tFRF 150,93", "Bettwäsche\t2\t€ 23,01\t€ 23,01"},
        {"Bettwäsche\t2\tDM 45,00\tFRF 150,93\nKissen\t4\tDM 9,80\tFRF 32,87",
         "Bettwäsche\t2\t€ 23,01\t€ 23,01\nKissen\t4\t€ 5,01\t€ 5,01"},
        {"45,00 DM\t150,93 FRF", "€ 23,01\t€ 23,01"},
        // Equally close: a run ending with a symbol gives each to the number before it.
        {"Preise: 10,00 DM 20,00 DM 30,00 DM", "Preise: € 5,11 € 10,23 € 15,34"},
        // One beginning with a symbol, or neither: to the number after it.
        {"DM 10,00 DM 20,00 DM 30,00", "€ 5,11 € 10,23 € 15,34"},
        {"10,00 DM 20,00", "10,00 € 10,23"},
        {"2 DM 20,00", "2 € 10,23"},
        // Punctuation after the symbol ends the clause: it stays with the number before.
        {"10,00 DM, 20,00", "€ 5,11, 20,00"},
    };
    for (const auto& c : cases) {
        const TTextConversion conversion = Convert(c.text);
        EXPECT_EQ(ApplyAmounts(c.text, conversion.Amounts), c.converted) << c.text;
        for (std::size_t i = 1; i < conversion.Amounts.size(); ++i)
            EXPECT_GE(conversion.Amounts[i].Offset, conversion.Amounts[i - 1].Offset + conversion.Amounts[i - 1].Length)
                << c.text << ": overlapping ranges";
    }
}

TEST_F(TextConverterTest, AnswersNoAndCancel)
{
    int asked = 0;
    asker = [&](const TGeplanteAenderung&, const TReplacement&) {
        ++asked;
        return asked == 1 ? TAntwort::Nein : asked == 2 ? TAntwort::Ja : TAntwort::Abbrechen;
    };
    const std::string text = "DM 1 DM 2 DM 3 DM 4";
    const TTextConversion c = Convert(text, true);
    EXPECT_TRUE(c.Cancelled);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(ApplyAmounts(text, c.Amounts), "DM 1 € 1,02 DM 3 DM 4");
}

// The same text read in pieces of any size: the same amounts as held whole, the settled
// offsets only growing and never past an amount still to come, and the text read only a
// look-ahead beyond the amounts settled.
TEST_F(TextConverterTest, ATextReadInPiecesGivesTheAmountsOfTheWholeText)
{
    std::string text;
    for (int i = 0; i < 3000; ++i) {
        text += "Posten " + std::to_string(i) + ": DM 10,50 netto, 20 DM bar";
        text += i % 7 == 0 ? "\n\n" : (i % 3 == 0 ? "\n" : " ");
        if (i == 1500) text += std::string(70000, 'x') + " 12,00 DM " + std::string(300, 'y') + " DM 3,00 ";
        if (i == 2000) text += std::string("zu\0 DM 4,00 ", 12);
    }
    const TTextConversion whole = Convert(text);
    ASSERT_GT(whole.Amounts.size(), 6000u);

    for (std::size_t piece : {std::size_t{509}, std::size_t{4096}, std::size_t{65536}, text.size()}) {
        std::size_t read = 0;
        TTextWindow window([&](std::string& into) {
            if (read == text.size()) return false;
            const std::size_t n = std::min(piece, text.size() - read);
            into.append(text, read, n);
            read += n;
            return true;
        });
        std::vector<TConvertedAmount> amounts;
        std::size_t settled = 0;
        std::size_t most_ahead = 0;
        TTextConverter converter(engine, handle);
        const bool cancelled = converter.Convert(
            window, TConvertOptions{},
            [&](TConvertedAmount&& a) {
                EXPECT_GE(a.Offset, settled);
                most_ahead = std::max(most_ahead, read - a.Offset);
                amounts.push_back(std::move(a));
            },
            [&](std::size_t until) {
                EXPECT_GT(until, settled);
                settled = until;
            });
        EXPECT_FALSE(cancelled);
        ASSERT_EQ(amounts.size(), whole.Amounts.size()) << "pieces of " << piece;
        for (std::size_t i = 0; i < amounts.size(); ++i) {
            EXPECT_EQ(amounts[i].Offset, whole.Amounts[i].Offset) << i;
            EXPECT_EQ(amounts[i].Pieces.Joined(), whole.Amounts[i].Pieces.Joined()) << i;
            EXPECT_EQ(amounts[i].Applied, whole.Amounts[i].Applied) << i;
        }
        if (piece < text.size()) {
            EXPECT_LT(most_ahead, 3 * 65536u) << "pieces of " << piece;
        }
    }
}

// A paragraph is converted once it is read whole, before the text after it arrives: a
// pipe's reader sees it while the writer is still writing.
TEST_F(TextConverterTest, AParagraphIsSettledBeforeTheNextArrives)
{
    const std::vector<std::string> parts = {"Erstens DM 10,50 bar.\n\n", "Zweitens 20 DM.\n\n", "Ende"};
    std::size_t next = 0;
    std::vector<std::size_t> read_when_found;
    TTextWindow window([&](std::string& into) {
        if (next == parts.size()) return false;
        into += parts[next++];
        return true;
    });
    TTextConverter converter(engine, handle);
    converter.Convert(
        window, TConvertOptions{}, [&](TConvertedAmount&&) { read_when_found.push_back(next); }, nullptr);
    EXPECT_EQ(read_when_found, (std::vector<std::size_t>{1, 2}));
}

}  // namespace
}  // namespace tarvolino
