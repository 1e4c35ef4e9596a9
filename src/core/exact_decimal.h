// Exact decimal arithmetic for rounding amounts: the exact value of a double, the
// decimal a unit stands for, and the few operations rounding needs. Fixed capacity, no
// allocation.
#pragma once

#include <array>
#include <cstdint>

namespace tarvolino {

// A non-negative decimal number d0.d1d2... x 10^exponent with d0 not 0 and no trailing
// zero digit; count 0 is zero.
struct ExactDecimal {
    // Every digit of any double (767 significant ones) and every product of rounding.
    static constexpr int Capacity = 800;

    std::array<char, Capacity> digits;  // '0'..'9'
    int count = 0;
    int exponent = 0;  // power of ten of digits[0]

    bool IsZero() const { return count == 0; }
    // The digit standing for 10^position, '0' outside the digits.
    char DigitAt(int position) const
    {
        const int i = exponent - position;
        return i >= 0 && i < count ? digits[static_cast<std::size_t>(i)] : '0';
    }
};

// A decimal of at most 17 significant digits, significand x 10^exponent, significand > 0.
struct ShortDecimal {
    std::uint64_t significand = 1;
    int exponent = 0;
};

// The exact value of a finite v >= 0.
ExactDecimal ExactValue(double v);

// The shortest decimal that reads back as the finite v > 0: the number the double was
// written as (0.01 for the double nearest to 0.01).
ShortDecimal ShortestDecimal(double v);

// Power of ten of the leading digit of a short decimal.
int LeadingPosition(ShortDecimal d);

struct Quotient {
    ExactDecimal whole;         // the integer part
    int firstFraction = 0;      // the first digit after the decimal point, 0..9
    bool moreFraction = false;  // any non-zero fraction beyond that digit
};

// dividend / divisor, exactly.
Quotient Divide(const ExactDecimal& dividend, ShortDecimal divisor);

// whole x factor, exactly.
ExactDecimal Multiply(const ExactDecimal& whole, ShortDecimal factor);

// d += 10^position.
void AddPowerOfTen(ExactDecimal& d, int position);

// Drops every digit below 10^position, rounding half up (on a magnitude: half away from
// zero).
void RoundHalfUpAt(ExactDecimal& d, int position);

// Keeps at most `digits` (>= 1) significant digits, rounding half up.
void RoundHalfUpToDigits(ExactDecimal& d, int digits);

}  // namespace tarvolino
