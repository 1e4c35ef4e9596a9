/*
 * Does decimal arithmetic on digit strings so that rounding an amount does not suffer from binary
 * fractions. ExactValue and ShortestDecimal turn doubles into decimals; Divide yields the whole
 * part of a quotient plus what is needed to judge its fraction, and Multiply scales a number back
 * up by a unit. The rounding functions cut digits off and carry through AddPowerOfTen. Results are
 * stripped of trailing zeros, and the exponent belongs to the first digit.
 */
#include "core/exact_decimal.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>

namespace tarvolino {
namespace {

// The exponent stays as it is, because it belongs to the first digit: 1500 is "1500" with exponent
// 3 and becomes "15" with exponent 3.
void StripTrailingZeros(ExactDecimal& d)
{
    while (d.count > 0 && d.digits[static_cast<std::size_t>(d.count - 1)] == '0') --d.count;
}

void Append(ExactDecimal& d, char digit)
{
    assert(d.count < ExactDecimal::Capacity && "exact decimal beyond its capacity");
    d.digits[static_cast<std::size_t>(d.count++)] = digit;
}

// Reads the digits and the exponent of a scientific text "d.ddde+xx".
void ReadScientific(const char* begin, const char* end, ExactDecimal& out)
{
    out.count = 0;
    const char* p = begin;
    for (; p != end && *p != 'e'; ++p) {
        if (*p != '.') Append(out, *p);
    }
    int exponent = 0;
    if (p != end) {
        ++p;  // 'e'
        // from_chars accepts a minus sign but no plus, so the plus is skipped here. "1.250e+02"
        // gives the digits 125 and exponent 2.
        if (p != end && *p == '+') ++p;
        std::from_chars(p, end, exponent);
    }
    out.exponent = exponent;
    StripTrailingZeros(out);
}

}  // namespace

ExactDecimal ExactValue(double v)
{
    ExactDecimal out;
    // Written as a negation so that NaN is caught too; it yields zero, as do negative and infinite
    // values.
    if (!(v > 0) || !std::isfinite(v)) return out;
    // v = m x 2^e with m odd; its exact decimal has at most 17 + 0.699 |e| significant
    // digits when e < 0 (m x 5^-e), and at most 17 + 0.302 e when e >= 0.
    int e = 0;
    // frexp gives a fraction from 0.5 up to below 1; times 2^53 it is a whole number without loss.
    // It is not 0, so the loop that makes it odd ends.
    auto m = static_cast<std::uint64_t>(std::ldexp(std::frexp(v, &e), 53));
    e -= 53;
    while ((m & 1) == 0) {
        m >>= 1;
        ++e;
    }
    // The division rounds up. For 0.5, m is 1 and e is -1, giving 17 + 1698 / 1000 = 18 places.
    // The smallest e, -1074, gives 768 places, so 769 digits, within Capacity.
    const int precision = e < 0 ? 17 + (699 * -e + 999) / 1000 : 17 + (302 * e + 999) / 1000;
    char buffer[ExactDecimal::Capacity + 16];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, precision);
    assert(error == std::errc() && "exact digits beyond their buffer");
    ReadScientific(buffer, end, out);
    return out;
}

ShortDecimal ShortestDecimal(double v)
{
    char buffer[40];
    // Without a precision, to_chars writes the fewest digits that read back as v.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific);
    assert(error == std::errc());
    ExactDecimal digits;
    ReadScientific(buffer, end, digits);
    ShortDecimal out;
    if (digits.IsZero()) return out;  // not for zero; 1 keeps callers safe
    out.significand = 0;
    for (int i = 0; i < digits.count; ++i)
        out.significand =
            out.significand * 10 + static_cast<std::uint64_t>(digits.digits[static_cast<std::size_t>(i)] - '0');
    // Moves the exponent from the first digit to the last: 12.5 is read as 125 with exponent 1,
    // and 1 - 2 gives 125 x 10^-1.
    out.exponent = digits.exponent - (digits.count - 1);
    return out;
}

int LeadingPosition(ShortDecimal d)
{
    int position = d.exponent;
    // One step for each digit after the first: 125 x 10^-1 takes two, and -1 + 2 = 1 is the place
    // of the tens in 12.5.
    for (std::uint64_t s = d.significand; s >= 10; s /= 10) ++position;
    return position;
}

