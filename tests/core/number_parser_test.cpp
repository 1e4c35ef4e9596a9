#include "core/number_parser.h"

#include <gtest/gtest.h>

#include "money/decimal_text.h"

#include <cmath>
#include <string>

namespace tarvolino {
namespace {

TNumberSettings Settings(TThousandsGrouping grouping = TThousandsGrouping::Sometimes,
                         std::string_view decimals = ". , ", std::string_view thousands = ". , ", bool negatives = true)
{
    return {negatives, TCharSet::OfTextWithoutBlanks(decimals), TCharSet::OfTextWithoutBlanks(thousands), grouping};
}

struct Case {
    const char* text;
    bool ok;
    double value;
    int decimals;
};

// Each text read with both symbols in both sets, grouping "sometimes".
template <std::size_t N>
void ExpectParsed(const Case (&cases)[N])
{
    for (const Case& c : cases) {
        const TParsedNumber n = ParseNumber(c.text, Settings());
        EXPECT_EQ(n.Ok, c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(Approximately(n.Value), c.value) << c.text;
        EXPECT_EQ(n.Decimals, c.decimals) << c.text;
    }
}

TEST(ParseNumber, BothSymbolsInBothSetsGroupingSometimes)
{
    const Case cases[] = {
        {"1.234,56", true, 1234.56, 2},
        {"1.234", true, 1234, 0},
        {"1.2345", true, 1.2345, 4},
        {"12.34", true, 12.34, 2},
        {"1,234.5", true, 1234.5, 1},
        {"1.234.567", true, 1234567, 0},
        {"1.234,567.8", false, 0, 0},
        {",50", true, 0.5, 2},
        {"3.00-", true, -3, 2},
        {"-2.30", true, -2.3, 2},
        {"10.", true, 10, 0},
        {"1.23.456", false, 0, 0},
        {"0,07", true, 0.07, 2},
        {"", false, 0, 0},
        {"-", false, 0, 0},
        {".", false, 0, 0},
        {",", false, 0, 0},
        {"12a", false, 0, 0},
        {"1234.567", true, 1234.567, 3},
        // The price form: a whole amount, not a negative one.
        {"10,-", true, 10, 0},
        {"1.000,-", true, 1000, 0},
        {"10.-", true, 10, 0},
        {",-", false, 0, 0},
    };
    ExpectParsed(cases);
}

TEST(ParseNumber, MalformedGroupsAreNoNumbers)
{
    // A thousands group of other than three digits, or digits after a part already read
    // as decimals, make the text no number (they were read as 1234.56, 1.8345 and
    // 1234.5678).
    const Case cases[] = {
        {"1.234.56", false, 0, 0},
        {"1.2345,6", false, 0, 0},
        {"1.234.5678", false, 0, 0},
        {"1.234.5", false, 0, 0},
        {"1,2345.6", false, 0, 0},
        {"12.345.67,8", false, 0, 0},
        // Still numbers: one separator reread as the decimal point, a closing symbol,
        // different symbols for grouping and decimals.
        {"1.2345", true, 1.2345, 4},
        {"1.2345,", true, 1.2345, 4},
        {"1.234.", true, 1234, 0},
        {"1.234.567,5", true, 1234567.5, 1},
        {"1,234.5", true, 1234.5, 1},
        {"1.234,56", true, 1234.56, 2},
    };
    ExpectParsed(cases);
}

TEST(ParseNumber, GroupingChoicesAndSets)
{
    const TNumberSettings always = Settings(TThousandsGrouping::Always);
    EXPECT_FALSE(ParseNumber("1000", always).Ok);
    EXPECT_EQ(Approximately(ParseNumber("1.000", always).Value), 1000);
    EXPECT_EQ(Approximately(ParseNumber("999", always).Value), 999);

    const TParsedNumber never = ParseNumber("1.000", Settings(TThousandsGrouping::Never));
    ASSERT_TRUE(never.Ok);
    EXPECT_EQ(Approximately(never.Value), 1);
    EXPECT_EQ(never.Decimals, 3);
    // The full stop only a thousands symbol, grouping never: no number.
    EXPECT_FALSE(ParseNumber("1.000", Settings(TThousandsGrouping::Never, ",", ".")).Ok);
    // A last group of other than three digits with a separator that is no decimal symbol.
    EXPECT_FALSE(ParseNumber("1.2345", Settings(TThousandsGrouping::Sometimes, ",", ".")).Ok);
    // Without negatives a minus sign stays and makes the text no number.
    EXPECT_FALSE(ParseNumber("3.00-", Settings(TThousandsGrouping::Sometimes, ". , ", ". , ", false)).Ok);
    EXPECT_FALSE(ParseNumber("10,-", Settings(TThousandsGrouping::Sometimes, ". , ", ". , ", false)).Ok);
}

TEST(ParseNumber, ValuesAreTheNearestDoubles)
{
    // Each written price reads as the same double the compiler makes of it.
    const std::pair<const char*, double> cases[] = {
        {"0,07", 0.07}, {"1.234,56", 1234.56},           {"19,99", 19.99}, {"0,1", 0.1}, {"1.234,675", 1234.675},
        {"2,67", 2.67}, {"123.456.789,01", 123456789.01}};
    for (const auto& [text, value] : cases) EXPECT_EQ(Approximately(ParseNumber(text, Settings()).Value), value) << text;
}

TEST(ParseNumber, ValuesAreExactlyTheDigitsAndScaleAsWritten)
{
    const struct {
        const char* text;
        const char* digits;
        int scale;
        bool negative;
    } cases[] = {
        {"45,00", "4500", 2, false},         {"1.234,675", "1234675", 3, false},
        {"-0,07", "7", 2, true},             {"12,5", "125", 1, false},
        {"123.456.789.012.345.678,91", "12345678901234567891", 2, false},
        {"10,-", "10", 0, false},
    };
    for (const auto& c : cases) {
        const TParsedNumber n = ParseNumber(c.text, Settings());
        ASSERT_TRUE(n.Ok) << c.text;
        EXPECT_EQ(n.Value.Digits(), c.digits) << c.text;
        EXPECT_EQ(n.Value.Scale(), c.scale) << c.text;
        EXPECT_EQ(n.Value.IsNegative(), c.negative) << c.text;
    }
}

// Regression: "0,125 €" was read as 125 and "-0,875" as -875, the comma taken for a
// thousands separator after the group "0".
TEST(ParseNumber, AFirstGroupZeroTakesNoThousandsSeparator)
{
    for (const char* text : {"0,125", "0.125"}) {
        const TParsedNumber n = ParseNumber(text, Settings());
        ASSERT_TRUE(n.Ok) << text;
        EXPECT_EQ(n.Value, D("0.125")) << text;
        EXPECT_EQ(n.Decimals, 3) << text;
    }
    EXPECT_EQ(ParseNumber("-0,875", Settings()).Value, D("-0.875"));
    EXPECT_EQ(ParseNumber("0.125,5", Settings()).Ok, false);
    EXPECT_EQ(ParseNumber("1.125", Settings()).Value, D("1125"));
}

// Regression (found by fuzzing): digits beyond the range of a double gave an infinite or
// NaN value. Such digits are now read exactly.
TEST(ParseNumber, DigitsBeyondTheRangeOfADoubleAreReadExactly)
{
    const std::string many(400, '4');
    for (const std::string& text : {many, many + "," + many, "1," + many, many + ",5", "-" + many}) {
        const TParsedNumber parsed = ParseNumber(text, Settings());
        ASSERT_TRUE(parsed.Ok) << text.size() << " characters";
        std::string digits;
        for (char c : text)
            if (c >= '0' && c <= '9') digits += c;
        EXPECT_EQ(parsed.Value.Digits(), digits.substr(digits.find_first_not_of('0')));
    }
    const TParsedNumber near = ParseNumber("0," + std::string(300, '0') + "1", Settings());
    ASSERT_TRUE(near.Ok);
    EXPECT_EQ(near.Value.LeadingPosition(), -301);
}

}  // namespace
}  // namespace tarvolino
