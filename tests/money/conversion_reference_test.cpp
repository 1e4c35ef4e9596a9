// Conversions checked against an independent reference: plain 128-bit integer arithmetic
// on the rates in millionths, written out by its own formatter. Nothing of the product's
// arithmetic is used on the reference side.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "money/currency.h"
#include "money/decimal.h"
#include "money/rounding.h"

namespace tarvolino {
namespace {

using u128 = unsigned __int128;

// Units per euro in millionths, the coins and transfer units as m x 10^-k, decimals.
struct RefCurrency {
    // DEM with 1955830 means 1.955830 marks per euro. Whole millionths keep the rates exact.
    std::uint64_t rateMillionths;
    // The value is coin x 10^-coinScale: BEF with 5 and 1 has a smallest coin of 0.5, ITL with 50
    // and 0 one of 50. The transfer unit is written the same way.
    std::uint64_t coin;
    int coinScale;
    std::uint64_t transfer;
    int transferScale;
    int decimals;
};

// The index doubles as the product's TCurrencyId, which Product obtains by a cast, so the rows
// must stay in the order of that enumeration.
constexpr std::array<RefCurrency, 11> kRef{{
    {1000000, 1, 2, 1, 2, 2},       // EUR
    {13760300, 1, 1, 1, 2, 2},      // ATS
    {40339900, 5, 1, 1, 0, 0},      // BEF
    {1955830, 1, 2, 1, 2, 2},       // DEM
    {166386000, 1, 0, 1, 0, 0},     // ESP
    {5945730, 1, 1, 1, 2, 2},       // FIM
    {6559570, 5, 2, 1, 2, 2},       // FRF
    {787564, 1, 2, 1, 2, 2},        // IEP
    {1936270000, 50, 0, 1, 0, 0},   // ITL
    {2203710, 5, 2, 1, 2, 2},       // NLG
    {200482000, 1, 0, 1, 1, 2},     // PTE
}};

u128 Pow10(int n)
{
    u128 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

std::string ToString(u128 v)
{
    // The loop below would leave zero without any digit.
    if (v == 0) return "0";
    std::string s;
    while (v > 0) {
        s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    }
    return s;
}

// value x 10^-scale written with `decimals` decimals (half away from zero), "." groups.
std::string Written(bool negative, u128 value, int scale, int decimals)
{
    // Works on the magnitude, so a half is rounded away from zero for negative values too. For
    // example 12345 with scale 3 and two decimals gives 1234, rest 5, and so 1235, written 12,35.
    if (scale > decimals) {
        const u128 p = Pow10(scale - decimals);
        const u128 rest = value % p;
        value = value / p + (rest * 2 >= p ? 1 : 0);
    } else {
        value *= Pow10(decimals - scale);
    }
    std::string digits = ToString(value);
    // Pads until one digit stands before the comma: 5 with two decimals becomes 005 and then 0,05.
    if (static_cast<int>(digits.size()) <= decimals)
        digits.insert(0, static_cast<std::size_t>(decimals) - digits.size() + 1, '0');
    const std::string whole = digits.substr(0, digits.size() - static_cast<std::size_t>(decimals));
    std::string text;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A point goes in wherever the number of digits still to come is a multiple of three, as
        // in 1.234.567.
        if (i > 0 && (whole.size() - i) % 3 == 0) text += '.';
        text += whole[i];
    }
    if (decimals > 0) text += "," + digits.substr(whole.size());
    // The sign is kept even if rounding leaves zero, so the product has to write -0,00 as well.
    return (negative ? "-" : "") + text;
}

// One random case, handed unchanged to both Reference and Product. Source and target are indexes
// into kRef.
struct Pick {
    bool negative;
    std::uint64_t amount;  // x 10^-amountScale
    int amountScale;
    int source, target;
    // Strategy 0 rounds to the coin, 1 to the transfer unit, 2 to the step and 3 to significant
    // digits. Direction 0 rounds halves up, 1 rounds any rest up and 2 cuts it off, all on the
    // magnitude.
    std::uint8_t strategy, direction;
    std::uint64_t step;  // x 10^-stepScale, strategy 2
    int stepScale;
    int significant;  // strategy 3
};

// The reference result: the exact quotient rounded in integers.
std::string Reference(const Pick& p)
{
    const RefCurrency& s = kRef[static_cast<std::size_t>(p.source)];
    const RefCurrency& t = kRef[static_cast<std::size_t>(p.target)];
    // result = amount x rt / rs = num / den
    const u128 num = static_cast<u128>(p.amount) * t.rateMillionths;
    // Numerator and denominator stay apart, so nothing is rounded before the end. The casts come
    // before the products because 10^12 x 1936270000 is about 1.9 x 10^21, more than 64 bits hold.
    const u128 den = static_cast<u128>(s.rateMillionths) * Pow10(p.amountScale);
    std::uint64_t m = 1;
    int k = 0;
    switch (p.strategy) {
    case 0:
        m = t.coin, k = t.coinScale;
        break;
    case 1:
        m = t.transfer, k = t.transferScale;
        break;
    case 2:
        m = p.step, k = p.stepScale;
        break;
    case 3: {
        // Zero has no leading digit, and the search below would never end for it.
        if (num == 0) {
            k = t.decimals;
            break;
        }
        // floor(log10(num / den)), and whether num / den is a power of ten.
        int leading;
        if (num >= den) {
            leading = 0;
            while (num >= den * Pow10(leading + 1)) ++leading;
        } else {
            // Below one the search goes downwards: 0.05 is still under 1 after one factor of ten
            // and reaches 5 after two, so leading is -2.
            leading = -1;
            while (num * Pow10(-leading) < den) --leading;
        }
        const bool power = leading < 0 && num * Pow10(-leading) == den;
        // Below one, a value that is not an exact power of ten counts from one place higher: 0.05
        // gives -1, while 0.01 keeps its -2.
        const int tr = leading >= 0 || power ? leading : leading + 1;
        // The unit is 10^e. For 1234.5 with two digits e is 3 - 2 + 1 = 2, so the result is
        // rounded to hundreds. The next line keeps the unit from getting finer than the target's
        // decimals.
        int e = tr - p.significant + 1;
        if (e < -t.decimals) e = -t.decimals;
        if (e >= 0) {
            m = static_cast<std::uint64_t>(Pow10(e));
            k = 0;
        } else {
            k = -e;
        }
        break;
    }
    }
    // q = num x 10^k / (den x m)
    const u128 qn = num * Pow10(k);
    const u128 qd = den * m;
    u128 q = qn / qd;
    const u128 rest = qn % qd;
    if (p.direction == 1 && rest != 0) ++q;
    if (p.direction == 0 && rest * 2 >= qd) ++q;
    // A unit finer than the written decimals is rounded once more in Written: 12.5 BEF, a multiple
    // of the 0.5 coin, appears as 13.
    return Written(p.negative, q * m, k, t.decimals);
}

std::string Product(const Pick& p)
{
    const Decimal amount = Decimal::FromDigits(p.negative, std::to_string(p.amount), p.amountScale);
    const auto source = static_cast<TCurrencyId>(p.source);
    const auto target = static_cast<TCurrencyId>(p.target);
    const std::optional<Conversion> c = ConvertThroughEuro(amount, source, target);
    // No reference text looks like this, so a refused conversion is counted as a difference.
    if (!c) return "no conversion";
    // The separators match those of Written. Decimals, coin and transfer unit come from the
    // product's own functions, so a wrong entry there shows up against kRef as well.
    const AmountFormat format{.UseThousandSymbol = true,
                              .ThousandSymbol = '.',
                              .DecimalSymbol = ',',
                              .Decimals = StandardDecimals(target),
                              .MinusFirst = true,
                              .Strategy = p.strategy,
                              .Step = Decimal::FromDigits(false, std::to_string(p.step), p.stepScale),
                              .Coin = ExactSmallestCoin(target),
                              .TransferUnit = ExactSmallestTransferUnit(target),
                              .Direction = p.direction,
                              .SignificantDigits = p.significant};
    return RoundAndFormat(format, c->Result);
}

int ConversionCount()
{
    // The sanitizer run, ten times slower, checks fewer.
    if (const char* count = std::getenv("TARVOLINO_REFERENCE_CONVERSIONS")) return std::atoi(count);
    return 1000000;
}

TEST(ConversionReference, EveryPairStrategyAndDirectionAgreesWithIntegerArithmetic)
{
    // The fixed seed repeats the same cases in each run of a build, and a smaller count checks the
    // first part of the same sequence.
    std::mt19937_64 random(20261215);
    const std::uint64_t steps[][2] = {{5, 2}, {25, 2}, {1, 1}, {1, 0}, {5, 0}, {1, 3}, {50, 0}};
    const int count = ConversionCount();
    int differences = 0;
    for (int i = 0; i < count; ++i) {
        Pick p{};
        p.target = static_cast<int>(random() % 11);
        if (i % 3 == 0) {
            // Round euro amounts, where a half is most often met.
            p.source = 0;
            // Multiples of five from 5 to 10000.
            p.amount = 5 * (1 + random() % 2000);
            p.amountScale = 0;
            if (random() % 2) {
                // The same amount with two decimals, 500e-2 for 5, must give the same text.
                p.amount *= 100;
                p.amountScale = 2;
            }
        } else {
            p.source = static_cast<int>(random() % 11);
            p.amountScale = static_cast<int>(random() % 4);
            // Half of the amounts are drawn from a small range, so that small results, where the
            // coin or the digit limit weighs most, are met often.
            p.amount = random() % (random() % 2 ? 1000000000000ull : 100000ull);
        }
        // Zero gets no sign, since the reference would write a minus in front of it.
        p.negative = p.amount != 0 && random() % 8 == 0;
        p.strategy = static_cast<std::uint8_t>(random() % 4);
        p.direction = static_cast<std::uint8_t>(random() % 3);
        const auto& step = steps[random() % std::size(steps)];
        p.step = step[0];
        p.stepScale = static_cast<int>(step[1]);
        p.significant = 1 + static_cast<int>(random() % 8);
        const std::string expected = Reference(p);
        const std::string actual = Product(p);
        // The counter moves only on a difference. Details are printed for the first ten, while the
        // total below covers them all.
        if (expected != actual && ++differences <= 10) {
            ADD_FAILURE() << (p.negative ? "-" : "") << p.amount << "e-" << p.amountScale << " from " << p.source
                          << " to " << p.target << ", strategy " << int(p.strategy) << ", direction "
                          << int(p.direction) << ", step " << p.step << "e-" << p.stepScale << ", digits "
                          << p.significant << ": expected " << expected << ", got " << actual;
        }
    }
    EXPECT_EQ(differences, 0) << "of " << count << " conversions";
}

}  // namespace
}  // namespace tarvolino