Quotient Divide(const ExactDecimal& dividend, ShortDecimal divisor)
{
    assert(divisor.significand > 0 && divisor.significand < 1000000000000000000ull);
    Quotient q;
    q.whole.count = 0;
    const std::uint64_t u = divisor.significand;
    const int top = dividend.IsZero() ? 0 : std::max(dividend.exponent - divisor.exponent, 0);
    std::uint64_t remainder = 0;  // below u <= 10^17, so ten of it fit
    // Long division, one quotient digit a round, down to the first decimal. For 1.37 / 0.5 the
    // digits 1, 3, 7 are divided by 5: 1 gives 0, 13 gives 2, 37 gives 7 with remainder 2. The
    // whole part is 2, firstFraction 7 and moreFraction true.
    for (int position = top; position >= -1; --position) {
        remainder = remainder * 10 + static_cast<std::uint64_t>(dividend.DigitAt(position + divisor.exponent) - '0');
        const auto digit = static_cast<int>(remainder / u);
        remainder %= u;
        if (position >= 0) {
            // Leading zeros are skipped, since the first digit of a number must not be 0.
            if (digit != 0 || q.whole.count > 0) Append(q.whole, static_cast<char>('0' + digit));
        } else {
            q.firstFraction = digit;
        }
    }
    // Set before stripping, while count still equals the number of integer places: 20 has exponent
    // 1 and is then stored as "2".
    q.whole.exponent = q.whole.count - 1;
    StripTrailingZeros(q.whole);
    // Digits below the first fraction digit were not read.
    q.moreFraction =
        remainder != 0 || (!dividend.IsZero() && dividend.count > dividend.exponent - divisor.exponent + 2);
    return q;
}

ExactDecimal Multiply(const ExactDecimal& whole, ShortDecimal factor)
{
    ExactDecimal out;
    if (whole.IsZero()) return out;
    // Digits from the last one up, carry below 10 x factor.
    std::array<char, ExactDecimal::Capacity> reversed;
    int n = 0;
    std::uint64_t carry = 0;
    const auto put = [&](std::uint64_t digit) {
        assert(n < ExactDecimal::Capacity && "product beyond its capacity");
        reversed[static_cast<std::size_t>(n++)] = static_cast<char>('0' + digit);
    };
    // 25 x 0.05 runs as 25 x 5: 5 x 5 = 25 puts 5 and carries 2, 2 x 5 + 2 = 12 puts 2 and carries
    // 1, which is put last. Reversed that is 125, and with its last digit at 10^-2 the result is
    // 1.25.
    for (int i = whole.count - 1; i >= 0; --i) {
        carry += static_cast<std::uint64_t>(whole.digits[static_cast<std::size_t>(i)] - '0') * factor.significand;
        put(carry % 10);
        carry /= 10;
    }
    for (; carry > 0; carry /= 10) put(carry % 10);
    while (n > 0 && reversed[static_cast<std::size_t>(n - 1)] == '0') --n;
    for (int i = n - 1; i >= 0; --i) Append(out, reversed[static_cast<std::size_t>(i)]);
    const int lastPosition = whole.exponent - (whole.count - 1) + factor.exponent;
    out.exponent = lastPosition + n - 1;
    StripTrailingZeros(out);
    return out;
}

void AddPowerOfTen(ExactDecimal& d, int position)
{
    if (d.IsZero()) {
        d.count = 0;
        Append(d, '1');
        d.exponent = position;
        return;
    }
    // The place lies above the first digit, so zeros are put in front: 5 + 100 becomes "005" and
    // then "105". The leading zero is gone once the digit is raised below.
    if (position > d.exponent) {
        const int shift = d.exponent - position;  // negative: zeros in front
        const int width = -shift;
        assert(d.count + width <= ExactDecimal::Capacity && "exact decimal beyond its capacity");
        std::copy_backward(d.digits.begin(), d.digits.begin() + d.count, d.digits.begin() + d.count + width);
        std::fill(d.digits.begin(), d.digits.begin() + width, '0');
        d.count += width;
        d.exponent = position;
    }
    // Index of the digit to raise. If it lies behind the last digit, zeros fill the gap: 1.5 +
    // 0.001 goes through "1500" to "1501".
    int i = d.exponent - position;
    while (d.count <= i) Append(d, '0');
    for (; i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9'; --i) d.digits[static_cast<std::size_t>(i)] = '0';
    if (i >= 0) {
        ++d.digits[static_cast<std::size_t>(i)];
    } else {  // 99.9 + 0.1: a new leading 1
        assert(d.count < ExactDecimal::Capacity && "exact decimal beyond its capacity");
        std::copy_backward(d.digits.begin(), d.digits.begin() + d.count, d.digits.begin() + d.count + 1);
        d.digits[0] = '1';
        ++d.count;
        ++d.exponent;
    }
    StripTrailingZeros(d);
}

void RoundHalfUpAt(ExactDecimal& d, int position)
{
    // 12.345 at position -2 keeps 1 + 2 + 1 = 4 digits; the next one is 5, so 12.34 becomes 12.35.
    const int keep = d.exponent - position + 1;  // digits at 10^position and above
    if (keep >= d.count) return;
    // The first digit lies at least two places below the position, so the value is under half a
    // unit and becomes 0. With keep 0 it may still round up: 0.7 at position 0 becomes 1.
    if (keep < 0) {
        d.count = 0;
        return;
    }
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.count = keep;
    StripTrailingZeros(d);
    if (up) AddPowerOfTen(d, position);
}

void RoundHalfUpToDigits(ExactDecimal& d, int digits)
{
    // Position of the last digit kept: three digits of 12.345 end at 1 - 3 + 1 = -1, giving 12.3.
    if (d.count > digits) RoundHalfUpAt(d, d.exponent - digits + 1);
}

}  // namespace tarvolino
