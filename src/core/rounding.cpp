#include "core/rounding.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>

#include "core/exact_decimal.h"

namespace tarvolino {
namespace {

constexpr int kMinDecimals = -400;
constexpr int kMaxDecimals = 255;
constexpr int kShownDigits = 15;  // significant digits a text carries

constexpr std::array<double, 23> kPowersOfTen{1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::array<double, 23> kNegativePowersOfTen{1e0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                                      1e-8,  1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15,
                                                      1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};

// Powers of ten a unit may be: those a double can hold.
constexpr int kFinestUnit = -323;
constexpr int kCoarsestUnit = 308;

std::optional<ShortDecimal> PowerOfTenUnit(std::int64_t exponent)
{
    if (exponent < kFinestUnit || exponent > kCoarsestUnit) return std::nullopt;
    return ShortDecimal{1, static_cast<int>(exponent)};
}

// The decimal a unit given as a double stands for; none for a unit that is no positive
// finite number.
std::optional<ShortDecimal> DecimalUnit(double unit)
{
    if (!(unit > 0) || !std::isfinite(unit)) return std::nullopt;
    return ShortestDecimal(unit);
}

// Rounding unit of the strategy; none when there is none.
std::optional<ShortDecimal> RoundingUnit(double v, int decimals, std::uint8_t strategy, double step, double coin,
                                         double transferUnit, std::int32_t significantDigits)
{
    switch (strategy) {
    case rounding_strategy::SmallestCoin:
        return DecimalUnit(coin);
    case rounding_strategy::MultipleOfStep:
        return step == 0 ? PowerOfTenUnit(-decimals) : DecimalUnit(step);
    case rounding_strategy::SignificantDigits: {
        if (v == 0) return PowerOfTenUnit(-decimals);
        // t = log10 of the amount as written, truncated towards zero.
        const ShortDecimal written = ShortestDecimal(v);
        const int leading = LeadingPosition(written);
        const int t = leading >= 0 || written.significand == 1 ? leading : leading + 1;
        return PowerOfTenUnit(std::max<std::int64_t>(std::int64_t{t} - significantDigits + 1, -decimals));
    }
    default:
        return DecimalUnit(transferUnit);
    }
}

// v moved by `ulps` units in the last place, kept within 0 and the largest double.
double Nudged(double v, int ulps)
{
    const double towards = ulps > 0 ? HUGE_VAL : 0.0;
    for (int i = 0; i < std::abs(ulps); ++i) v = std::nextafter(v, towards);
    return std::min(v, std::numeric_limits<double>::max());
}

// A multiple of the unit this close to the amount counts as the amount itself when
// rounding up or down: the error a conversion through the euro leaves (typed amount,
// two rates, a division and a product, each half a unit in the last place).
constexpr int kRepresentationUlps = 4;

// The multiple of the unit that v (> 0, finite) rounds to. Commercial rounding judges
// the half on the exact value of v; up and down ignore a fraction within the
// representation error.
ExactDecimal RoundToUnit(double v, ShortDecimal unit, std::uint8_t direction)
{
    const double judged = direction == rounding_direction::Up     ? Nudged(v, -kRepresentationUlps)
                          : direction == rounding_direction::Down ? Nudged(v, kRepresentationUlps)
                                                                  : v;
    Quotient q = Divide(ExactValue(judged), unit);
    bool up = false;
    switch (direction) {
    case rounding_direction::Up:
        up = q.firstFraction != 0 || q.moreFraction;
        break;
    case rounding_direction::Down:
        break;
    default:
        up = q.firstFraction >= 5;
        break;
    }
    if (up) AddPowerOfTen(q.whole, 0);
    return Multiply(q.whole, unit);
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
    // sign, 310 integer digits with 103 separators, decimal symbol, 255 decimals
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

std::string RoundAndFormat(bool UseThousandSymbol, char ThousandSymbol, char DecimalSymbol, double Value, int Decimals,
                           bool MinusFirst, std::uint8_t Strategy, double Step, double Coin, double TransferUnit,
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
        const std::optional<ShortDecimal> unit =
            RoundingUnit(v, decimals, Strategy, Step, Coin, TransferUnit, SignificantDigits);
        ExactDecimal digits = unit && v > 0 ? RoundToUnit(v, *unit, Direction) : ExactValue(v);
        // The amount's decimal form of at most fifteen digits, then the shown digits.
        RoundHalfUpToDigits(digits, kShownDigits);
        RoundHalfUpAt(digits, -decimals);
        const auto digitAt = [&digits](int position) { return digits.DigitAt(position); };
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
