/*
 * Checks that scaling a Decimal by a power of ten moves the point without rounding, comparing
 * texts so that trailing zeros count.
 */
#include "money/decimal.h"

#include <gtest/gtest.h>

#include "money/decimal_text.h"

namespace tarvolino {
namespace {

// Exact, and the decimals written stay digits: the text shows the scale.
TEST(Decimal, TimesPowerOfTen)
{
    struct Case {
        const char* value;
        int power;
        const char* expected;
    };
    // A negative power adds decimals even to zero: "0.00" with -2 becomes "0.0000", and "50"
    // becomes "0.50".
    const Case cases[] = {
        {"1.2", 6, "1200000"},   {"3", 6, "3000000"},  {"1.2345", 3, "1234.5"}, {"1.23456789", 3, "1234.56789"},
        {"50", -2, "0.50"},      {"5", -2, "0.05"},    {"12.5", -2, "0.125"},   {"-2.6", 9, "-2600000000"},
        {"0", 6, "0"},           {"0.00", -2, "0.0000"}, {"7", 0, "7"},
    };
    for (const Case& c : cases) {
        const Decimal result = D(c.value).TimesPowerOfTen(c.power);
        EXPECT_EQ(result.ToPlainText('.'), c.expected) << c.value << " e" << c.power;
    }
}

}  // namespace
}  // namespace tarvolino
