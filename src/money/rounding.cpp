/*
 * Rounds an amount exactly to a multiple of a unit and writes it as text with grouping, decimals
 * and sign. A call with doubles turns the value and its units into decimals and passes through the
 * Decimal overload to the Fraction one. That one picks the unit by strategy, rounds, and rounds
 * again when the result holds more digits than the text shows. An unusable unit travels as an
 * empty optional, and then the shown decimals alone decide.
 */
#include "money/rounding.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>


namespace tarvolino {
namespace {

// These limits keep -decimals within -255..400, inside the range PowerOfTenUnit accepts, so
// RoundAndFormat can dereference its result unchecked.
constexpr int kMinDecimals = -400;
constexpr int kMaxDecimals = 255;

constexpr std::array<double, 23> kPowersOfTen{1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// Each literal is the double nearest to its power, so a step of 0.01 compares equal to entry 2 and
// UnitOfDouble can use the index as the number of decimals.
constexpr std::array<double, 23> kNegativePowersOfTen{1e0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                                      1e-8,  1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15,
                                                      1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};

// Powers of ten a unit may be.
constexpr std::int64_t kFinestUnit = -400;
constexpr std::int64_t kCoarsestUnit = 400;

std::optional<Decimal> PowerOfTenUnit(std::int64_t exponent)
{
    if (exponent < kFinestUnit || exponent > kCoarsestUnit) return std::nullopt;
    return Decimal::FromDigits(false, "1", static_cast<std::int32_t>(-exponent));
}

std::optional<Decimal> PositiveUnit(const Decimal& unit)
{
    if (unit.IsZero() || unit.IsNegative()) return std::nullopt;
    return unit;
}

RoundingDirection DirectionOf(std::uint8_t direction) noexcept
{
    switch (direction) {
    case rounding_direction::Up:
        return RoundingDirection::Up;
    case rounding_direction::Down:
        return RoundingDirection::Down;
    default:
        return RoundingDirection::Commercial;
    }
}

// Rounding unit of the strategy for |v|; none when there is none.
std::optional<Decimal> RoundingUnit(const Fraction& v, int decimals, const AmountFormat& f)
{
    switch (f.Strategy) {
    case rounding_strategy::SmallestCoin:
        return PositiveUnit(f.Coin);
    case rounding_strategy::MultipleOfStep:
        // A zero step has a meaning of its own: with two decimals it becomes 0.01, while a zero
        // coin or transfer unit counts as no unit.
        return f.Step.IsZero() ? PowerOfTenUnit(-decimals) : PositiveUnit(f.Step);
    case rounding_strategy::SignificantDigits: {
        if (v.IsZero()) return PowerOfTenUnit(-decimals);
        // t = log10 |v| truncated towards zero: below 1 that is one more than its floor,
        // unless |v| is a power of ten.
        const std::int64_t leading = LeadingPosition(v);
        // For 0.05 leading is -2 and the value is not 0.01, so t is -1; for 0.01 itself t stays
        // -2. From 1 upwards truncation and floor agree, so the comparison is skipped.
        const bool power_of_ten =
            leading < 0 && Compare(Fraction{v.Numerator.Abs(), v.Denominator},
                                   Decimal::FromDigits(false, "1", static_cast<std::int32_t>(-leading))) == 0;
        const std::int64_t t = leading >= 0 || power_of_ten ? leading : leading + 1;
        // The unit sits at the last significant digit, but never below the last shown one: 1234
        // with two significant digits has t = 3 and gets the unit 10^2. The 64-bit arithmetic
        // cannot overflow for extreme digit counts; an exponent pushed above 400 gives no unit.
        return PowerOfTenUnit(std::max<std::int64_t>(t - std::int64_t{f.SignificantDigits} + 1, -decimals));
    }
    default:
        return PositiveUnit(f.TransferUnit);
    }
}

// The digits of `shown` (already rounded to the last shown digit), grouped as asked.
void WriteDigits(std::string& text, const Decimal& shown, int decimals, const AmountFormat& f)
{
    const bool group = f.UseThousandSymbol && f.ThousandSymbol != '\0';
    const std::string& digits = shown.Digits();
    const std::int64_t leading = shown.LeadingPosition();
    // Maps a decimal position to its stored digit and pads with 0 on both sides: 0.05 has leading
    // -2, so positions 0 and -1 read 0 and position -2 reads 5.
    const auto digit = [&](std::int64_t position) {
        const std::int64_t i = leading - position;
        return i >= 0 && i < static_cast<std::int64_t>(digits.size()) ? digits[static_cast<std::size_t>(i)] : '0';
    };
    const std::int64_t highest = shown.IsZero() ? 0 : std::max<std::int64_t>(leading, 0);
    text.reserve(text.size() + static_cast<std::size_t>(highest + highest / 3 + 3 + std::max(decimals, 0)));
    for (std::int64_t position = highest; position >= 0; --position) {
        text += digit(position);
        if (group && position > 0 && position % 3 == 0) text += f.ThousandSymbol;
    }
    if (decimals > 0) {
        text += f.DecimalSymbol;
        for (int position = -1; position >= -decimals; --position) text += digit(position);
    }
}

}  // namespace

Decimal UnitOfDouble(double unit)
{
    if (unit == 0) return Decimal();
    // The negated test also catches NaN. PositiveUnit rejects the -1, which stays distinct from
    // the zero that gives a Step its default.
    if (!(unit > 0) || !std::isfinite(unit)) return Decimal::FromInteger(-1);
    // The usual steps are powers of ten: no need to write them out.
    for (std::size_t n = 0; n < kNegativePowersOfTen.size(); ++n)
        if (unit == kNegativePowersOfTen[n]) return Decimal::FromDigits(false, "1", static_cast<std::int32_t>(n));
    return *Decimal::FromDouble(unit);
}

double Power(double x, double y) noexcept
{
    if (x == 10 && y == std::trunc(y) && std::fabs(y) <= 22) {
        const auto n = static_cast<std::size_t>(std::fabs(y));
        return y >= 0 ? kPowersOfTen[n] : kNegativePowersOfTen[n];
    }
    if (!(x > 0)) return std::numeric_limits<double>::quiet_NaN();
    return static_cast<double>(std::exp(static_cast<long double>(y) * std::log(static_cast<long double>(x))));
}

std::string RoundAndFormat(const AmountFormat& format, const Fraction& value)
{
    const int decimals = std::clamp(format.Decimals, kMinDecimals, kMaxDecimals);
    std::string text;
    // Taken before rounding, so a negative amount that rounds to zero keeps its minus sign.
    const bool negative = value.IsNegative();
    if (negative && format.MinusFirst) text += '-';

    // Rounding works on the magnitude: the sign is written apart.
    const std::optional<Decimal> unit = RoundingUnit(value, decimals, format);
    // Without a unit the amount is only rounded for its text, half away from zero.
    const Decimal rounded = unit ? RoundToMultiple(value, *unit, DirectionOf(format.Direction))
                                 : RoundToMultiple(value, *PowerOfTenUnit(-decimals), RoundingDirection::Commercial);
    // A unit finer than the last shown digit leaves digits to round for the text.
    const bool finer = !rounded.IsZero() &&
                       rounded.LeadingPosition() - static_cast<std::int64_t>(rounded.Digits().size()) + 1 < -decimals;
    // With a unit of 0.005, 1.234 rounds commercially to 1.235. Its last digit is at 0 - 4 + 1 =
    // -3, below the -2 of two decimals, so the text shows 1.24.
    WriteDigits(text, finer ? RoundHalfAwayAt(rounded, -decimals) : rounded, decimals, format);

    if (negative && !format.MinusFirst) text += '-';
    return text;
}

std::string RoundAndFormat(const AmountFormat& format, const Decimal& value)
{
    return RoundAndFormat(format, Fraction::Of(value));
}

std::string RoundAndFormat(bool UseThousandSymbol, char ThousandSymbol, char DecimalSymbol, double Value, int Decimals,
                           bool MinusFirst, std::uint8_t Strategy, double Step, double Coin, double TransferUnit,
                           std::uint8_t Direction, std::int32_t SignificantDigits)
{
    // Has to come before the conversion at the end, which dereferences the result of FromDouble
    // and so must get a finite value.
    if (!std::isfinite(Value)) {
        if (std::isnan(Value)) return "NAN";
        const bool negative = Value < 0;
        return std::string(negative && MinusFirst ? "-" : "") + "INF" + (negative && !MinusFirst ? "-" : "");
    }
    const AmountFormat format{.UseThousandSymbol = UseThousandSymbol,
                              .ThousandSymbol = ThousandSymbol,
                              .DecimalSymbol = DecimalSymbol,
                              .Decimals = Decimals,
                              .MinusFirst = MinusFirst,
                              .Strategy = Strategy,
                              .Step = UnitOfDouble(Step),
                              .Coin = UnitOfDouble(Coin),
                              .TransferUnit = UnitOfDouble(TransferUnit),
                              .Direction = Direction,
                              .SignificantDigits = SignificantDigits};
    return RoundAndFormat(format, *Decimal::FromDouble(Value));
}

}  // namespace tarvolino
