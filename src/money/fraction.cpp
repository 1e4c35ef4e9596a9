/*
 * Does exact arithmetic on decimals held as an integer times 10^-scale. Multiplying and dividing
 * only rearrange a numerator and a positive denominator, so no digit is lost until RoundToMultiple
 * turns the quotient into one decimal. Where the compiler has a 128-bit integer, Multiply and
 * RoundToMultiple try it first and go on to cpp_int when the digits might not fit. LeadingPosition
 * works in cpp_int throughout.
 */
#include "money/fraction.h"

#include <array>

#include <boost/multiprecision/cpp_int.hpp>

namespace tarvolino {
namespace {

using BigInt = boost::multiprecision::cpp_int;

// The digits must have no leading zero: cpp_int reads one as the prefix of an octal number.
BigInt Magnitude(const Decimal& d)
{
    if (d.IsZero()) return 0;
    return BigInt(d.Digits());
}

// The exponent must not be negative, since the cast would turn it into a huge one; callers test
// the sign first.
BigInt PowerOfTen(std::int64_t exponent)
{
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
    // The quotient is a / b x 10^(sb - sa), and the power goes to whichever side keeps both
    // integers whole. For 1.50 / 0.5, a = 150, sa = 2, b = 5 and sb = 1 give e = -1, so the ratio
    // is 150 / 50.
    const std::int64_t e = sb - sa;
    if (e >= 0)
        a *= PowerOfTen(e);
    else
        b *= PowerOfTen(-e);
    return {std::move(a), std::move(b)};
}

#ifdef __SIZEOF_INT128__
// Amounts and rates as people write them fit 128 bits: the common case needs no big
// integer and no allocation.
using Wide = unsigned __int128;
constexpr std::size_t kWideDigits = 38;  // every number below 10^38 fits

Wide WideOf(const std::string& digits)
{
    Wide v = 0;
    for (char c : digits) v = v * 10 + static_cast<unsigned>(c - '0');
    return v;
}

// 10^0 .. 10^38.
const std::array<Wide, kWideDigits + 1>& WidePowers()
{
    // Built on the first call and then shared; n must lie in 0..38, as the lookup has no range
    // check.
    static const std::array<Wide, kWideDigits + 1> powers = [] {
        std::array<Wide, kWideDigits + 1> p{};
        p[0] = 1;
        for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
        return p;
    }();
    return powers;
}

Wide WidePowerOfTen(std::int64_t n)
{
    return WidePowers()[static_cast<std::size_t>(n)];
}

Decimal ToDecimal(bool negative, Wide magnitude, std::int64_t scale)
{
    // A 128-bit value has at most 39 digits, so 40 characters are enough. The digits are written
    // from the back, and zero writes none, giving the same empty digit string as the cpp_int
    // overload.
    char buffer[40];
    char* p = buffer + sizeof buffer;
    // Digits by 64-bit division where the value allows: a 128-bit one per digit is slow.
    for (; (magnitude >> 64) != 0; magnitude /= 10) *--p = static_cast<char>('0' + static_cast<int>(magnitude % 10));
    for (auto small = static_cast<std::uint64_t>(magnitude); small != 0; small /= 10)
        *--p = static_cast<char>('0' + static_cast<int>(small % 10));
    return Decimal::FromDigits(negative, std::string_view(p, static_cast<std::size_t>(buffer + sizeof buffer - p)),
                               static_cast<std::int32_t>(scale));
}
#endif

}  // namespace

Decimal Multiply(const Decimal& a, const Decimal& b)
{
#ifdef __SIZEOF_INT128__
    // A product has at most as many digits as its factors together, so a sum of 38 or less cannot
    // overflow. The scales add up: 1.25 x 0.4 is 125 x 4 = 500 with scale 3.
    if (a.Digits().size() + b.Digits().size() <= kWideDigits)
        return ToDecimal(a.IsNegative() != b.IsNegative(), WideOf(a.Digits()) * WideOf(b.Digits()),
                         std::int64_t{a.Scale()} + b.Scale());
#endif
    return ToDecimal(a.IsNegative() != b.IsNegative(), Magnitude(a) * Magnitude(b),
                     std::int64_t{a.Scale()} + b.Scale());
}

// Nothing is divided here. The sign of b moves to the numerator to keep the denominator positive:
// 10 / -4 becomes -10 / 4.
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
    return {b.IsNegative() ? a.Numerator.Negated() : a.Numerator, Multiply(a.Denominator, b.Abs())};
}

