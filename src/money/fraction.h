// Exact quotients of decimals: a conversion through the unrounded euro, rounded only
// when it is written.
#pragma once

#include <compare>
#include <cstdint>

#include "money/decimal.h"

namespace tarvolino {

// The exact quotient Numerator / Denominator (Denominator > 0): a conversion through the
// unrounded euro before it is rounded.
struct Fraction {
    Decimal Numerator;
    Decimal Denominator = Decimal::One();

    static Fraction Of(const Decimal& value) { return {value, Decimal::One()}; }
    bool IsZero() const noexcept { return Numerator.IsZero(); }
    bool IsNegative() const noexcept { return Numerator.IsNegative(); }
    // The same numerator and denominator (not only the same quotient).
    bool operator==(const Fraction&) const = default;
};

Decimal Multiply(const Decimal& a, const Decimal& b);
// a / b for b != 0.
Fraction Divide(const Decimal& a, const Decimal& b);
Fraction Multiply(const Fraction& a, const Decimal& b);
// a / b for b != 0.
Fraction Divide(const Fraction& a, const Decimal& b);

std::strong_ordering Compare(const Fraction& a, const Decimal& b);

// Power of ten of the leading digit of |value| (floor of log10); 0 for zero.
std::int64_t LeadingPosition(const Fraction& value);

// The multiple of `unit` (> 0) that |value| rounds to in that direction: exact.
Decimal RoundToMultiple(const Fraction& value, const Decimal& unit, RoundingDirection direction);


}  // namespace tarvolino
