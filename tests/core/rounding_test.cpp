/*
 * Checks how an amount is rounded to a unit and written as text, two stages that can each change
 * the last digit. Tables of cases run through one formatting helper and compare whole texts, sign,
 * separators and decimals included. Random amounts are then compared with references that work on
 * decimal digits or 128-bit integers, so they share no floating-point rounding with the code under
 * test. Other tests feed extreme arguments, read written amounts back, and check the power
 * function that supplies decimal units.
 */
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

// One row of a table. The defaults round commercially to 0.01 and write German separators, so a
// row names only what differs. Designated initializers must follow the order of declaration, so
// moving a field breaks the rows that name it.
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

// The arguments are positional and not in the order of the fields: minusFirst comes before the
// strategy here. Many neighbours convert silently into one another, so a swapped pair would still
// compile.
std::string Format(const Case& c)
{
    return RoundAndFormat(c.group, c.thousand, c.decimal, c.value, c.decimals, c.minusFirst, c.strategy, c.step, c.coin,
                          c.transfer, c.direction, c.significant);
}

void ExpectAll(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        // The trace names the row in a failure, since all rows share one expectation. The casts to
        // int print the 8-bit values as numbers; a stream would write them as characters.
        SCOPED_TRACE(testing::Message() << "value " << c.value << ", decimals " << c.decimals << ", strategy "
                                        << int(c.strategy) << ", direction " << int(c.direction));
        EXPECT_EQ(Format(c), c.expected);
    }
}

constexpr auto kUp = rounding_direction::Up;
constexpr auto kDown = rounding_direction::Down;
// The rows below expect a coin of 50 lire: 1950.4 becomes 1950, and 2000 when rounding up.
const double kItlCoin = SmallestCoin(currency::ITL);
const double kPteTransfer = SmallestTransferUnit(currency::PTE);

// Every digit of v >= 0 in fixed notation, slow and obvious: all[i] stands for
// 10^(units - i); enough leading zeros take every carry and every coarse position.
struct FixedDigits {
    // Digits only, without the point; its place is known from units alone.
    std::string all;
    int units = 0;

    // Needs a finite v that is not negative: a minus sign would count as a digit, and infinity has
    // no point to find. 1100 decimals write every double exactly, as the smallest one ends at the
    // 1074th, so nothing is rounded here.
    explicit FixedDigits(double v)
    {
        // The longest text has 309 digits, the point and 1100 decimals, 1410 characters in all.
        // The buffer is shared by all calls, which is fine as long as the digits are copied out
        // before the next one and no two threads build at once.
        static char buffer[1500];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 1100);
        const char* point = std::find(buffer, result.ptr, '.');
        const int integerDigits = static_cast<int>(point - buffer);
        // Padding the integer part to 420 digits puts the units digit at index 419 for every
        // value. At least 111 zeros stand in front even of the largest double.
        all = std::string(static_cast<std::size_t>(420 - integerDigits), '0') +
              std::string(buffer, static_cast<std::size_t>(point - buffer)) +
              std::string(point + 1, static_cast<std::size_t>(result.ptr - point - 1));
        units = 420 - 1;
    }
    // Position 0 gives 419, the hundreds (2) give 417 and the cents (-2) give 421. Positions above
    // 419 have no index.
    std::size_t Index(int position) const { return static_cast<std::size_t>(units - position); }
    // Position of the leading digit; 0 for zero.
    int Leading() const
    {
        const std::size_t first = all.find_first_not_of('0');
        return first == std::string::npos ? 0 : units - static_cast<int>(first);
    }
    // Zeros every digit below 10^position, rounding half up.
    void RoundHalfUp(int position)
    {
        const std::size_t last = Index(position);
        // Must be read before the loop below wipes that digit. One digit is enough: the digits are
        // exact, so 5 or more there means at least half a unit, whatever follows.
        const bool up = last + 1 < all.size() && all[last + 1] >= '5';
        for (std::size_t i = last + 1; i < all.size(); ++i) all[i] = '0';
        if (up) {
            // The carry turns nines into zeros until it meets a smaller digit, as in 0999 to 1000.
            // The loop has no bound of its own; the leading zeros stop it.
            std::size_t i = last;
            while (all[i] == '9') all[i--] = '0';
            ++all[i];
        }
    }
    // Cuts and does not round, so RoundHalfUp has to run first for the same number of decimals.
    // Zero or negative decimals give the integer part without a point.
    std::string Text(int decimals) const
    {
        std::string out = all.substr(0, Index(0) + 1);
        // For an integer part of zeros only, the search finds nothing and the minimum keeps the
        // last digit, so 0.5 starts with "0" and not with the point.
        out.erase(0, std::min(out.find_first_not_of('0'), out.size() - 1));
        if (decimals > 0) out += "." + all.substr(Index(-1), static_cast<std::size_t>(decimals));
        return out;
    }
};

