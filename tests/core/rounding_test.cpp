#include "core/rounding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/currency.h"
#include "core/regional_number.h"

namespace tarvolino {
namespace {

struct Case {
    double value;
    int decimals = 2;
    std::uint8_t strategy = rounding_strategy::MultipleOfStep;
    double step = 0.01;
    double coin = 0.01;
    double transfer = 0.01;
    std::uint8_t direction = rounding_direction::Commercial;
    std::int32_t significant = 6;
    bool minusFirst = true;
    bool group = true;
    char thousand = '.';
    char decimal = ',';
    const char* expected = "";
};

std::string Format(const Case& c)
{
    return RoundAndFormat(c.group, c.thousand, c.decimal, c.value, c.decimals, c.minusFirst,
                          c.strategy, c.step, c.coin, c.transfer, c.direction, c.significant);
}

void ExpectAll(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value << ", decimals " << c.decimals
                                        << ", strategy " << int(c.strategy) << ", direction "
                                        << int(c.direction));
        EXPECT_EQ(Format(c), c.expected);
    }
}

constexpr auto kUp = rounding_direction::Up;
constexpr auto kDown = rounding_direction::Down;
const double kItlCoin = SmallestCoin(currency::ITL);
const double kPteTransfer = SmallestTransferUnit(currency::PTE);

TEST(RoundAndFormat, StrategiesAndDirections)
{
    ExpectAll({
        {.value = 51.129188, .expected = "51,13"},
        {.value = 51.129188, .direction = kDown, .expected = "51,12"},
        {.value = 51.129188, .direction = kUp, .expected = "51,13"},
        {.value = 51.12, .direction = kUp, .expected = "51,12"},
        {.value = 51.121, .direction = kUp, .expected = "51,13"},
        {.value = 1950.4, .decimals = 0, .strategy = 0, .coin = kItlCoin, .group = false,
         .expected = "1950"},
        {.value = 1950.4, .decimals = 0, .strategy = 0, .coin = kItlCoin, .direction = kUp,
         .group = false, .expected = "2000"},
        {.value = 12.34, .strategy = 1, .transfer = kPteTransfer, .expected = "12,30"},
        {.value = 12.34, .strategy = 7, .transfer = kPteTransfer, .expected = "12,30"},
        {.value = 12.34, .strategy = 255, .step = 1, .transfer = kPteTransfer, .expected = "12,30"},
        {.value = 7.324, .step = 0.05, .expected = "7,30"},
        {.value = 7.38, .step = 0.05, .expected = "7,40"},
        {.value = 2.675, .expected = "2,67"},  // the double lies below 2.675
        {.value = 0.5, .decimals = 0, .step = 0, .expected = "1"},
        {.value = 0.4999, .decimals = 0, .step = 0, .expected = "0"},
        {.value = 51.129188, .direction = 9, .expected = "51,13"},  // unknown: commercial
    });
}

TEST(RoundAndFormat, SignificantDigits)
{
    const auto s3 = rounding_strategy::SignificantDigits;
    ExpectAll({
        {.value = 0.0123456, .strategy = s3, .significant = 3, .expected = "0,01"},
        {.value = 0.0123456, .decimals = 6, .strategy = s3, .significant = 3, .expected = "0,012000"},
        {.value = 12345.678, .strategy = s3, .significant = 3, .expected = "12.300,00"},
        {.value = 1.23456, .strategy = s3, .significant = 3, .expected = "1,23"},
        {.value = 0, .strategy = s3, .significant = 3, .expected = "0,00"},
        {.value = 1000, .decimals = 0, .strategy = s3, .significant = 1, .expected = "1.000"},
        {.value = 999.7, .decimals = 0, .strategy = s3, .significant = 2, .expected = "1.000"},
        {.value = -98765.4, .decimals = 0, .strategy = s3, .direction = kDown, .significant = 2,
         .expected = "-98.000"},
    });
}

