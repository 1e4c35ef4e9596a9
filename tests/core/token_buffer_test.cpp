#include "core/token_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvolino {
namespace {

std::vector<std::string> Words(std::string_view text)
{
    TTokenBuffer buffer;
    EXPECT_TRUE(buffer.Assign(text));
    std::vector<std::string> words;
    for (std::size_t i = 0; i < buffer.WordCount(); ++i) words.emplace_back(buffer.GetWord(i));
    return words;
}

TEST(SplitWords, PunctuationOfTheBreakSetsStandsAlone)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(Words("Preis: DM 10,50 und 20 DM."), (V{"Preis", ":", "DM", "10,50", "und", "20", "DM."}));
    EXPECT_EQ(Words("(10 DM)"), (V{"(", "10", "DM", ")"}));
    EXPECT_EQ(Words("50% §3 5°"), (V{"50", "%", "§", "3", "5", "°"}));
    EXPECT_EQ(Words("a!!b"), (V{"a", "!", "!", "b"}));
    // Minus, full stop, comma, apostrophe, dollar, euro and pound signs do not split.
    EXPECT_EQ(Words("-3.00 1'000 $5 €5 £5 10,-"), (V{"-3.00", "1'000", "$5", "€5", "£5", "10,-"}));
    EXPECT_EQ(Words(" \t\r\n x\x01y "), (V{"x", "y"}));
    EXPECT_EQ(Words(""), V{});
}

TEST(SplitWords, StopsAtNulAndAfter1024Words)
{
    const std::string with_nul("a b\0c d", 7);
    EXPECT_EQ(Words(with_nul), (std::vector<std::string>{"a", "b"}));

    std::string many;
    for (int i = 0; i < 1100; ++i) many += "w ";
    TTokenBuffer buffer;
    ASSERT_TRUE(buffer.Assign(many));
    EXPECT_EQ(buffer.WordCount(), 1024u);
    EXPECT_EQ(buffer.WordStart(1023), 2046u);
    EXPECT_EQ(buffer.GetWord(1024), "");
}

// The sweep over words without a digit, across the blocks of its bit table and up to
// the last of 1024 words.
TEST(TokenBuffer, NextWordWithDigitFindsOnlyWordsWithADigit)
{
    std::string text;
    std::vector<std::size_t> digits;
    for (std::size_t i = 0; i < 1100; ++i) {
        const bool digit = i % 97 == 5 || i == 63 || i == 64 || i == 1023 || i == 1050;
        text += digit ? "a1b " : "abc ";
        if (digit && i < TTokenBuffer::MaxWords) digits.push_back(i);
    }
    TTokenBuffer buffer;
    ASSERT_TRUE(buffer.Assign(text));
    ASSERT_EQ(buffer.WordCount(), TTokenBuffer::MaxWords);
    std::vector<std::size_t> found;
    for (std::size_t i = buffer.NextWordWithDigit(0); i < buffer.WordCount(); i = buffer.NextWordWithDigit(i + 1))
        found.push_back(i);
    EXPECT_EQ(found, digits);
    EXPECT_EQ(buffer.NextWordWithDigit(2000), buffer.WordCount());

    // A new text leaves no bit of the old one behind.
    ASSERT_TRUE(buffer.Assign("eins zwei 3"));
    EXPECT_EQ(buffer.NextWordWithDigit(0), 2u);
    ASSERT_TRUE(buffer.Assign("eins zwei drei"));
    EXPECT_EQ(buffer.NextWordWithDigit(0), 3u);
}

TEST(TokenBuffer, RefusesTextsBeyondSixteenBitOffsets)
{
    TTokenBuffer buffer;
    ASSERT_TRUE(buffer.Assign("DM 10"));
    const std::string longest(65535, 'x');
    EXPECT_TRUE(buffer.Assign(longest));
    EXPECT_EQ(buffer.Length(), 65535u);
    // One more character would wrap the offsets: the text is refused and nothing stays.
    EXPECT_FALSE(buffer.Assign(longest + "y"));
    EXPECT_FALSE(buffer.HasText());
    EXPECT_EQ(buffer.WordCount(), 0u);
}

TEST(TokenBuffer, OffsetsNearTheLimitStayExact)
{
    std::string text(65530, ' ');
    text += "DM 10";
    TTokenBuffer buffer;
    ASSERT_TRUE(buffer.Assign(text));
    ASSERT_EQ(buffer.WordCount(), 2u);
    EXPECT_EQ(buffer.WordStart(1), 65533u);
    EXPECT_EQ(buffer.GetWord(1), "10");
}

}  // namespace
}  // namespace tarvolino