// The text rule: the decimal form of at most fifteen significant digits, rounded half
// up (on the magnitude) at the last shown digit.
std::string ReferenceText(double v, int decimals)
{
    // The order of the two roundings matters. The double 2.675 is 2.67499999999999982...; fifteen
    // digits make it 2.67500000000000, and two decimals then give 2.68. Rounding straight to two
    // decimals would give 2.67. With the leading digit at position 0, the fifteenth stands at -14.
    FixedDigits digits(v);
    digits.RoundHalfUp(digits.Leading() - 14);
    digits.RoundHalfUp(-decimals);
    return digits.Text(decimals);
}

// Covers the choice of unit and the fallbacks. Strategies 7 and 255 round like 1, to the transfer
// unit: 12.34 gives 12,30, where a step of 0.01 would leave 12,34 and a step of 1 would give
// 12,00. With a step of 0 the unit comes from the decimals, so 0.5 without decimals becomes 1.
TEST(RoundAndFormat, StrategiesAndDirections)
{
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
        {.value = 2.675, .expected = "2,67"},  // the double lies below 2.675
        {.value = 0.5, .decimals = 0, .step = 0, .expected = "1"},
        {.value = 0.4999, .decimals = 0, .step = 0, .expected = "0"},
        {.value = 51.129188, .direction = 9, .expected = "51,13"},  // unknown: commercial
    });
}

// Here the size of the value sets the unit: three digits of 12345.678 mean hundreds and give
// 12.300. The decimals still limit the text afterwards, so 0.0123456 is rounded to 0.012 but shown
// as 0,01 with two decimals. Rounding may add a digit (999.7 to 1.000), and zero, which has no
// leading digit, must still give 0,00.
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
        {.value = -98765.4, .decimals = 0, .strategy = s3, .direction = kDown, .significant = 2, .expected = "-98.000"},
    });
}

// Regression: halves were judged on a quotient by the binary unit (0.125 / 0.01 lies
// below 12.5 in binary), so exact halves went down.
TEST(RoundAndFormat, CommercialJudgesTheExactDoubleAgainstTheDecimalUnit)
{
    const double coin50 = kItlCoin;
    // The halves here are exact in binary, so they must go away from zero: 0.125 is 12.5 cents and
    // gives 13, 75 is one and a half coins of 50 and gives 100. Values such as 2.675 only look
    // like halves, and the side on which the double lies decides.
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
        // Doubles below the half stay below, those above go up.
        {.value = 2.675, .expected = "2,67"},
        {.value = -2.675, .expected = "-2,67"},
        {.value = 1.005, .expected = "1,00"},
        {.value = std::nextafter(0.125, 0.0), .expected = "0,12"},
        {.value = std::nextafter(0.125, 1.0), .expected = "0,13"},
        {.value = 0.0, .expected = "0,00"},
        {.value = 0.004999, .expected = "0,00"},
        {.value = 0.005, .expected = "0,01"},  // the double lies above 0.005
    });
}