// Regression: amounts that lie on the unit in decimal but not in binary (0.70 / 0.01 is
// 69.999...) lost or gained a whole unit when rounding down or up.
TEST(RoundAndFormat, UpAndDownKeepAmountsThatLieOnTheUnit)
{
    ExpectAll({
        {.value = 0.7, .direction = kDown, .expected = "0,70"},
        {.value = 0.7, .step = 0.1, .direction = kDown, .expected = "0,70"},
        {.value = 0.1 + 0.2, .direction = kUp, .expected = "0,30"},
        {.value = 1.15, .step = 0.05, .direction = kDown, .expected = "1,15"},
        {.value = -0.7, .direction = kDown, .expected = "-0,70"},
        {.value = 4.35, .direction = kUp, .expected = "4,35"},
        {.value = 0.7000001, .direction = kUp, .expected = "0,71"},
        {.value = 0.6999999, .direction = kDown, .expected = "0,69"},
    });
}

TEST(RoundAndFormat, MinusSignAndZero)
{
    ExpectAll({
        {.value = -3.456, .step = 0, .expected = "-3,46"},
        {.value = -3.456, .step = 0, .minusFirst = false, .expected = "3,46-"},
        {.value = -3.456, .step = 0, .direction = kDown, .expected = "-3,45"},
        {.value = -3.451, .step = 0, .direction = kUp, .expected = "-3,46"},
        {.value = -0.001, .expected = "-0,00"},
        {.value = -0.001, .minusFirst = false, .expected = "0,00-"},
        {.value = -0.0, .expected = "0,00"},
        {.value = -1234567.891, .minusFirst = false, .expected = "1.234.567,89-"},
    });
}

TEST(RoundAndFormat, GroupingAndSymbols)
{
    ExpectAll({
        {.value = 1234567.891, .expected = "1.234.567,89"},
        {.value = 1234567.891, .group = false, .expected = "1234567,89"},
        {.value = 1234567.891, .thousand = '~', .decimal = '?', .expected = "1~234~567?89"},
        {.value = 1234567.891, .thousand = '\0', .expected = "1234567,89"},
        {.value = 123456.7, .expected = "123.456,70"},
        {.value = 12345.6, .expected = "12.345,60"},
        {.value = 999.999, .expected = "1.000,00"},
        {.value = 0.5, .expected = "0,50"},
    });
}

TEST(RoundAndFormat, TextShowsFifteenSignificantDigitsRoundedHalfAway)
{
    // A transfer unit that is no number leaves the value unrounded: only the text rounds.
    const double none = std::numeric_limits<double>::quiet_NaN();
    ExpectAll({
        {.value = 0.125, .strategy = 1, .transfer = none, .expected = "0,13"},
        {.value = 0.375, .strategy = 1, .transfer = none, .expected = "0,38"},
        {.value = 2.5, .decimals = 0, .strategy = 1, .transfer = none, .expected = "3"},
        {.value = 0.0625, .decimals = 3, .strategy = 1, .transfer = none, .expected = "0,063"},
        {.value = -0.125, .strategy = 1, .transfer = none, .expected = "-0,13"},
        {.value = 123456789012.3456, .decimals = 4, .step = 1e-4,
         .expected = "123.456.789.012,3460"},
        {.value = 0.1 + 0.2, .decimals = 20, .step = 1e-20, .group = false,
         .expected = "0,30000000000000000000"},
        {.value = 1e15, .expected = "1.000.000.000.000.000,00"},
        {.value = 1e20, .expected = "100.000.000.000.000.000.000,00"},
        {.value = 999999999999999.9, .decimals = 0, .step = 0, .expected = "1.000.000.000.000.000"},
        {.value = 123456789012345678.0, .decimals = 1, .step = 0, .group = false,
         .expected = "123456789012346000,0"},
        {.value = 1e-7, .decimals = 10, .strategy = 1, .transfer = none, .expected = "0,0000001000"},
        {.value = 5e-11, .decimals = 10, .strategy = 1, .transfer = none, .expected = "0,0000000001"},
        {.value = 4e-11, .decimals = 10, .strategy = 1, .transfer = none, .expected = "0,0000000000"},
    });
}

TEST(RoundAndFormat, NegativeDecimalsRoundToTensAndHundreds)
{
    ExpectAll({
        {.value = 1234.56, .decimals = -2, .step = 0, .expected = "1.200"},
        {.value = 1250, .decimals = -2, .step = 0, .expected = "1.300"},
        {.value = -1250, .decimals = -2, .step = 0, .expected = "-1.300"},
        {.value = 1234.56, .decimals = -1, .step = 0, .direction = kUp, .expected = "1.240"},
        {.value = 1234.56, .decimals = -2, .strategy = 1, .expected = "1.200"},  // text rounds
        {.value = 12345.678, .decimals = -2, .strategy = 3, .significant = 6, .expected = "12.300"},
        {.value = 40, .decimals = -2, .step = 0, .expected = "0"},
        {.value = 60, .decimals = -2, .step = 0, .expected = "100"},
        {.value = 1e6, .decimals = -1000, .step = 0, .expected = "0"},
    });
}

