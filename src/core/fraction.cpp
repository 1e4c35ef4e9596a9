#include "core/fraction.h"

#include <boost/multiprecision/cpp_int.hpp>

namespace tarvolino {
namespace {

using BigInt = boost::multiprecision::cpp_int;

BigInt Magnitude(const Decimal& d)
{
    if (d.IsZero()) return 0;
    return BigInt(d.Digits());
}

BigInt PowerOfTen(std::int64_t exponent)
{
    // The exponent must not be negative, as the cast would wrap it; callers pick the side to scale
    // by its sign.
    return boost::multiprecision::pow(BigInt(10), static_cast<unsigned>(exponent));
}

Decimal ToDecimal(bool negative, const BigInt& magnitude, std::int64_t scale)
{
    return Decimal::FromDigits(negative, magnitude.is_zero() ? std::string() : magnitude.str(),
                               static_cast<std::int32_t>(scale));
}

// |value| / unit as an integer ratio num / den (den > 0).
struct IntegerRatio {
    BigInt num, den;
};

// a x 10^-sa / (b x 10^-sb) with a, b the magnitudes given.
IntegerRatio Ratio(BigInt a, std::int64_t sa, BigInt b, std::int64_t sb)
{
    // Only one side is scaled up, which keeps both whole: 1.95 / 5 is 195 with scale 2 over 5 with
    // scale 0, so e is -2 and the ratio becomes 195 / 500.
    const std::int64_t e = sb - sa;
    if (e >= 0)
        a *= PowerOfTen(e);
    else
        b *= PowerOfTen(-e);
    return {std::move(a), std::move(b)};
}

std::size_t DigitCount(const BigInt& v)
{
    return v.is_zero() ? 0 : v.str().size();
}

}  // namespace

Decimal Multiply(const Decimal& a, const Decimal& b)
{
    return ToDecimal(a.IsNegative() != b.IsNegative(), Magnitude(a) * Magnitude(b),
                     std::int64_t{a.Scale()} + b.Scale());
}

Fraction Divide(const Decimal& a, const Decimal& b)
{
    return {b.IsNegative() ? a.Negated() : a, b.Abs()};
}

Fraction Multiply(const Fraction& a, const Decimal& b)
{
    return {Multiply(a.Numerator, b), a.Denominator};
}

Fraction Divide(const Fraction& a, const Decimal& b)
{
    // Dividing by b multiplies the denominator by its magnitude; a negative b flips the numerator
    // instead.
    return {b.IsNegative() ? a.Numerator.Negated() : a.Numerator, Multiply(a.Denominator, b.Abs())};
}

std::strong_ordering Compare(const Fraction& a, const Decimal& b)
{
    // Multiplying both sides by the denominator keeps the order only because the denominator is
    // not negative.
    return a.Numerator <=> Multiply(b, a.Denominator);
}

std::int64_t LeadingPosition(const Fraction& value)
{
    if (value.IsZero()) return 0;
    const Decimal& n = value.Numerator;
    const Decimal& d = value.Denominator;
    // n / d = (N / D) x 10^(sd - sn) with the digit strings N and D.
    const BigInt big_n = Magnitude(n);
    const BigInt big_d = Magnitude(d);
    const auto l = static_cast<std::int64_t>(n.Digits().size()) - static_cast<std::int64_t>(d.Digits().size());
    // The digit counts leave two possible powers of ten, and one comparison decides. For 1 / 8, l
    // is 0 and 1 < 8, so the position is -1, as in 0.125.
    const bool reaches = l >= 0 ? big_n >= big_d * PowerOfTen(l) : big_n * PowerOfTen(-l) >= big_d;
    return (reaches ? l : l - 1) + d.Scale() - n.Scale();
}

Decimal RoundToMultiple(const Fraction& value, const Decimal& unit, RoundingDirection direction)
{
    // |value| / unit = (N x 10^-sn) / (D x 10^-sd x U x 10^-su)
    const IntegerRatio q = Ratio(Magnitude(value.Numerator), value.Numerator.Scale(),
                                 Magnitude(value.Denominator) * Magnitude(unit),
                                 std::int64_t{value.Denominator.Scale()} + unit.Scale());
    BigInt whole, rest;
    // Works on magnitudes, so the result carries no sign and Up means away from zero. The unit
    // must not be zero. For 2.345 and unit 0.01 this is 2345 / 10: whole 234, rest 5.
    boost::multiprecision::divide_qr(q.num, q.den, whole, rest);
    bool up = false;
    switch (direction) {
    case RoundingDirection::Up:
        up = !rest.is_zero();
        break;
    case RoundingDirection::Down:
        break;
    case RoundingDirection::Commercial:
        // Doubling the rest tests for a half without a fraction; an exact half goes up, so 2.345
        // gives 2.35.
        up = rest * 2 >= q.den;
        break;
    }
    if (up) ++whole;
    return ToDecimal(false, whole * Magnitude(unit), unit.Scale());
}

double ToDouble(const Fraction& value)
{
    if (value.IsZero()) return 0;
    // Twenty-five significant digits of the quotient decide the nearest double.
    const BigInt n = Magnitude(value.Numerator);
    const BigInt d = Magnitude(value.Denominator);
    // This shift leaves 25 or 26 digits in the whole quotient, whatever the lengths of n and d.
    const std::int64_t k =
        25 - (static_cast<std::int64_t>(DigitCount(n)) - static_cast<std::int64_t>(DigitCount(d)));
    const BigInt q = k >= 0 ? n * PowerOfTen(k) / d : n / (d * PowerOfTen(-k));
    const std::int64_t scale = std::int64_t{value.Numerator.Scale()} - value.Denominator.Scale() + k;
    return ToDecimal(value.IsNegative(), q, scale).ToDouble();
}

}  // namespace tarvolino