// Regression: a fraction of a few units in the last place moved an amount rounded down
// or up by a whole unit (0.29 is 0.28999... in binary), while a tolerance relative to
// the amount swallowed real fractions of large amounts.
TEST(RoundAndFormat, UpAndDownCountRealFractionsOnly)
{
    const double transfer = SmallestTransferUnit(currency::ITL);
    // At 1936.27 lire to the euro this is about 10,000,005,535.9995 lire. The missing 0.0005 is
    // some 260 units in the last place of the double, a real fraction, so rounding down must drop
    // the whole .9995.
    const double itlDown = ConvertThroughEuro(5164571.85, currency::EUR, currency::ITL).Result;
    // The mirror case, about 10,000,009,273.0006 lire: the small excess is real and must carry the
    // amount up to 9,274.
    const double itlUp = ConvertThroughEuro(5164573.78, currency::EUR, currency::ITL).Result;
    ExpectAll({
        {.value = 0.29, .direction = kDown, .expected = "0,29"},
        {.value = 0.29, .direction = kUp, .expected = "0,29"},
        {.value = -0.29, .direction = kDown, .expected = "-0,29"},
        {.value = 0.57, .direction = kDown, .expected = "0,57"},
        {.value = 1.1 * 3, .direction = kUp, .expected = "3,30"},
        {.value = itlDown,
         .decimals = 0,
         .strategy = 1,
         .transfer = transfer,
         .direction = kDown,
         .expected = "10.000.005.535"},
        {.value = itlUp,
         .decimals = 0,
         .strategy = 1,
         .transfer = transfer,
         .direction = kUp,
         .expected = "10.000.009.274"},
        {.value = -itlUp,
         .decimals = 0,
         .strategy = 1,
         .transfer = transfer,
         .direction = kUp,
         .expected = "-10.000.009.274"},
        {.value = 1e15 + 0.5,
         .decimals = 0,
         .step = 0,
         .direction = kDown,
         .group = false,
         .expected = "1000000000000000"},
        {.value = 1e15 + 0.5,
         .decimals = 0,
         .step = 0,
         .direction = kUp,
         .group = false,
         .expected = "1000000000000000"},  // 1000000000000001: its sixteenth digit is not shown
        {.value = 1e15 + 2,
         .decimals = 0,
         .step = 0.5,
         .direction = kUp,
         .group = false,
         .expected = "1000000000000000"},
        {.value = 0.0, .direction = kUp, .expected = "0,00"},
        {.value = 0.0, .direction = kDown, .expected = "0,00"},
    });
}

// Regression: the text rounded the exact binary value, so 0.15 (0.1499... in binary)
// showed "0,1".
TEST(RoundAndFormat, TextRoundsTheFifteenDigitFormHalfAway)
{
    const double none = std::numeric_limits<double>::quiet_NaN();
    // 0.15 is stored as 0.1499999999999999944..., which fifteen digits turn back into
    // 0.150000000000000, so one decimal gives 0,2. The same limit rounds the sixteenth digit of
    // 1000000000000005 away to ...010 and hides the trailing 4 of 0.1 + 0.2, even though sixteen
    // decimals are asked for.
    ExpectAll({
        {.value = 0.15, .decimals = 1, .strategy = 1, .transfer = none, .expected = "0,2"},
        {.value = 1.45, .decimals = 1, .strategy = 1, .transfer = none, .expected = "1,5"},
        {.value = -1.45, .decimals = 1, .strategy = 1, .transfer = none, .expected = "-1,5"},
        {.value = 2.675, .decimals = 2, .strategy = 1, .transfer = none, .expected = "2,68"},
        {.value = 0.15, .decimals = 1, .expected = "0,2"},  // rounded to 0.15 first
        {.value = 1000000000000005.0, .decimals = 0, .step = 0, .group = false, .expected = "1000000000000010"},
        {.value = 0.1 + 0.2, .decimals = 16, .strategy = 1, .transfer = none, .expected = "0,3000000000000000"},
    });
}

// n x 10^exponent with `decimals` decimals (at least -exponent), no grouping.
std::string DecimalText(std::uint64_t n, int exponent, int decimals)
{
    // Works on the digits alone, so no double enters the expected text. For example n = 5 with
    // exponent -2 is padded to "005" and split into "0.05", and n = 12 with exponent 3 becomes
    // "12000".
    std::string digits = std::to_string(n);
    // Otherwise a zero with a positive exponent would be written as a row of zeros.
    if (n == 0) exponent = 0;
    if (exponent >= 0) {
        digits.append(static_cast<std::size_t>(exponent), '0');
        exponent = 0;
    }
    const auto fraction = static_cast<std::size_t>(-exponent);
    // Leaves at least one digit in front of the point.
    if (digits.size() <= fraction) digits.insert(0, fraction - digits.size() + 1, '0');
    std::string text = digits.substr(0, digits.size() - fraction);
    // With fewer decimals than the exponent needs, the unsigned difference would wrap to a huge
    // length; that is why callers must keep to the minimum named above.
    if (decimals > 0)
        text += "." + digits.substr(digits.size() - fraction) +
                std::string(static_cast<std::size_t>(decimals) - fraction, '0');
    return text;
}

