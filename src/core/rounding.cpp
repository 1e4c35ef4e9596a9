#include "core/rounding.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace tarvolino {
namespace {

constexpr int kMinDecimals = -400;
constexpr int kMaxDecimals = 255;
constexpr int kShownDigits = 15;  // significant digits a text carries

constexpr std::array<double, 23> kPowersOfTen{
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::array<double, 23> kNegativePowersOfTen{
    1e0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,  1e-8,  1e-9,  1e-10, 1e-11,
    1e-12, 1e-13, 1e-14, 1e-15, 1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};

// Decimal digits d0 d1 ... of a positive number d0.d1d2... x 10^exponent.
struct Digits {
    std::array<char, 800> text;  // room for every digit of any double
    int count = 0;
    int exponent = 0;

    char operator[](int i) const { return text[static_cast<std::size_t>(i)]; }
};

// `precision` digits after the first one, correctly rounded (ties to even); with a
// precision of 770 the digits are exact for every double.
void ScientificDigits(double v, int precision, Digits& out)
{
    char buffer[sizeof(out.text) + 16];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, precision);
    assert(error == std::errc() && "scientific buffer too small");
    const char* p = buffer;
    out.count = 0;
    for (; p != end && *p != 'e'; ++p) {
        if (*p != '.') out.text[static_cast<std::size_t>(out.count++)] = *p;
    }
    ++p;  // 'e'
    const bool negative = *p == '-';
    ++p;  // sign
    int exponent = 0;
    std::from_chars(p, end, exponent);
    out.exponent = negative ? -exponent : exponent;
}

constexpr int kExactPrecision = 770;

bool AllZeros(const Digits& digits, int from)
{
    for (int i = from; i < digits.count; ++i) {
        if (digits[i] != '0') return false;
    }
    return true;
}

// True when v / 10^p lies exactly halfway between two integers (v > 0, finite).
bool IsHalfwayAt(double v, int p)
{
    int e = 0;
    const double fraction = std::frexp(v, &e);
    auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 53));  // v = m * 2^e
    e -= 53;
    while ((m & 1) == 0) {
        m >>= 1;
        ++e;
    }
    // 2v / 10^p = m * 2^(e+1-p) / 5^p must be an odd integer.
    if (e != p - 1) return false;
    if (p <= 0) return true;
    if (p > 22) return false;  // 5^p exceeds every mantissa
    std::uint64_t five = 1;
    for (int i = 0; i < p; ++i) five *= 5;
    return m % five == 0;
}

// The shown digits of v > 0: rounded half away from zero at 10^-decimals or at the
// fifteenth significant digit, whichever comes first. count 0 means zero.
void ShownDigits(double v, int decimals, Digits& out)
{
    // Seventeen digits tell the leading position, unless 9.99...9x rounded up to a
    // power of ten: then the exact digits tell.
    ScientificDigits(v, 16, out);
    if (out[0] == '1' && AllZeros(out, 1)) {
        const bool exactPowerOfTen = out.exponent >= 0 && out.exponent <= 22 &&
                                     v >= kPowersOfTen[static_cast<std::size_t>(out.exponent)];
        if (!exactPowerOfTen) ScientificDigits(v, kExactPrecision, out);
    }
    const int leading = out.exponent;

    const int last = std::max(-decimals, leading - (kShownDigits - 1));  // position shown last
    const int count = leading - last + 1;
    if (count >= 1) {
        const double nudged = IsHalfwayAt(v, last) ? std::nextafter(v, HUGE_VAL) : v;
        ScientificDigits(nudged, count - 1, out);
        return;
    }
    // The leading digit is hidden or below it: the amount shows as 10^last or as 0.
    if (count == 0) {
        bool atLeastHalf = out[0] >= '5';
        if (out[0] == '5' && AllZeros(out, 1) && out.count < kExactPrecision) {
            Digits exact;  // 4.99...95 also reads 5 at seventeen digits
            ScientificDigits(v, kExactPrecision, exact);
            atLeastHalf = exact[0] >= '5';
        }
        if (atLeastHalf) {
            out.text[0] = '1';
            out.count = 1;
            out.exponent = last;
            return;
        }
    }
    out.count = 0;
}

// Rounding unit of the strategy; NaN when there is none.
double RoundingUnit(double v, int decimals, std::uint8_t strategy, double step, double coin,
                    double transferUnit, std::int32_t significantDigits)
{
    switch (strategy) {
    case rounding_strategy::SmallestCoin: return coin;
    case rounding_strategy::MultipleOfStep: return step == 0 ? Power(10, -decimals) : step;
    case rounding_strategy::SignificantDigits: {
        const double floor = Power(10, -decimals);
        if (v == 0) return floor;
        double t = std::trunc(std::log10(v));
        // log10 may miss an exact power of ten by a hair.
        if (t >= 0 && t < 22 && v >= kPowersOfTen[static_cast<std::size_t>(t) + 1]) t += 1;
        if (t >= 1 && t <= 22 && v < kPowersOfTen[static_cast<std::size_t>(t)]) t -= 1;
        const double unit = Power(10, t - significantDigits + 1);
        return floor > unit ? floor : unit;
    }
    default: return transferUnit;
    }
}