TEST(RoundAndFormat, ValuesThatAreNoNumbers)
{
    const double inf = std::numeric_limits<double>::infinity();
    ExpectAll({
        {.value = inf, .expected = "INF"},
        {.value = -inf, .expected = "-INF"},
        {.value = -inf, .minusFirst = false, .expected = "INF-"},
        {.value = std::numeric_limits<double>::quiet_NaN(), .expected = "NAN"},
    });
}

// Every combination of hostile inputs gives a bounded text of the expected shape.
TEST(RoundAndFormat, HostileInputsGiveBoundedTexts)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double max = std::numeric_limits<double>::max();
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double values[] = {nan, inf, -inf, max, -max, 1e308, tiny, -tiny,
                             std::numeric_limits<double>::min(), -0.0, 0.0, 1e15, -1e-300,
                             0.5, 9.999999999999999e22, 123.456};
    const double units[] = {0, -1, 1e-300, tiny, nan, inf, -inf, 1e308, max, 0.01, 3};
    const int decimalsList[] = {std::numeric_limits<int>::min(), -1000, -6, 0, 2, 19, 255, 1000,
                                std::numeric_limits<int>::max()};
    const std::int32_t significantList[] = {std::numeric_limits<std::int32_t>::min(), -5, 0, 1, 6,
                                            400, std::numeric_limits<std::int32_t>::max()};
    const std::uint8_t strategies[] = {0, 1, 2, 3, 7, 255};
    const std::uint8_t directions[] = {0, 1, 2, 200};
    int failures = 0;
    for (double value : values)
        for (double unit : units)
            for (int decimals : decimalsList)
                for (std::int32_t significant : significantList)
                    for (std::uint8_t strategy : strategies)
                        for (std::uint8_t direction : directions) {
                            const std::string text =
                                RoundAndFormat(true, '~', '?', value, decimals, false, strategy,
                                               unit, unit, unit, direction, significant);
                            const int shown = std::clamp(decimals, 0, 255);
                            const bool negative = value < 0;
                            std::string body = text;
                            if (negative && !body.empty() && body.back() == '-') body.pop_back();
                            bool ok = !text.empty() && text.size() <= 700;
                            if (std::isnan(value)) {
                                ok = ok && text == "NAN";
                            } else if (std::isinf(value)) {
                                ok = ok && body == "INF";
                            } else {
                                const std::size_t point = body.find('?');
                                ok = ok && (shown == 0 ? point == std::string::npos
                                                       : point == body.size() - shown - 1);
                                ok = ok && body.find_first_not_of("0123456789~?") == std::string::npos;
                                ok = ok && body.front() != '~' && body.front() != '?';
                            }
                            if (!ok && ++failures <= 10) {
                                ADD_FAILURE() << "value " << value << " unit " << unit << " decimals "
                                              << decimals << " significant " << significant
                                              << " strategy " << int(strategy) << " direction "
                                              << int(direction) << ": \"" << text << "\"";
                            }
                        }
    EXPECT_EQ(failures, 0);
}

// Slow obvious reference for the text: every exact digit of v, rounded half up (v >= 0)
// at the last shown position, zeros after it.
std::string ReferenceText(double v, int decimals)
{
    static char buffer[1500];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 1100);
    const char* point = std::find(buffer, result.ptr, '.');
    // A leading 0 takes a carry; all[i] stands for 10^(units - i).
    std::string all = "0" + std::string(buffer, static_cast<std::size_t>(point - buffer)) +
                      std::string(point + 1, static_cast<std::size_t>(result.ptr - point - 1));
    const int units = static_cast<int>(point - buffer);  // all[0] is the carry digit
    const std::size_t firstNonZero = all.find_first_not_of('0');
    const int leading = firstNonZero == std::string::npos ? 0 : units - static_cast<int>(firstNonZero);
    const int last = std::max(-decimals, leading - 14);
    const auto lastIndex = static_cast<std::size_t>(units - last);
    const bool up = all[lastIndex + 1] >= '5';
    for (std::size_t i = lastIndex + 1; i < all.size(); ++i) all[i] = '0';
    if (up) {
        std::size_t i = lastIndex;
        while (all[i] == '9') all[i--] = '0';
        ++all[i];
    }
    std::string out = all.substr(0, static_cast<std::size_t>(units + 1));
    out.erase(0, std::min(out.find_first_not_of('0'), out.size() - 1));
    if (decimals > 0) out += "." + all.substr(static_cast<std::size_t>(units + 1), decimals);
    return out;
}