// Commercial rounding to units of 1, 5 and 25 times a power of ten agrees with the exact
// digits of v, 2v and 4v: v / 0.05 is 2v / 0.1, whose exact digits the double 2v holds.
TEST(RoundAndFormat, CommercialAgreesWithExactDigitsReference)
{
    // The fixed seed gives the same amounts on every run, so a failure can be repeated.
    std::mt19937_64 random(99);
    std::vector<double> values;
    for (int i = 0; i < 2000; ++i) {
        values.push_back(static_cast<double>(random() % 10000000) / 1000.0);
        values.push_back((static_cast<double>(random() % 100000) + 0.5) / 100.0);  // halves
        values.push_back(static_cast<double>(random() % 1000000) / 64.0);          // exact
        // Integers of up to 53 bits scaled by 2^0 down to 2^-79: full mantissas over a wide range
        // of sizes.
        values.push_back(std::ldexp(static_cast<double>(random() >> 11), -static_cast<int>(random() % 80)));
    }
    struct Unit {
        double unit;
        // Has to be a power of two. Multiplying by it changes only the exponent of the double, so
        // no digit of v is lost before the reference reads it.
        int factor;  // v / unit = factor x v / 10^position
        int position;
        std::uint64_t digits;  // unit = digits x 10^exponent
        int exponent;
    };
    // In each row 10^position / factor must equal digits x 10^exponent. For 0.25 that is 1 / 4 =
    // 25 x 10^-2.
    const Unit units[] = {{0.01, 1, -2, 1, -2}, {1, 1, 0, 1, 0},      {1000, 1, 3, 1, 3},
                          {1e-6, 1, -6, 1, -6}, {0.05, 2, -1, 5, -2}, {0.5, 2, 0, 5, -1},
                          {50, 2, 2, 5, 1},     {0.25, 4, 0, 25, -2}, {25, 4, 2, 25, 0}};
    int failures = 0;
    for (double v : values) {
        for (const Unit& u : units) {
            // Below 1e13 units the result has at most 25 x 1e13 = 2.5e14 in its last place,
            // fifteen digits. Larger amounts would also be rounded by the text, which this
            // reference leaves out.
            if (v / u.unit >= 1e13) continue;  // multiples within the fifteen shown digits
            FixedDigits scaled(v * u.factor);
            scaled.RoundHalfUp(u.position);
            // The digits down to the position, read as an integer, count the units. With v = 0.125
            // and unit 0.05, 2v is 0.25, rounded at the first decimal to 0.3, so n is 3 and 3 x 5
            // hundredths give "0.15".
            const std::uint64_t n = std::stoull(scaled.all.substr(0, scaled.Index(u.position) + 1));
            const int decimals = std::max(0, -u.exponent);
            const std::string expected = DecimalText(n * u.digits, u.exponent, decimals);
            const std::string text = RoundAndFormat(false, '~', '.', v, decimals, true, 2, u.unit, 0, 0, 0, 6);
            // Every mismatch is counted but only the first ten are printed, so a broad error does
            // not flood the log. The hexadecimal form in the message identifies the exact double.
            if (text != expected && ++failures <= 10) {
                ADD_FAILURE() << std::hexfloat << v << std::defaultfloat << " (" << v << ") to " << u.unit << ": \""
                              << text << "\", expected \"" << expected << "\"";
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

// Every euro amount in cents converted into every national currency and rounded up and
// down to its transfer unit agrees with the exact product of cents and rate, wherever
// that product lies clear of the double's own error.
TEST(RoundAndFormat, UpAndDownAgreeWithExactConversions)
{
    std::mt19937_64 random(1999);
    int failures = 0, checked = 0;
    // Walks the ids from ATS to PTE as one unbroken range; an id placed between them joins the
    // test and needs a rate, a transfer unit and decimals.
    for (TCurrencyId target = currency::ATS; target <= currency::PTE; ++target) {
        const double rate = EuroRate(target);
        // The fixed euro rates have at most six decimals, so millionths hold them exactly: 1.95583
        // becomes 1955830. Rounding instead of truncating keeps a product just below the integer
        // from losing one.
        const auto rateMillionths = static_cast<unsigned __int128>(std::llround(rate * 1e6));
        const double unit = SmallestTransferUnit(target);
        const int decimals = StandardDecimals(target);
        // The unit in 10^-8 of a currency unit: the product of cents and millionths.
        const auto unitScaled = static_cast<unsigned __int128>(std::llround(unit * 1e8));
        for (int i = 0; i < 4000; ++i) {
            // Takes turns between amounts below 1,000 euros and amounts below a billion euros,
            // since the error of the double grows with the amount.
            const std::uint64_t cents = random() % (i % 2 ? 100000000000ull : 100000ull);
            // Needs 128 bits: 1e11 cents at 1936.27 lire make about 1.9e20, more than 64 bits can
            // hold.
            const unsigned __int128 exact = cents * rateMillionths;  // in 10^-8
            const unsigned __int128 below = exact / unitScaled;
            const unsigned __int128 rest = exact % unitScaled;
            const double amount = static_cast<double>(cents) / 100;
            const double converted = ConvertThroughEuro(amount, currency::EUR, target).Result;
            // Skip amounts whose fraction lies within 16 ulps of a unit but not on it.
            const double slack = 16 * (std::nextafter(converted, HUGE_VAL) - converted);
            const double restValue = static_cast<double>(rest) / 1e8;
            // A product exactly on the unit is kept, because there the double's own error must not
            // move the amount by a unit. Elsewhere the fraction has to be clear of both
            // neighbouring units, or the double could not tell on which side it lies.
            const bool clear = rest == 0 || (restValue > slack && unit - restValue > slack);
            if (!clear) continue;
            ++checked;
            for (const std::uint8_t direction : {kDown, kUp}) {
                // For one euro into marks, exact is 195583000. With a unit of 0.01, which is
                // 1000000 here, 195 units fit and 583000 remain, so down expects 1.95 and up 1.96.
                const unsigned __int128 units = below + (direction == kUp && rest != 0 ? 1 : 0);
                const unsigned __int128 value = units * unitScaled;  // in 10^-8
                std::uint64_t scale = 1;                             // 10^(8 - decimals)
                for (int k = decimals; k < 8; ++k) scale *= 10;
                // The division leaves no remainder as long as the unit is a whole number of last
                // decimals.
                const std::string expected =
                    DecimalText(static_cast<std::uint64_t>(value / scale), -decimals, decimals);
                const std::string text =
                    RoundAndFormat(false, '~', '.', converted, decimals, true, 1, 0, 0, unit, direction, 6);
                if (text != expected && ++failures <= 10) {
                    ADD_FAILURE() << cents << " cents into " << CurrencyCode(target) << ", direction " << int(direction)
                                  << ": \"" << text << "\", expected \"" << expected << "\"";
                }
            }
        }
    }
    // Guards the test itself: if the filter above skipped nearly everything, zero failures would
    // prove nothing.
    EXPECT_GT(checked, 30000);
    EXPECT_EQ(failures, 0);
}

// Regression: amounts that lie on the unit in decimal but not in binary (0.70 / 0.01 is
// 69.999...) lost or gained a whole unit when rounding down or up.
TEST(RoundAndFormat, UpAndDownKeepAmountsThatLieOnTheUnit)
{
    // 0.1 + 0.2 is slightly above 0.3 in binary and must stay 0,30 when rounded up, while
    // 0.7000001 has a real fraction and goes to 0,71. The last two rows keep a tolerance from
    // growing too wide.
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
    // Digits after the fifteenth are written as zeros, both in the integer part
    // (123456789012346000) and in the decimals. The step of 1e-4 keeps 123456789012.3456, but its
    // sixteenth digit is rounded away in the text, hence ,3460. At ten decimals, 5e-11 is half of
    // the last place and goes up, 4e-11 goes down.
    ExpectAll({
        {.value = 0.125, .strategy = 1, .transfer = none, .expected = "0,13"},
        {.value = 0.375, .strategy = 1, .transfer = none, .expected = "0,38"},
        {.value = 2.5, .decimals = 0, .strategy = 1, .transfer = none, .expected = "3"},
        {.value = 0.0625, .decimals = 3, .strategy = 1, .transfer = none, .expected = "0,063"},
        {.value = -0.125, .strategy = 1, .transfer = none, .expected = "-0,13"},
        {.value = 123456789012.3456, .decimals = 4, .step = 1e-4, .expected = "123.456.789.012,3460"},
        {.value = 0.1 + 0.2, .decimals = 20, .step = 1e-20, .group = false, .expected = "0,30000000000000000000"},
        {.value = 1e15, .expected = "1.000.000.000.000.000,00"},
        {.value = 1e20, .expected = "100.000.000.000.000.000.000,00"},
        {.value = 999999999999999.9, .decimals = 0, .step = 0, .expected = "1.000.000.000.000.000"},
        {.value = 123456789012345678.0, .decimals = 1, .step = 0, .group = false, .expected = "123456789012346000,0"},
        {.value = 1e-7, .decimals = 10, .strategy = 1, .transfer = none, .expected = "0,0000001000"},
        {.value = 5e-11, .decimals = 10, .strategy = 1, .transfer = none, .expected = "0,0000000001"},
        {.value = 4e-11, .decimals = 10, .strategy = 1, .transfer = none, .expected = "0,0000000000"},
    });
}

// Decimals of -2 mean hundreds, and a step of 0 takes its unit from them: 1250 is 12.5 hundreds
// and becomes 1.300. Where the strategy brings a finer unit the text still rounds to hundreds, as
// with six significant digits of 12345.678. A position far above the amount leaves a plain 0.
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

// Infinity and NaN become words without decimals or grouping, but the minus of an infinity still
// follows minusFirst.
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
    const double values[] = {nan,     inf,   -inf,
                             max,     -max,  1e308,
                             tiny,    -tiny, std::numeric_limits<double>::min(),
                             -0.0,    0.0,   1e15,
                             -1e-300, 0.5,   9.999999999999999e22,
                             123.456};
    // Passed as step, coin and transfer unit at once, so each of these values reaches the strategy
    // that uses it.
    const double units[] = {0, -1, 1e-300, tiny, nan, inf, -inf, 1e308, max, 0.01, 3};
    const int decimalsList[] = {std::numeric_limits<int>::min(), -1000, -6, 0, 2, 19, 255, 1000,
                                std::numeric_limits<int>::max()};
    const std::int32_t significantList[] = {std::numeric_limits<std::int32_t>::min(), -5, 0, 1, 6, 400,
                                            std::numeric_limits<std::int32_t>::max()};
    const std::uint8_t strategies[] = {0, 1, 2, 3, 7, 255};
    const std::uint8_t directions[] = {0, 1, 2, 200};
    int failures = 0;
    // The lists multiply to 266,112 calls, so one more entry in any of them lengthens the test
    // noticeably.
    for (double value : values)
        for (double unit : units)
            for (int decimals : decimalsList)
                for (std::int32_t significant : significantList)
                    for (std::uint8_t strategy : strategies)
                        for (std::uint8_t direction : directions) {
                            const std::string text = RoundAndFormat(true, '~', '?', value, decimals, false, strategy,
                                                                    unit, unit, unit, direction, significant);
                            // Negative decimals show none and anything above 255 shows 255.
                            const int shown = std::clamp(decimals, 0, 255);
                            // False for -0.0, so a minus written for it stays in the body and
                            // fails the check of characters below.
                            const bool negative = value < 0;
                            std::string body = text;
                            if (negative && !body.empty() && body.back() == '-') body.pop_back();
                            // The largest double takes 309 digits and 102 separators; with the
                            // decimal mark, 255 decimals and a sign that makes 668 characters.
                            bool ok = !text.empty() && text.size() <= 700;
                            if (std::isnan(value)) {
                                ok = ok && text == "NAN";
                            } else if (std::isinf(value)) {
                                ok = ok && body == "INF";
                            } else {
                                const std::size_t point = body.find('?');
                                // The mark has to stand exactly that many characters before the
                                // end, and must be absent when no decimals are shown.
                                ok = ok && (shown == 0 ? point == std::string::npos : point == body.size() - shown - 1);
                                ok = ok && body.find_first_not_of("0123456789~?") == std::string::npos;
                                ok = ok && body.front() != '~' && body.front() != '?';
                            }
                            if (!ok && ++failures <= 10) {
                                ADD_FAILURE() << "value " << value << " unit " << unit << " decimals " << decimals
                                              << " significant " << significant << " strategy " << int(strategy)
                                              << " direction " << int(direction) << ": \"" << text << "\"";
                            }
                        }
    EXPECT_EQ(failures, 0);
}

TEST(RoundAndFormat, TextAgreesWithExactDigitsReference)
{
    std::mt19937_64 random(20260101);
    std::vector<double> values;
    for (int i = 0; i < 3000; ++i) {
        // Clearing the top bit makes the value positive, as the digit reference requires. The
        // other bits are random, so the exponents spread over the whole range, down to the
        // smallest doubles.
        std::uint64_t bits = random() & 0x7FFFFFFFFFFFFFFFull;
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v) && v < 1e30) values.push_back(v);
        values.push_back(static_cast<double>(random() % 100000000) / 1000.0);
        values.push_back((static_cast<double>(random() % 100000) + 0.5) / 100.0);  // ties
    }
    for (int k = -20; k <= 22; ++k) {
        const double p = std::pow(10.0, k);
        // Around a power of ten the number of leading digits changes, and a neighbour just below
        // it must carry through all its nines. The halves of the powers do the same for the
        // decision at the last shown digit.
        values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300), p * 0.5,
                                     std::nextafter(p * 0.5, 0.0), p * 0.95});
    }
    // Doubles just below a power of ten whose seventeen-digit form reads as that power.
    values.insert(values.end(), {1e-14, 1e-79, 1e-176, 1e98, 1e129, 1e220});
    // Sixteen-digit integers ending in 5: halves at the fifteenth digit.
    values.insert(values.end(), {1000000000000005.0, 1234567890123455.0, 9999999999999995.0});
    const double none = std::numeric_limits<double>::quiet_NaN();
    int failures = 0;
    for (double v : values) {
        for (int decimals : {-3, -1, 0, 1, 2, 3, 4, 6, 10, 14, 19}) {
            // Strategy 1 with a NaN transfer unit switches the first stage off, so the text
            // rounding is compared alone.
            const std::string text = RoundAndFormat(false, '~', '.', v, decimals, true, 1, 0, 0, none, 0, 6);
            const std::string expected = ReferenceText(v, decimals);
            if (text != expected && ++failures <= 10) {
                ADD_FAILURE() << std::hexfloat << v << std::defaultfloat << " (" << v << ") with " << decimals
                              << " decimals: \"" << text << "\", expected \"" << expected << "\"";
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
        // The exponent runs from -decimals to 13 - decimals. With two decimals that is 0.01 to
        // 1e11, so the amount is at least about one unit of its last decimal and has at most
        // fourteen digits. The sign alternates.
        const double value = (i % 2 ? -1 : 1) * std::pow(10.0, magnitude(random) + 6 - decimals);
        const double unit = Power(10, -decimals);
        const std::string text = RoundAndFormat(false, '.', ',', value, decimals, true, 2, 0, 0, 0, 0, 6);
        // A text that cannot be read yields NaN, for which the comparison below is false, so it
        // counts as a failure.
        const double read = ParseFloatDef(text, std::numeric_limits<double>::quiet_NaN(), ',');
        const std::string again = RoundAndFormat(false, '.', ',', read, decimals, true, 2, 0, 0, 0, 0, 6);
        const bool sameSign = text.front() == '-' ? value < 0 : value >= 0;
        // The tiny factor allows for the binary error of the difference when the input lies on a
        // half. An amount read as zero is written without a minus, so "-0,00" is compared without
        // its first character.
        const bool ok = std::fabs(read - value) <= unit / 2 * (1 + 1e-9) &&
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
    // Compared bit for bit, because units are built from these powers and an error in the last
    // place would shift the halves.
    EXPECT_EQ(Power(10, -2), 0.01);
    EXPECT_EQ(Power(10, 2), 100);
    EXPECT_EQ(Power(10, -19), 1e-19);
    EXPECT_EQ(Power(10, 0), 1);
    EXPECT_DOUBLE_EQ(Power(2, 0.5), std::sqrt(2.0));
    // Beyond the exact range a few units in the last place are allowed; overflow ends in infinity
    // and underflow in zero.
    EXPECT_DOUBLE_EQ(Power(10, 30), 1e30);
    EXPECT_EQ(Power(10, 400), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Power(10, -400), 0);
    // Bases of zero or below give NaN, where std::pow would give 0 and 100, so the two are not
    // interchangeable.
    EXPECT_TRUE(std::isnan(Power(0, 2)));
    EXPECT_TRUE(std::isnan(Power(-10, 2)));
}

}  // namespace
}  // namespace tarvolino
