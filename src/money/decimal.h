// Exact decimal numbers: an amount as it was written, a rate as the table gives it.
// Money is decided on these, never on a double.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvolino {

// sign x digits x 10^-scale. The digits are kept as written, trailing zeros included
// ("45,00" has scale 2), so that an amount keeps its decimals; comparisons are by value.
class Decimal {
public:
    Decimal() = default;  // zero

    // `digits` holds '0'..'9' only; leading zeros are dropped. The empty text is zero.
    static Decimal FromDigits(bool negative, std::string_view digits, std::int32_t scale);
    static Decimal FromDigitString(bool negative, std::string&& digits, std::int32_t scale);
    static Decimal FromInteger(std::int64_t value);
    static const Decimal& One();
    // The shortest decimal that reads back as `value` (0.01 for the double nearest to
    // 0.01): the number a value known only as a double was written as. None for infinite
    // and NaN values.
    static std::optional<Decimal> FromDouble(double value);
    // A plain C-locale number: optional '-', digits, optional '.' and digits, optional
    // exponent "e"/"E" with optional sign. For tables and tests.
    static std::optional<Decimal> Parse(std::string_view text);

    bool IsZero() const noexcept { return digits_.empty(); }
    bool IsNegative() const noexcept { return negative_; }
    // The digits without leading zeros; empty for zero.
    const std::string& Digits() const noexcept { return digits_; }
    std::int32_t Scale() const noexcept { return scale_; }

    Decimal Abs() const;
    Decimal Negated() const;
    // The value times 10^power, exactly; the decimals written stay where they are digits
    // ("1,2" times 10^6 is 1200000, "50" times 10^-2 is 0.50).
    Decimal TimesPowerOfTen(std::int32_t power) const;
    // Trailing zeros of the digits removed (the scale lowered accordingly).
    Decimal Normalised() const;

    // Power of ten of the leading digit (2 for 123.4, -2 for 0.05); 0 for zero.
    std::int64_t LeadingPosition() const noexcept;
    // The digit standing for 10^position, 0..9.
    int DigitAt(std::int64_t position) const noexcept;

    // "-1234.5" with the given decimal symbol and no grouping; exactly the digits held.
    std::string ToPlainText(char decimalSymbol = '.') const;

    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) noexcept;
    friend bool operator==(const Decimal& a, const Decimal& b) noexcept { return (a <=> b) == 0; }

private:
    bool negative_ = false;  // never set for zero
    std::string digits_;
    std::int32_t scale_ = 0;
};

// Rounding on magnitudes: commercial takes halves away from zero, up goes away from zero,
// down towards it.
enum class RoundingDirection { Commercial, Up, Down };

// Keeps the digits down to 10^position, rounding the magnitude half away from zero.
Decimal RoundHalfAwayAt(const Decimal& value, std::int64_t position);

}  // namespace tarvolino
