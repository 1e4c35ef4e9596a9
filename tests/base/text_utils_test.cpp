/*
 * Checks the text helpers for case folding, trimming, C string copies and number conversion,
 * mainly at the edges of their ranges. Where the input is a single byte, all 256 values are tried.
 */
#include "base/text_utils.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <optional>

namespace tarvolino {
namespace {

// The literals must compile to one byte per letter: in UTF-8 the first byte of "Ä" is 0xC3, which
// the fold would change by itself.
TEST(LowerCaseLatin1, FoldsAsciiAndLatin1CapitalsOnly)
{
    EXPECT_EQ(LowerCaseLatin1("SETVALUE"), "setvalue");
    EXPECT_EQ(LowerCaseLatin1("ÄÖÜ"), "äöü");
    EXPECT_EQ(LowerCaseLatin1("ÀÞØ"), "àþø");
    // × (215), ß (223), Š Œ Ž Ÿ stay; so do digits and punctuation.
    EXPECT_EQ(LowerCaseLatin1("×ßŠŒŽŸ09@[`{"), "×ßŠŒŽŸ09@[`{");
}

TEST(LowerCaseLatin1, EveryByteMapsAsTheRuleSays)
{
    for (int code = 0; code < 256; ++code) {
        const char c = static_cast<char>(code);
        // 215 and 223 lie outside the ranges, so the multiplication sign and sharp s stay. A
        // capital moves by 32, such as 192 to 224.
        const bool capital = (code >= 65 && code <= 90) || (code >= 192 && code <= 214) || (code >= 216 && code <= 222);
        const int expected = capital ? code + 32 : code;
        // Where char is signed, codes from 128 up would compare as negative without the cast.
        EXPECT_EQ(static_cast<unsigned char>(LowerCaseLatin1(c)), expected) << "code " << code;
    }
}

TEST(TrimSpaces, RemovesBlanksOnlyAtBothEnds)
{
    EXPECT_EQ(TrimSpaces("  a b  "), "a b");
    EXPECT_EQ(TrimSpaces("    "), "");
    EXPECT_EQ(TrimSpaces(""), "");
    // A tab is not a blank here and stops the trimming.
    EXPECT_EQ(TrimSpaces("\tx "), "\tx");
}

TEST(NewCString, CopiesWithTerminatorAndKeepsEmbeddedBytes)
{
    const std::string_view text("a\0b", 3);
    const auto copy = NewCString(text);
    // Four bytes are compared: the three of the text and the terminator.
    EXPECT_EQ(std::memcmp(copy.get(), "a\0b\0", 4), 0);
    EXPECT_EQ(NewCString("")[0], '\0');
}

TEST(IntToStr, WritesPlainDecimal)
{
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-42), "-42");
    EXPECT_EQ(IntToStr(65535), "65535");
    // The smallest value has no positive counterpart in its type, so negating it first would
    // overflow.
    EXPECT_EQ(IntToStr(LLONG_MIN), "-9223372036854775808");
    EXPECT_EQ(Max(-3, 2), 2);
}

TEST(ParseDecimalInt, AcceptsOnlyOneSignAndDigitsWithin32Bits)
{
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    // The lowest value is written as a subtraction because 2147483648 alone does not fit a 32-bit
    // int.
    const Case cases[] = {
        {"0", 0},
        {"+5", 5},
        {"-5", -5},
        {"007", 7},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1 ", std::nullopt},
        {"$10", std::nullopt},
        {"1e3", std::nullopt},
        {"+-3", std::nullopt},
        {"--3", std::nullopt},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseDecimalInt(c.text), c.value) << c.text;
}

TEST(HexByte, WritesUpperCaseAndReadsEitherCase)
{
    for (int b = 0; b < 256; ++b) {
        std::string text;
        AppendHexByte(text, static_cast<unsigned char>(b));
        ASSERT_EQ(text.size(), 2u);
        // The extra text shows that exactly two characters are taken.
        text += "rest";
        std::string_view view(text);
        EXPECT_EQ(TakeHexByte(view), static_cast<char>(b));
        EXPECT_EQ(view, "rest");
    }
    std::string_view lower("e4");
    EXPECT_EQ(TakeHexByte(lower), '\xE4');
    for (std::string_view bad : {"", "4", "g0", "0x", " 1"}) {
        std::string_view view = bad;
        EXPECT_EQ(TakeHexByte(view), std::nullopt) << bad;
        // A failed read must leave the view where it was.
        EXPECT_EQ(view, bad);
    }
}

}  // namespace
}  // namespace tarvolino