TEST(RoundAndFormat, TextAgreesWithExactDigitsReference)
{
    std::mt19937_64 random(20260101);
    std::vector<double> values;
    for (int i = 0; i < 3000; ++i) {
        std::uint64_t bits = random() & 0x7FFFFFFFFFFFFFFFull;
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v) && v < 1e30) values.push_back(v);
        values.push_back(static_cast<double>(random() % 100000000) / 1000.0);
        values.push_back((static_cast<double>(random() % 100000) + 0.5) / 100.0);  // ties
    }
    for (int k = -20; k <= 22; ++k) {
        const double p = std::pow(10.0, k);
        values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300),
                                     p * 0.5, std::nextafter(p * 0.5, 0.0), p * 0.95});
    }
    // Doubles just below a power of ten whose seventeen-digit form reads as that power.
    values.insert(values.end(), {1e-14, 1e-79, 1e-176, 1e98, 1e129, 1e220});
    const double none = std::numeric_limits<double>::quiet_NaN();
    int failures = 0;
    for (double v : values) {
        for (int decimals : {0, 1, 2, 3, 4, 6, 10, 14, 19}) {
            const std::string text =
                RoundAndFormat(false, '~', '.', v, decimals, true, 1, 0, 0, none, 0, 6);
            const std::string expected = ReferenceText(v, decimals);
            if (text != expected && ++failures <= 10) {
                ADD_FAILURE() << std::hexfloat << v << std::defaultfloat << " (" << v << ") with "
                              << decimals << " decimals: \"" << text << "\", expected \"" << expected << "\"";
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

// What is written with a step of one unit of the last decimal reads back as the rounded
// amount: within half a unit of the input, and formatting it again gives the same text.
TEST(RoundAndFormat, WrittenAmountsReadBack)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> magnitude(-6, 7);
    int failures = 0;
    for (int i = 0; i < 20000; ++i) {
        // At most fourteen digits, all of which the text shows.
        const int decimals = static_cast<int>(random() % 7);
        const double value = (i % 2 ? -1 : 1) * std::pow(10.0, magnitude(random) + 6 - decimals);
        const double unit = Power(10, -decimals);
        const std::string text =
            RoundAndFormat(false, '.', ',', value, decimals, true, 2, 0, 0, 0, 0, 6);
        const double read = ParseFloatDef(text, std::numeric_limits<double>::quiet_NaN(), ',');
        const std::string again =
            RoundAndFormat(false, '.', ',', read, decimals, true, 2, 0, 0, 0, 0, 6);
        const bool sameSign = text.front() == '-' ? value < 0 : value >= 0;
        const bool ok = std::fabs(read - value) <= unit / 2 * (1 + 1e-9) &&
                        (again == text || (read == 0 && again == text.substr(1))) && sameSign;
        if (!ok && ++failures <= 10) {
            ADD_FAILURE() << value << " with " << decimals << " decimals: \"" << text
                          << "\" reads " << read << ", written again \"" << again << "\"";
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(Power, IsExactForPowersOfTenAndFollowsTheFormulaOtherwise)
{
    EXPECT_EQ(Power(10, -2), 0.01);
    EXPECT_EQ(Power(10, 2), 100);
    EXPECT_EQ(Power(10, -19), 1e-19);
    EXPECT_EQ(Power(10, 0), 1);
    EXPECT_DOUBLE_EQ(Power(2, 0.5), std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(Power(10, 30), 1e30);
    EXPECT_EQ(Power(10, 400), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Power(10, -400), 0);
    EXPECT_TRUE(std::isnan(Power(0, 2)));
    EXPECT_TRUE(std::isnan(Power(-10, 2)));
}

}  // namespace
}  // namespace tarvolino