// Relative distance of a quotient from an integer still taken as lying on it: far above
// the error of one division of decimal inputs, far below any amount's real fraction.
constexpr long double kOnUnitTolerance = 1e-12L;

double RoundToUnit(double v, double unit, std::uint8_t direction)
{
    if (!(unit > 0) || !std::isfinite(unit)) return v;
    // Wider than double where the platform has it, as the rule allows.
    const long double q = static_cast<long double>(v) / unit;
    if (!std::isfinite(q)) return v;
    long double whole = std::trunc(q);
    const long double fraction = q - whole;
    // An amount that lies on a unit in decimal (0.70 to 0.01) gives a quotient a few ulps
    // off the integer in binary; rounding up or down must not move such an amount by a
    // whole unit. Half-way cases of commercial rounding stay binary-exact.
    const long double nearest = std::round(q);
    const bool on_unit = std::fabs(q - nearest) <= kOnUnitTolerance * std::fabs(q);
    switch (direction) {
    case rounding_direction::Up:
        if (on_unit) whole = nearest;
        else if (fraction > 0) whole += 1;
        break;
    case rounding_direction::Down:
        if (on_unit) whole = nearest;
        break;
    default:
        if (fraction >= 0.5L) whole += 1;
        break;
    }
    const long double rounded = whole * unit;
    if (!(rounded <= std::numeric_limits<double>::max())) return v;
    return static_cast<double>(rounded);
}

class TextBuilder {
public:
    void Add(char c)
    {
        assert(length_ < text_.size() && "amount text longer than its limit");
        text_[length_++] = c;
    }
    void Add(std::string_view s)
    {
        for (char c : s) Add(c);
    }
    std::string Take() const { return std::string(text_.data(), length_); }

private:
    // sign, 309 integer digits with 102 separators, decimal symbol, 255 decimals
    std::array<char, 700> text_;
    std::size_t length_ = 0;
};

}  // namespace

double Power(double x, double y) noexcept
{
    if (x == 10 && y == std::trunc(y) && std::fabs(y) <= 22) {
        const auto n = static_cast<std::size_t>(std::fabs(y));
        return y >= 0 ? kPowersOfTen[n] : kNegativePowersOfTen[n];
    }
    if (!(x > 0)) return std::numeric_limits<double>::quiet_NaN();
    return static_cast<double>(std::exp(static_cast<long double>(y) * std::log(static_cast<long double>(x))));
}

std::string RoundAndFormat(bool UseThousandSymbol, char ThousandSymbol, char DecimalSymbol,
                           double Value, int Decimals, bool MinusFirst, std::uint8_t Strategy,
                           double Step, double Coin, double TransferUnit,
                           std::uint8_t Direction, std::int32_t SignificantDigits)
{
    const bool negative = Value < 0;
    const int decimals = std::clamp(Decimals, kMinDecimals, kMaxDecimals);
    TextBuilder text;
    if (negative && MinusFirst) text.Add('-');

    double v = std::fabs(Value);
    if (std::isnan(v)) {
        text.Add("NAN");
    } else if (std::isinf(v)) {
        text.Add("INF");
    } else {
        const double unit =
            RoundingUnit(v, decimals, Strategy, Step, Coin, TransferUnit, SignificantDigits);
        v = RoundToUnit(v, unit, Direction);

        Digits digits;
        if (v > 0) {
            ShownDigits(v, decimals, digits);
        } else {
            digits.count = 0;
        }
        const auto digitAt = [&digits](int position) {
            const int i = digits.exponent - position;
            return digits.count > 0 && i >= 0 && i < digits.count ? digits[i] : '0';
        };
        const bool group = UseThousandSymbol && ThousandSymbol != '\0';
        const int highest = digits.count > 0 ? std::max(digits.exponent, 0) : 0;
        for (int position = highest; position >= 0; --position) {
            text.Add(digitAt(position));
            if (group && position > 0 && position % 3 == 0) text.Add(ThousandSymbol);
        }
        if (decimals > 0) {
            text.Add(DecimalSymbol);
            for (int position = -1; position >= -decimals; --position) text.Add(digitAt(position));
        }
    }

    if (negative && !MinusFirst) text.Add('-');
    return text.Take();
}

}  // namespace tarvolino
