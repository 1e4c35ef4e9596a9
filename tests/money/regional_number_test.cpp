/*
 * Checks reading a double from text with a given decimal symbol and writing one with up to fifteen
 * significant digits. ParseFloatDef reports failure only by returning the caller's default, so the
 * tests pick defaults that stand out from the expected numbers. When no symbol is passed, the
 * captured regional one applies.
 */
#include "money/regional_number.h"

#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <string>

#include "money/regional.h"

namespace tarvolino {
namespace {

// No valid row has this value, so a fallback cannot pass for a parsed number.
constexpr double kDefault = -777;

TEST(ParseFloatDef, NumbersWithTheGivenDecimalSymbol)
{
    struct Case {
        const char* text;
        char decimal;
        double expected;
    };
    // Blanks around the number are accepted, a tab is not. One digit on either side of the symbol
    // is enough (",5" and "5,"), but the symbol alone is not. Thousand separators are refused.
    // Overflow gives the default, not infinity, while the smallest denormal is still read.
    const Case cases[] = {
        {"1,5", ',', 1.5},
        {"1.5", ',', kDefault},
        {"1.5", '.', 1.5},
        {"1,5", '.', kDefault},
        {"  -12,25 ", ',', -12.25},
        {"+3", ',', 3},
        {",5", ',', 0.5},
        {"5,", ',', 5},
        {"1,5E3", ',', 1500},
        {"1,5e-2", ',', 0.015},
        {"2E+2", ',', 200},
        {"007", ',', 7},
        {"1?5", '?', 1.5},
        {"1,5", '?', kDefault},
        {"-0", ',', 0},
        {"", ',', kDefault},
        {"   ", ',', kDefault},
        {"-", ',', kDefault},
        {",", ',', kDefault},
        {"1e", ',', kDefault},
        {"1e+", ',', kDefault},
        {"e5", ',', kDefault},
        {"1.000,5", ',', kDefault},
        {"1 000", ',', kDefault},
        {"12abc", ',', kDefault},
        {"abc", ',', kDefault},
        {"- 5", ',', kDefault},
        {"1,5,", ',', kDefault},
        {"\t1", ',', kDefault},
        {"inf", ',', kDefault},
        {"nan", ',', kDefault},
        {"0x10", ',', kDefault},
        {"1e400", ',', kDefault},
        {"-1e400", ',', kDefault},
        {"1e99999999999999999999", ',', kDefault},
        {"1,7976931348623157e308", ',', 1.7976931348623157e308},
        {"5e-324", ',', 5e-324},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " with '" + c.decimal + "'");
        // Compares exactly, but -0 equals 0, so the sign of a zero is not tested.
        EXPECT_EQ(ParseFloatDef(c.text, kDefault, c.decimal), c.expected);
    }
}

TEST(ParseFloatDef, LongDigitStringsAreReadExactly)
{
    // Behind the symbol 400 nines round to 1.0; in front of it they exceed the largest double,
    // about 1.8e308, and the default comes back.
    const std::string many(400, '9');
    EXPECT_EQ(ParseFloatDef("0," + many, kDefault, ','), 1.0);
    EXPECT_EQ(ParseFloatDef(many + "," + many, kDefault, ','), kDefault);  // out of range
    EXPECT_EQ(ParseFloatDef("0,1000000000000000055511151231257827", kDefault, ','), 0.1);
}

TEST(ParseFloatDef, UsesTheCapturedSeparator)
{
    CapturedRegionalValues values;
    values.SystemDecimalSymbol = ',';
    ScopedRegionalValues comma(values);
    EXPECT_EQ(ParseFloatDef("1,5", 0), 1.5);
    EXPECT_EQ(ParseFloatDef("1.5", 0), 0);
}

}  // namespace
}  // namespace tarvolino

namespace tarvolino {
namespace {

TEST(FloatToStr, GeneralFormatWithFifteenDigits)
{
    struct Case {
        double value;
        char decimal;
        const char* text;
    };
    // Plain notation reaches from 0.00001 to below 1e15. The choice follows the rounding to
    // fifteen digits: 999999999999999.9 becomes 1E15. Exponents have neither a plus sign nor
    // leading zeros.
    const Case cases[] = {
        {0, ',', "0"},
        {0.01, ',', "0,01"},
        {-2.5, '?', "-2?5"},
        {-1.5e-7, '?', "-1?5E-7"},
        {123456789012345.0, ',', "123456789012345"},
        {1.25e20, '?', "1?25E20"},
        {999999999999999.9, ',', "1E15"},
        {1936.27, ',', "1936,27"},
        {std::numeric_limits<double>::quiet_NaN(), ',', "NAN"},
        {-std::numeric_limits<double>::infinity(), ',', "-INF"},
        {100, ',', "100"},
        {1234.5, ',', "1234,5"},
        {1234.5, '.', "1234.5"},
        {-51.13, ',', "-51,13"},
        {0.1 + 0.2, ',', "0,3"},  // 15 digits hide the binary noise
        {1.0 / 3, ',', "0,333333333333333"},
        {0.0001, ',', "0,0001"},
        {0.00001, ',', "0,00001"},
        {0.000001, ',', "1E-6"},
        {0.0000015, ',', "1,5E-6"},
        {999999999999999, ',', "999999999999999"},
        {1e15, ',', "1E15"},
        {1.5e20, ',', "1,5E20"},
        {123456789012345678.0, ',', "1,23456789012346E17"},
    };
    for (const Case& c : cases) EXPECT_EQ(FloatToStr(c.value, c.decimal), c.text) << c.value;
}

}  // namespace
}  // namespace tarvolino