// Multiplying both sides by the denominator avoids a division; the order holds only because the
// denominator is positive.
std::strong_ordering Compare(const Fraction& a, const Decimal& b)
{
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
    // With l the difference in digit counts, N / D lies between 10^(l-1) and 10^(l+1), so its
    // leading position is l or l - 1. One comparison decides: for 12.5 / 4, l = 2 and 125 < 400
    // give 1, and the scales take off 1, leaving 0.
    const auto l = static_cast<std::int64_t>(n.Digits().size()) - static_cast<std::int64_t>(d.Digits().size());
    const bool reaches = l >= 0 ? big_n >= big_d * PowerOfTen(l) : big_n * PowerOfTen(-l) >= big_d;
    return (reaches ? l : l - 1) + d.Scale() - n.Scale();
}

// The sign of the value is dropped, so Up means away from zero and Down towards it, and a caller
// that needs the sign must put it back.
Decimal RoundToMultiple(const Fraction& value, const Decimal& unit, RoundingDirection direction)
{
#ifdef __SIZEOF_INT128__
    {
        // Rounding 2.35 / 1 commercially to 0.1 gives e = 0 + 1 - 2 = -1, so 235 is divided by 1 x
        // 1 x 10. That leaves 23 rest 5; twice 5 reaches 10, so the result is 24 x 0.1 = 2.4.
        const std::int64_t e = std::int64_t{value.Denominator.Scale()} + unit.Scale() - value.Numerator.Scale();
        const std::size_t up = e > 0 ? static_cast<std::size_t>(e) : 0;
        const std::size_t down = e < 0 ? static_cast<std::size_t>(-e) : 0;
        if (value.Numerator.Digits().size() + up <= kWideDigits &&
            value.Denominator.Digits().size() + unit.Digits().size() + down <= kWideDigits) {
            const Wide u = WideOf(unit.Digits());
            const Wide num = WideOf(value.Numerator.Digits()) * WidePowerOfTen(static_cast<std::int64_t>(up));
            const Wide den = WideOf(value.Denominator.Digits()) * u * WidePowerOfTen(static_cast<std::int64_t>(down));
            Wide whole, rest;
            if ((num >> 64) == 0 && (den >> 64) == 0) {
                // A 64-bit division is many times cheaper than a 128-bit one.
                const auto n64 = static_cast<std::uint64_t>(num), d64 = static_cast<std::uint64_t>(den);
                whole = n64 / d64;
                rest = n64 % d64;
            } else {
                whole = num / den;
                rest = num % den;
            }
            // rest < den < 10^38 < 2^127: doubling it cannot overflow.
            const bool round_up = direction == RoundingDirection::Up           ? rest != 0
                                  : direction == RoundingDirection::Commercial ? rest * 2 >= den
                                                                               : false;
            if (round_up) ++whole;
            // Two factors below 2^64 cannot overflow 128 bits.
            if ((whole >> 64) == 0 && (u >> 64) == 0) return ToDecimal(false, whole * u, unit.Scale());
        }
    }
#endif
    // |value| / unit = (N x 10^-sn) / (D x 10^-sd x U x 10^-su)
    const IntegerRatio q = Ratio(Magnitude(value.Numerator), value.Numerator.Scale(),
                                 Magnitude(value.Denominator) * Magnitude(unit),
                                 std::int64_t{value.Denominator.Scale()} + unit.Scale());
    BigInt whole, rest;
    boost::multiprecision::divide_qr(q.num, q.den, whole, rest);
    bool up = false;
    switch (direction) {
    case RoundingDirection::Up:
        up = !rest.is_zero();
        break;
    case RoundingDirection::Down:
        break;
    case RoundingDirection::Commercial:
        // Compares twice the rest with the divisor, so an exact half goes up without any fraction
        // being formed.
        up = rest * 2 >= q.den;
        break;
    }
    if (up) ++whole;
    return ToDecimal(false, whole * Magnitude(unit), unit.Scale());
}

}  // namespace tarvolino
