/*
 * Runs a table of texts through ParseDdeInteger and compares each result with the expected 32-bit
 * value or with nullopt, then checks that DdeNumber returns its second argument when the text does
 * not parse.
 */
#include "server/dde_integer.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace tarvolino {
namespace {

TEST(ParseDdeInteger, DecimalAndHexadecimalNotation)
{
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    // Hexadecimal rows fill all 32 bits, so "$FFFFFFFF" wraps to -1, whereas decimal "2147483648",
    // one above INT_MAX, is refused.
    const Case cases[] = {
        {"0", 0},
        {"17", 17},
        {"  42", 42},
        {"+5", 5},
        {"-5", -5},
        {"007", 7},
        {"$1F", 31},
        {"x1f", 31},
        {"X10", 16},
        {"0x10", 16},
        {"0X10", 16},
        {"-$10", -16},
        {" -0x10", -16},
        {"$FFFFFFFF", -1},
        {"$7FFFFFFF", INT_MAX},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", std::nullopt},
        {"$100000000", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"12 ", std::nullopt},  // nothing may follow the digits
        {"1a", std::nullopt},
        {"abc", std::nullopt},
        {"+-3", std::nullopt},
        {"\t5", std::nullopt},  // only blanks lead
        {"1.5", std::nullopt},
        {"$G", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseDdeInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST(ParseDdeInteger, DefaultForTextThatIsNoNumber)
{
    EXPECT_EQ(DdeNumber("abc", 1), 1);
    // A parsed zero must stay apart from a failure, so the default 1 is not used here.
    EXPECT_EQ(DdeNumber("0", 1), 0);
}

}  // namespace
}  // namespace tarvolino
