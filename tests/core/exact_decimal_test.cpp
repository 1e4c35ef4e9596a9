/*
 * Checks exact decimal arithmetic on doubles: a double is expanded into its full digits or its
 * shortest decimal, divided by a short decimal, multiplied, raised by a power of ten and rounded
 * half up. Results are compared as text, digits and magnitude together. The exponent is the place
 * of the first digit, not of the last, so 195e3 is 1950. The division and multiplication cases fit
 * together: 1950.4 by 50 leaves the whole number 39, and 39 times 50 gives 1950.
 */
#include "core/exact_decimal.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace tarvolino {
namespace {

// "digits e exponent", "0" for zero.
std::string Text(const ExactDecimal& d)
{
    // Answered before the digits are read, so no test depends on the exponent a zero carries.
    if (d.IsZero()) return "0";
    return std::string(d.digits.data(), static_cast<std::size_t>(d.count)) + "e" + std::to_string(d.exponent);
}

// Stores the digits untrimmed, so the literals passed in carry no trailing zeros.
ExactDecimal Of(const char* digits, int exponent)
{
    ExactDecimal d;
    for (; *digits; ++digits) d.digits[static_cast<std::size_t>(d.count++)] = *digits;
    d.exponent = exponent;
    return d;
}

TEST(ExactDecimal, ExactValueOfDoubles)
{
    EXPECT_EQ(Text(ExactValue(0)), "0");
    EXPECT_EQ(Text(ExactValue(0.125)), "125e-1");
    // 0.1 has no finite binary form; the nearest double expands to 55 digits.
    EXPECT_EQ(Text(ExactValue(0.1)), "1000000000000000055511151231257827021181583404541015625e-1");
    EXPECT_EQ(Text(ExactValue(1e22)), "1e22");
    EXPECT_EQ(Text(ExactValue(1950)), "195e3");
    const ExactDecimal max = ExactValue(std::numeric_limits<double>::max());
    EXPECT_EQ(max.exponent, 308);
    EXPECT_EQ(std::string(max.digits.data(), 17), "17976931348623157");
    EXPECT_EQ(max.count, 309);
    // The smallest double is 2^-1074: its digits run from place -324 to place -1074, which makes
    // 751.
    const ExactDecimal tiny = ExactValue(std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(tiny.exponent, -324);
    EXPECT_EQ(std::string(tiny.digits.data(), 10), "4940656458");
    EXPECT_EQ(tiny.count, 751);
}

TEST(ExactDecimal, ShortestDecimalIsTheNumberAsWritten)
{
    const struct {
        double v;
        std::uint64_t significand;
        int exponent;
        // Place of the first digit: 193627 with exponent -2 has six digits, so 6 - 1 - 2 = 3.
        int leading;
    } cases[] = {{0.01, 1, -2, -2},        {0.05, 5, -2, -2}, {50, 5, 1, 1},
                 {1936.27, 193627, -2, 3}, {1e-6, 1, -6, -6}, {0.30000000000000004, 30000000000000004, -17, -1}};
    for (const auto& c : cases) {
        const ShortDecimal d = ShortestDecimal(c.v);
        EXPECT_EQ(d.significand, c.significand) << c.v;
        EXPECT_EQ(d.exponent, c.exponent) << c.v;
        EXPECT_EQ(LeadingPosition(d), c.leading) << c.v;
    }
}

TEST(ExactDecimal, DivideGivesWholeFirstFractionDigitAndRest)
{
    // The double 2.675 lies just below the written number, so dividing by 0.01 leaves 267, first
    // fraction digit 4 and a rest. 0.125 leaves 12, then 5 and no rest: an exact half.
    const struct {
        double dividend;
        ShortDecimal divisor;
        const char* whole;
        int first;
        bool more;
    } cases[] = {
        {0.125, {1, -2}, "12e1", 5, false}, {2.675, {1, -2}, "267e2", 4, true}, {7.5, {5, -2}, "15e2", 0, false},
        {1950.4, {5, 1}, "39e1", 0, true},  {0.004, {1, 3}, "0", 0, true},      {0, {1, 3}, "0", 0, false},
        {123, {1, 0}, "123e2", 0, false},   {1e22, {25, -1}, "4e21", 0, false},
    };
    for (const auto& c : cases) {
        const Quotient q = Divide(ExactValue(c.dividend), c.divisor);
        EXPECT_EQ(Text(q.whole), c.whole) << c.dividend;
        EXPECT_EQ(q.firstFraction, c.first) << c.dividend;
        EXPECT_EQ(q.moreFraction, c.more) << c.dividend;
    }
}

TEST(ExactDecimal, MultiplyAndAdd)
{
    EXPECT_EQ(Text(Multiply(Of("13", 1), {1, -2})), "13e-1");
    EXPECT_EQ(Text(Multiply(Of("39", 1), {5, 1})), "195e3");
    EXPECT_EQ(Text(Multiply(Of("2", 0), {5, 0})), "1e1");
    EXPECT_EQ(Text(Multiply(ExactDecimal{}, {5, 0})), "0");

    const struct {
        ExactDecimal d;
        int position;
        const char* expected;
    } adds[] = {{Of("999", 2), 0, "1e3"}, {ExactDecimal{}, -2, "1e-2"}, {Of("1", 0), 3, "1001e3"},
                {Of("1", 2), 0, "101e2"}, {Of("5", -1), -1, "6e-1"},    {Of("99", -1), -2, "1e0"}};
    // Copied, because AddPowerOfTen changes its argument in place.
    for (auto c : adds) {
        AddPowerOfTen(c.d, c.position);
        EXPECT_EQ(Text(c.d), c.expected);
    }
}

TEST(ExactDecimal, RoundHalfUp)
{
    const struct {
        ExactDecimal d;
        // The last place kept: at -2, 0.005 becomes 0.01, 0.0049 becomes zero and 9.995 carries
        // through to 10.
        int position;
        const char* expected;
    } cases[] = {
        {Of("125", -1), -2, "13e-1"}, {Of("49", -3), -2, "0"}, {Of("5", -3), -2, "1e-2"},
        {Of("9995", 0), -2, "1e1"},   {Of("4", 0), 1, "0"},    {Of("5", 0), 1, "1e1"},
        {Of("12", 1), 0, "12e1"},     {Of("1", -5), 3, "0"},   {ExactDecimal{}, 0, "0"},
    };
    for (auto c : cases) {
        RoundHalfUpAt(c.d, c.position);
        EXPECT_EQ(Text(c.d), c.expected);
    }
    // Sixteen digits cut to fifteen: the dropped 5 lifts the last kept digit from 0 to 1.
    ExactDecimal tie = Of("1000000000000005", 15);
    RoundHalfUpToDigits(tie, 15);
    EXPECT_EQ(Text(tie), "100000000000001e15");
}

}  // namespace
}  // namespace tarvolino
