/*
 * Checks how amounts are rounded and written, both for doubles passed with separate settings and
 * for exact values passed with an AmountFormat, and checks the Power helper. Most tests give a
 * table of Case rows to ExpectAll, which formats each row through Format. An amount is first
 * rounded to the unit its strategy selects and then written with the requested decimals, which may
 * round once more. A double counts as the decimal number it reads back as. The last RoundAndFormat
 * tests replace tables by a sweep over extreme inputs and by random amounts.
 */
#include "money/rounding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "money/currency.h"
#include "money/decimal_text.h"
#include "money/regional_number.h"

namespace tarvolino {
namespace {

// The defaults describe a plain amount: two decimals, a step of 0.01, commercial rounding, point
// and comma. A row names only what differs, and designated initialisers must follow the order of
// the fields, so moving a field breaks rows that use it.
struct Case {
    double value;
    int decimals = 2;
    // Selects which of the units below counts: 0 the coin, 1 the transfer unit, 2 the step, 3 the
    // significant digits. The rows with 7 and 255 expect the transfer unit as well.
    std::uint8_t strategy = rounding_strategy::MultipleOfStep;
    // A step of 0 stands for one unit of the last decimal, so with -2 decimals it means hundreds.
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

// The only place that maps the fields to the long argument list. Step, coin and transfer are
// neighbouring doubles, so the compiler would not notice a swap.
std::string Format(const Case& c)
{
    return RoundAndFormat(c.group, c.thousand, c.decimal, c.value, c.decimals, c.minusFirst, c.strategy, c.step, c.coin,
                          c.transfer, c.direction, c.significant);
}

void ExpectAll(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        // The casts to int matter: a std::uint8_t would be streamed as a character.
        SCOPED_TRACE(testing::Message() << "value " << c.value << ", decimals " << c.decimals << ", strategy "
                                        << int(c.strategy) << ", direction " << int(c.direction));
        EXPECT_EQ(Format(c), c.expected);
    }
}

constexpr auto kUp = rounding_direction::Up;
constexpr auto kDown = rounding_direction::Down;
constexpr double kItlCoin = 50;        // the smallest lira coin
constexpr double kPteTransfer = 0.1;  // the smallest escudo transfer

TEST(RoundAndFormat, StrategiesAndDirections)
{
    // 1950.4 is 39.008 coins of 50: commercially 39 of them, 1950, and upwards 40, 2000. With a
    // step of 0.05, 7.324 is 146.48 steps and becomes 146, or 7.30. The row with strategy 255 has
    // a step of 1, which would give 12,00, so its 12,30 shows that the transfer unit was used.
    ExpectAll({
        {.value = 51.129188, .expected = "51,13"},
        {.value = 51.129188, .direction = kDown, .expected = "51,12"},
        {.value = 51.129188, .direction = kUp, .expected = "51,13"},
        {.value = 51.12, .direction = kUp, .expected = "51,12"},
        {.value = 51.121, .direction = kUp, .expected = "51,13"},
        {.value = 1950.4, .decimals = 0, .strategy = 0, .coin = kItlCoin, .group = false, .expected = "1950"},
        {.value = 1950.4,
         .decimals = 0,
         .strategy = 0,
         .coin = kItlCoin,
         .direction = kUp,
         .group = false,
         .expected = "2000"},
        {.value = 12.34, .strategy = 1, .transfer = kPteTransfer, .expected = "12,30"},
        {.value = 12.34, .strategy = 7, .transfer = kPteTransfer, .expected = "12,30"},
        {.value = 12.34, .strategy = 255, .step = 1, .transfer = kPteTransfer, .expected = "12,30"},
        {.value = 7.324, .step = 0.05, .expected = "7,30"},
        {.value = 7.38, .step = 0.05, .expected = "7,40"},
        {.value = 2.675, .expected = "2,68"},  // the number written, not the double below it
        {.value = 0.5, .decimals = 0, .step = 0, .expected = "1"},
        {.value = 0.4999, .decimals = 0, .step = 0, .expected = "0"},
        {.value = 51.129188, .direction = 9, .expected = "51,13"},  // unknown: commercial
    });
}

TEST(RoundAndFormat, SignificantDigits)
{
    const auto s3 = rounding_strategy::SignificantDigits;
    // 12345.678 keeps three digits as 12300. Rounding may carry into a new digit: 999.7 with two
    // digits becomes 1000. Downwards means towards zero, so -98765.4 ends at -98000. Zero has no
    // leading digit to count from and stays zero.
    ExpectAll({
        {.value = 0.0123456, .strategy = s3, .significant = 3, .expected = "0,01"},
        {.value = 0.0123456, .decimals = 6, .strategy = s3, .significant = 3, .expected = "0,012000"},
        {.value = 12345.678, .strategy = s3, .significant = 3, .expected = "12.300,00"},
        {.value = 1.23456, .strategy = s3, .significant = 3, .expected = "1,23"},
        {.value = 0, .strategy = s3, .significant = 3, .expected = "0,00"},
        {.value = 1000, .decimals = 0, .strategy = s3, .significant = 1, .expected = "1.000"},
        {.value = 999.7, .decimals = 0, .strategy = s3, .significant = 2, .expected = "1.000"},
        {.value = -98765.4, .decimals = 0, .strategy = s3, .direction = kDown, .significant = 2, .expected = "-98.000"},
    });
}

// Regression: halves were judged on binary values (0.125 / 0.01 lies below 12.5 in
// binary, the double 2.675 below 2.675), so halves went down. A value known only as a
// double is the number it was written as.
TEST(RoundAndFormat, CommercialTakesTheHalvesOfTheWrittenNumberAwayFromZero)
{
    const double coin50 = kItlCoin;
    // 0.125 is 12.5 steps of 0.01 and goes to 13, while the next double below it reads back as
    // slightly less and goes to 12. Negative halves move away from zero as well. The half may lie
    // in large units too: 5e20 is half a step of 1e21, and 1250 with -2 decimals is 12.5 hundreds,
    // written as 1.300.
    ExpectAll({
        {.value = 0.125, .expected = "0,13"},
        {.value = -0.125, .expected = "-0,13"},
        {.value = 51.125, .expected = "51,13"},
        {.value = 10.25, .step = 0.1, .expected = "10,30"},
        {.value = -10.25, .step = 0.1, .minusFirst = false, .expected = "10,30-"},
        {.value = 0.375, .step = 0.25, .expected = "0,50"},
        {.value = 1.5, .decimals = 0, .step = 0, .expected = "2"},
        {.value = 2.5, .decimals = 0, .step = 0, .expected = "3"},
        {.value = 75, .decimals = 0, .strategy = 0, .coin = coin50, .expected = "100"},
        {.value = 25, .decimals = 0, .strategy = 0, .coin = coin50, .expected = "50"},
        {.value = 5e20, .decimals = 0, .step = 1e21, .expected = "1.000.000.000.000.000.000.000"},
        {.value = 1250, .decimals = -2, .step = 0, .expected = "1.300"},
        {.value = 2.675, .expected = "2,68"},
        {.value = -2.675, .expected = "-2,68"},
        {.value = 1.005, .expected = "1,01"},
        {.value = std::nextafter(0.125, 0.0), .expected = "0,12"},
        {.value = std::nextafter(0.125, 1.0), .expected = "0,13"},
        {.value = 0.0, .expected = "0,00"},
        {.value = 0.004999, .expected = "0,00"},
        {.value = 0.005, .expected = "0,01"},
    });
}


// Regression: the text rounded the exact binary value, so 0.15 (0.1499... in binary)
// showed "0,1".
TEST(RoundAndFormat, TextRoundsTheWrittenNumberHalfAway)
{
    // A transfer unit that is no number switches off the first rounding, so these rows test the
    // text alone.
    const double none = std::numeric_limits<double>::quiet_NaN();
    // In the row without this unit, 0.15 lies on the step of 0.01 and stays, and only the text
    // with one decimal makes it 0,2. The sum 0.1 + 0.2 reads as 0.30000000000000004, whose last
    // digit falls away at sixteen decimals.
    ExpectAll({
        {.value = 0.15, .decimals = 1, .strategy = 1, .transfer = none, .expected = "0,2"},
        {.value = 1.45, .decimals = 1, .strategy = 1, .transfer = none, .expected = "1,5"},
        {.value = -1.45, .decimals = 1, .strategy = 1, .transfer = none, .expected = "-1,5"},
        {.value = 2.675, .decimals = 2, .strategy = 1, .transfer = none, .expected = "2,68"},
        {.value = 0.15, .decimals = 1, .expected = "0,2"},  // rounded to 0.15 first
        {.value = 1000000000000005.0, .decimals = 0, .step = 0, .group = false, .expected = "1000000000000005"},
        {.value = 0.1 + 0.2, .decimals = 16, .strategy = 1, .transfer = none, .expected = "0,3000000000000000"},
    });
}

// Regression: amounts that lie on the unit in decimal but not in binary (0.70 / 0.01 is
// 69.999...) lost or gained a whole unit when rounding down or up.
TEST(RoundAndFormat, UpAndDownKeepAmountsThatLieOnTheUnit)
{
    // 0.29 is exactly 29 steps, so up and down both leave it alone. There is no tolerance around
    // the unit, though: 0.7000001 goes up to 0.71 and 0.6999999 goes down to 0.69.
    ExpectAll({
        {.value = 0.7, .direction = kDown, .expected = "0,70"},
        {.value = 0.7, .step = 0.1, .direction = kDown, .expected = "0,70"},
        {.value = 0.29, .direction = kDown, .expected = "0,29"},
        {.value = 0.29, .direction = kUp, .expected = "0,29"},
        {.value = -0.29, .direction = kDown, .expected = "-0,29"},
        {.value = 0.57, .direction = kDown, .expected = "0,57"},
        // A sum made in binary is the number its double reads back as: 0.30000000000000004.
        {.value = 0.1 + 0.2, .direction = kUp, .expected = "0,31"},
        {.value = 1.15, .step = 0.05, .direction = kDown, .expected = "1,15"},
        {.value = -0.7, .direction = kDown, .expected = "-0,70"},
        {.value = 4.35, .direction = kUp, .expected = "4,35"},
        {.value = 0.7000001, .direction = kUp, .expected = "0,71"},
        {.value = 0.6999999, .direction = kDown, .expected = "0,69"},
    });
}

// Exact conversions rounded exactly: large amounts keep their real fractions, and the
// halves of round amounts go up whatever a double would make of them.
TEST(RoundAndFormat, ExactConversionsRoundOnTheirExactValue)
{
    // Dereferences the conversion unchecked, so it is only for currencies that have a fixed rate.
    const auto convert = [](const char* amount, TCurrencyId from, TCurrencyId to) {
        return ConvertThroughEuro(D(amount), from, to)->Result;
    };
    // The fields left out keep their defaults, and the expected texts depend on those, such as the
    // point between groups and the minus in front.
    AmountFormat itl{.UseThousandSymbol = true,
                     .Decimals = 0,
                     .Strategy = rounding_strategy::SmallestTransferUnit,
                     .TransferUnit = ExactSmallestTransferUnit(currency::ITL)};
    // 5164571.85 x 1936.27 is 10,000,005,535.9995. Downwards the fraction must go, however close
    // it is to the next lira.
    itl.Direction = kDown;
    EXPECT_EQ(RoundAndFormat(itl, convert("5164571.85", currency::EUR, currency::ITL)), "10.000.005.535");
    // 5164573.78 x 1936.27 is 10,000,009,273.0006, and even so small a remainder raises the amount
    // to 9,274 at the end. The negative amount grows in size the same way, away from zero.
    itl.Direction = kUp;
    EXPECT_EQ(RoundAndFormat(itl, convert("5164573.78", currency::EUR, currency::ITL)), "10.000.009.274");
    EXPECT_EQ(RoundAndFormat(itl, convert("-5164573.78", currency::EUR, currency::ITL)), "-10.000.009.274");
    // An amount that is a multiple of the unit stays, up or down.
    EXPECT_EQ(RoundAndFormat(itl, convert("1936", currency::ITL, currency::ITL)), "1.936");

    const AmountFormat cents{.UseThousandSymbol = true,
                             .Strategy = rounding_strategy::SmallestTransferUnit,
                             .TransferUnit = D("0.01")};
    // 500 x 1.95583 is 977.915, exactly half a cent above 977.91, so it goes up.
    EXPECT_EQ(RoundAndFormat(cents, convert("500.00", currency::EUR, currency::DEM)), "977,92");
    EXPECT_EQ(RoundAndFormat(cents, D("2.675")), "2,68");
    EXPECT_EQ(RoundAndFormat(cents, D("-2.675")), "-2,68");
    // Every integer digit is shown: no fifteen-digit limit on an exact amount.
    EXPECT_EQ(RoundAndFormat(cents, D("123456789012345678.915")), "123.456.789.012.345.678,92");
    AmountFormat pte = cents;
    pte.TransferUnit = ExactSmallestTransferUnit(currency::PTE);
    // 75 x 200.482 is 15036.15, half of the 0.1 transfer unit, and rounds to 15036.2. The text
    // still shows two decimals.
    EXPECT_EQ(RoundAndFormat(pte, convert("75.00", currency::EUR, currency::PTE)), "15.036,20");
}

TEST(RoundAndFormat, MinusSignAndZero)
{
    // Up and down act on the size of the amount: -3.456 goes down to -3.45, and -3.451 goes up to
    // -3.46. The minus follows the input and not the rounded result, so -0.001 is written as
    // -0,00, whereas -0.0 is not below zero and gets no sign.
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
    // A thousand symbol of '\0' turns grouping off even though it is requested. Groups are formed
    // after rounding: 999.999 has three integer digits but is written as 1.000,00. No separator
    // stands before the first digit, as 123.456,70 shows.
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

TEST(RoundAndFormat, TextShowsEveryDigitOfTheRoundedAmount)
{
    // A transfer unit that is no number leaves the value unrounded: only the text rounds.
    const double none = std::numeric_limits<double>::quiet_NaN();
    // Digits beyond those needed to read the double back are zeros: 123456789012345678.0 is
    // written as 123456789012345680,0, and the sum of 0.1 and 0.2 ends in 4000 at twenty decimals.
    // At ten decimals 5e-11 is half of the last place and goes up, while 4e-11 disappears.
    ExpectAll({
        {.value = 0.125, .strategy = 1, .transfer = none, .expected = "0,13"},
        {.value = 0.375, .strategy = 1, .transfer = none, .expected = "0,38"},
        {.value = 2.5, .decimals = 0, .strategy = 1, .transfer = none, .expected = "3"},
        {.value = 0.0625, .decimals = 3, .strategy = 1, .transfer = none, .expected = "0,063"},
        {.value = -0.125, .strategy = 1, .transfer = none, .expected = "-0,13"},
        {.value = 123456789012.3456, .decimals = 4, .step = 1e-4, .expected = "123.456.789.012,3456"},
        {.value = 0.1 + 0.2, .decimals = 20, .step = 1e-20, .group = false, .expected = "0,30000000000000004000"},
        {.value = 1e15, .expected = "1.000.000.000.000.000,00"},
        {.value = 1e20, .expected = "100.000.000.000.000.000.000,00"},
        {.value = 999999999999999.9, .decimals = 0, .step = 0, .expected = "1.000.000.000.000.000"},
        {.value = 123456789012345678.0, .decimals = 1, .step = 0, .group = false, .expected = "123456789012345680,0"},
        {.value = 1e-7, .decimals = 10, .strategy = 1, .transfer = none, .expected = "0,0000001000"},
        {.value = 5e-11, .decimals = 10, .strategy = 1, .transfer = none, .expected = "0,0000000001"},
        {.value = 4e-11, .decimals = 10, .strategy = 1, .transfer = none, .expected = "0,0000000000"},
    });
}

TEST(RoundAndFormat, NegativeDecimalsRoundToTensAndHundreds)
{
    // Negative decimals round to tens or hundreds and show no decimal symbol. At -2 the amount 40
    // is less than half a hundred and becomes 0, while 60 becomes 100. With -1000 the place is far
    // beyond the amount, so nothing is left. Where the strategy keeps a finer unit, as with
    // 12345.678 and six significant digits, the text does this rounding.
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
    // Infinity takes the minus in the requested place like a number, but gets neither groups nor
    // decimals. NAN carries no sign.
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
    // Holds values that are not finite, both ends of the double range, both zeros and a few
    // ordinary amounts.
    const double values[] = {nan,     inf,   -inf,
                             max,     -max,  1e308,
                             tiny,    -tiny, std::numeric_limits<double>::min(),
                             -0.0,    0.0,   1e15,
                             -1e-300, 0.5,   9.999999999999999e22,
                             123.456};
    const double units[] = {0, -1, 1e-300, tiny, nan, inf, -inf, 1e308, max, 0.01, 3};
    const int decimalsList[] = {std::numeric_limits<int>::min(), -1000, -6, 0, 2, 19, 255, 1000,
                                std::numeric_limits<int>::max()};
    const std::int32_t significantList[] = {std::numeric_limits<std::int32_t>::min(), -5, 0, 1, 6, 400,
                                            std::numeric_limits<std::int32_t>::max()};
    const std::uint8_t strategies[] = {0, 1, 2, 3, 7, 255};
    const std::uint8_t directions[] = {0, 1, 2, 200};
    // The loops run through 266,112 combinations, so failures are counted and only the first ten
    // are described.
    int failures = 0;
    for (double value : values)
        for (double unit : units)
            for (int decimals : decimalsList)
                for (std::int32_t significant : significantList)
                    for (std::uint8_t strategy : strategies)
                        for (std::uint8_t direction : directions) {
                            // The same unit serves as step, coin and transfer unit, so whichever
                            // one the strategy selects is the hostile one. The minus goes last,
                            // which leaves the front of the text free for the checks below.
                            const std::string text = RoundAndFormat(true, '~', '?', value, decimals, false, strategy,
                                                                    unit, unit, unit, direction, significant);
                            // Negative decimals show none, and more than 255 are cut to 255.
                            const int shown = std::clamp(decimals, 0, 255);
                            // False for -0.0 and for NaN, so a minus in those texts is not
                            // stripped and fails the checks below.
                            const bool negative = value < 0;
                            std::string body = text;
                            if (negative && !body.empty() && body.back() == '-') body.pop_back();
                            // The largest double has 309 integer digits. With 102 separators, the
                            // decimal symbol, 255 decimals and a minus that makes 668 characters,
                            // which the limit of 700 covers.
                            bool ok = !text.empty() && text.size() <= 700;
                            if (std::isnan(value)) {
                                ok = ok && text == "NAN";
                            } else if (std::isinf(value)) {
                                ok = ok && body == "INF";
                            } else {
                                const std::size_t point = body.find('?');
                                // Exactly the shown decimals must follow the symbol: "12?34" has
                                // five characters and the symbol at 5 - 2 - 1 = 2. Without
                                // decimals the symbol must be missing too.
                                ok = ok && (shown == 0 ? point == std::string::npos : point == body.size() - shown - 1);
                                ok = ok && body.find_first_not_of("0123456789~?") == std::string::npos;
                                // A digit has to come first: neither a group separator nor the
                                // decimal symbol may open the text.
                                ok = ok && body.front() != '~' && body.front() != '?';
                            }
                            // The counter goes up only on a failure, because && stops before it
                            // otherwise.
                            if (!ok && ++failures <= 10) {
                                ADD_FAILURE() << "value " << value << " unit " << unit << " decimals " << decimals
                                              << " significant " << significant << " strategy " << int(strategy)
                                              << " direction " << int(direction) << ": \"" << text << "\"";
                            }
                        }
    EXPECT_EQ(failures, 0);
}

// What is written with a step of one unit of the last decimal reads back as the rounded
// amount: within half a unit of the input, and formatting it again gives the same text.
TEST(RoundAndFormat, WrittenAmountsReadBack)
{
    // The fixed seed gives the same amounts on each run with the same standard library, so a
    // failure can be repeated.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> magnitude(-6, 7);
    int failures = 0;
    for (int i = 0; i < 20000; ++i) {
        // At most fourteen digits, all of which the text shows.
        const int decimals = static_cast<int>(random() % 7);
        // The exponent is shifted by the decimals so that an amount is about 1 to 1e13 units of
        // its last place. With two decimals that means 0.01 to 1e11. Signs alternate from one
        // round to the next.
        const double value = (i % 2 ? -1 : 1) * std::pow(10.0, magnitude(random) + 6 - decimals);
        const double unit = Power(10, -decimals);
        // Grouping is off because ParseFloatDef refuses thousand separators. The zeros behind
        // strategy 2 leave the step at one unit of the last decimal and the direction commercial.
        const std::string text = RoundAndFormat(false, '.', ',', value, decimals, true, 2, 0, 0, 0, 0, 6);
        // With NaN as the default an unreadable text cannot pass, since comparisons with NaN are
        // false.
        const double read = ParseFloatDef(text, std::numeric_limits<double>::quiet_NaN(), ',');
        // A text like "-0,00" would read as zero and be written again without its minus, which is
        // why the check below also accepts the text less its first character.
        const std::string again = RoundAndFormat(false, '.', ',', read, decimals, true, 2, 0, 0, 0, 0, 6);
        // The text must begin with a minus exactly when the value is below zero.
        const bool sameSign = text.front() == '-' ? value < 0 : value >= 0;
        // The value is the number it reads back as: a half of it is a half, give or take
        // the double's own error.
        const bool ok = std::fabs(read - value) <= unit / 2 * (1 + 1e-9) + std::fabs(value) * 4e-16 &&
                        (again == text || (read == 0 && again == text.substr(1))) && sameSign;
        if (!ok && ++failures <= 10) {
            ADD_FAILURE() << value << " with " << decimals << " decimals: \"" << text << "\" reads " << read
                          << ", written again \"" << again << "\"";
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(Power, IsExactForPowersOfTenAndFollowsTheFormulaOtherwise)
{
    // Compares for equality, so the result must be the very double that the literal 0.01 gives and
    // not a neighbour.
    EXPECT_EQ(Power(10, -2), 0.01);
    EXPECT_EQ(Power(10, 2), 100);
    EXPECT_EQ(Power(10, -19), 1e-19);
    EXPECT_EQ(Power(10, 0), 1);
    // EXPECT_DOUBLE_EQ allows a few units in the last place, as an exact result is not demanded
    // for these arguments.
    EXPECT_DOUBLE_EQ(Power(2, 0.5), std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(Power(10, 30), 1e30);
    // Leaving the range of a double gives infinity at the top and 0 at the bottom.
    EXPECT_EQ(Power(10, 400), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Power(10, -400), 0);
    // A base of zero or below gives NaN, where std::pow would return 0 and 100, so the two
    // functions cannot be exchanged.
    EXPECT_TRUE(std::isnan(Power(0, 2)));
    EXPECT_TRUE(std::isnan(Power(-10, 2)));
}

}  // namespace
}  // namespace tarvolino
