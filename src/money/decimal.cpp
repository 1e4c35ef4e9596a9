/*
 * Implements exact decimals as a sign, a string of digits and a scale. FromDigits and
 * FromDigitString strip leading zeros and keep zero unsigned, and the other functions rely on
 * this: an empty digit string means zero, and the digit count together with the scale gives the
 * magnitude. Text and doubles enter through Parse, which hands its digits to FromDigits.
 * Comparison and rounding then address digits by their power of ten through LeadingPosition and
 * DigitAt.
 */
#include "money/decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace tarvolino {
namespace {

// Exponents beyond this are no number anybody writes; they would only cost memory.
constexpr std::int64_t kLargestExponent = 4000;

bool IsDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

// Half the int32 range leaves headroom: negating a clamped scale or adding two of them still fits
// an int32.
std::int32_t ClampScale(std::int64_t scale) noexcept
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(scale, std::numeric_limits<std::int32_t>::min() / 2,
                                                              std::numeric_limits<std::int32_t>::max() / 2));
}

}  // namespace

// The scale survives even when no digit does, so 0.00 keeps its two decimals. A minus sign on zero
// is dropped.
Decimal Decimal::FromDigits(bool negative, std::string_view digits, std::int32_t scale)
{
    Decimal d;
    const std::size_t first = digits.find_first_not_of('0');
    if (first != std::string_view::npos) d.digits_.assign(digits.substr(first));
    d.negative_ = negative && !d.digits_.empty();
    d.scale_ = scale;
    return d;
}

// Same result as FromDigits, but takes over the caller's buffer instead of copying the digits.
Decimal Decimal::FromDigitString(bool negative, std::string&& digits, std::int32_t scale)
{
    Decimal d;
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        d.scale_ = scale;
        return d;
    }
    digits.erase(0, first);
    d.digits_ = std::move(digits);
    d.negative_ = negative;
    d.scale_ = scale;
    return d;
}

Decimal Decimal::FromInteger(std::int64_t value)
{
    const bool negative = value < 0;
    // The magnitude of the smallest int64 does not fit an int64.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // The magnitude has at most 19 digits, so the conversion cannot run out of room.
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr;
    return FromDigits(negative, std::string_view(buffer, static_cast<std::size_t>(end - buffer)), 0);
}

const Decimal& Decimal::One()
{
    static const Decimal one = FromDigits(false, "1", 0);
    return one;
}

std::optional<Decimal> Decimal::FromDouble(double value)
{
    if (!std::isfinite(value)) return std::nullopt;
    char buffer[40];
    // Without a precision argument to_chars writes the shortest text that reads back as the same
    // double. It may carry an exponent, which Parse accepts.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (result.ec != std::errc()) return std::nullopt;
    return Parse(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

std::optional<Decimal> Decimal::Parse(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::string digits;
    std::int64_t fraction = 0;
    bool point = false;
    std::size_t i = 0;
    // Stops at the first character that is neither a digit nor the first point. Either side of the
    // point may be empty, so "5." and ".5" pass, but a lone point has no digits and is refused
    // below.
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            digits += c;
            if (point) ++fraction;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits.empty()) return std::nullopt;
    std::int64_t exponent = 0;
    if (i < text.size()) {
        if (text[i] != 'e' && text[i] != 'E') return std::nullopt;
        std::string_view e = text.substr(i + 1);
        bool exponent_negative = false;
        if (!e.empty() && (e.front() == '-' || e.front() == '+')) {
            exponent_negative = e.front() == '-';
            e.remove_prefix(1);
        }
        if (e.empty() || !std::all_of(e.begin(), e.end(), IsDigit)) return std::nullopt;
        // Leading zeros do not count towards the six digits allowed. The limit keeps the sum below
        // from overflowing before it is compared with the largest exponent.
        const std::size_t significant = e.find_first_not_of('0');
        if (significant != std::string_view::npos && e.size() - significant > 6) return std::nullopt;
        for (char c : e) exponent = exponent * 10 + (c - '0');
        if (exponent > kLargestExponent) return std::nullopt;
        if (exponent_negative) exponent = -exponent;
    }
    // Each decimal raises the scale and the exponent lowers it: 12.5e3 has digits 125 and scale 1
    // - 3 = -2, which is 12500.
    return FromDigits(negative, digits, ClampScale(fraction - exponent));
}

Decimal Decimal::Abs() const
{
    Decimal d = *this;
    d.negative_ = false;
    return d;
}

Decimal Decimal::Negated() const
{
    Decimal d = *this;
    d.negative_ = !negative_ && !digits_.empty();
    return d;
}

Decimal Decimal::TimesPowerOfTen(std::int32_t power) const
{
    Decimal d = *this;
    // Moving the scale is enough here and leaves the digits alone: 1.234 times 10^2 keeps 1234 and
    // goes from scale 3 to 1, giving 123.4.
    if (power <= 0 || power <= scale_) {
        d.scale_ = ClampScale(std::int64_t{scale_} - power);
        return d;
    }
    // The scale would drop below zero, so the zeros are written out: 1.2 times 10^6 appends 6 - 1
    // = 5 zeros to 12. Zero gets none, since its digit string must stay empty.
    if (!d.digits_.empty()) d.digits_.append(static_cast<std::size_t>(power - scale_), '0');
    d.scale_ = 0;
    return d;
}

Decimal Decimal::Normalised() const
{
    Decimal d = *this;
    if (d.digits_.empty()) {
        d.scale_ = 0;
        return d;
    }
    // The first digit is never 0, so the search always finds one. 4500 with scale 2 becomes 45
    // with scale 0, and 1200 with scale 0 becomes 12 with scale -2.
    const std::size_t last = d.digits_.find_last_not_of('0');
    const std::size_t zeros = d.digits_.size() - 1 - last;
    d.digits_.resize(last + 1);
    d.scale_ = ClampScale(std::int64_t{d.scale_} - static_cast<std::int64_t>(zeros));
    return d;
}

std::int64_t Decimal::LeadingPosition() const noexcept
{
    if (digits_.empty()) return 0;
    return static_cast<std::int64_t>(digits_.size()) - 1 - scale_;
}

int Decimal::DigitAt(std::int64_t position) const noexcept
{
    // Digits are stored from the highest power down, so the index is the distance below the
    // leading position. Positions outside the number read as 0, which the comparison needs when
    // one number has fewer digits.
    const std::int64_t i = LeadingPosition() - position;
    if (digits_.empty() || i < 0 || i >= static_cast<std::int64_t>(digits_.size())) return 0;
    return digits_[static_cast<std::size_t>(i)] - '0';
}

std::string Decimal::ToPlainText(char decimalSymbol) const
{
    std::string out;
    if (negative_) out += '-';
    if (digits_.empty()) {
        out += '0';
        if (scale_ > 0) {
            out += decimalSymbol;
            out.append(static_cast<std::size_t>(scale_), '0');
        }
        return out;
    }
    const auto size = static_cast<std::int64_t>(digits_.size());
    // A negative scale stands for zeros that are not stored: 12 with scale -2 prints as 1200.
    if (scale_ <= 0) {
        out += digits_;
        out.append(static_cast<std::size_t>(-std::int64_t{scale_}), '0');
    } else if (size > scale_) {
        // The symbol falls inside the digits: 12345 with scale 2 splits after 5 - 2 = 3 digits,
        // giving 123.45.
        out.append(digits_, 0, static_cast<std::size_t>(size - scale_));
        out += decimalSymbol;
        out.append(digits_, static_cast<std::size_t>(size - scale_));
    } else {
        // Every digit lies behind the symbol: 5 with scale 3 needs 3 - 1 = 2 zeros first, giving
        // 0.005.
        out += '0';
        out += decimalSymbol;
        out.append(static_cast<std::size_t>(scale_ - size), '0');
        out += digits_;
    }
    return out;
}

// The sign decides first, then the leading position, then the digits from the top down. 45 and
// 45.00 are equal here although their digits and scales differ.
std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) noexcept
{
    if (a.negative_ != b.negative_) return a.negative_ ? std::strong_ordering::less : std::strong_ordering::greater;
    if (a.digits_.empty() || b.digits_.empty()) {
        if (a.digits_.empty() && b.digits_.empty()) return std::strong_ordering::equal;
        // Neither is negative here unless both are, and then the non-zero one is less.
        const bool a_less = a.digits_.empty() != a.negative_;
        return a_less ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    std::strong_ordering magnitude = a.LeadingPosition() <=> b.LeadingPosition();
    if (magnitude == 0) {
        const std::int64_t leading = a.LeadingPosition();
        const std::int64_t lowest = std::min(leading - static_cast<std::int64_t>(a.digits_.size()) + 1,
                                             leading - static_cast<std::int64_t>(b.digits_.size()) + 1);
        for (std::int64_t p = leading; p >= lowest && magnitude == 0; --p) magnitude = a.DigitAt(p) <=> b.DigitAt(p);
    }
    // Among negative numbers the larger magnitude is the lesser value, so the result is reversed.
    if (a.negative_) return 0 <=> magnitude;
    return magnitude;
}

Decimal RoundHalfAwayAt(const Decimal& value, std::int64_t position)
{
    const std::string& digits = value.Digits();
    const std::int64_t size = static_cast<std::int64_t>(digits.size());
    const std::int64_t lowest = value.LeadingPosition() - size + 1;  // position of the last digit
    const auto scale = ClampScale(-position);
    if (digits.empty()) return Decimal::FromDigits(false, "", std::max(scale, value.Scale()));
    // Nothing lies below the position, so the value returns unpadded: 1.5 rounded to hundredths
    // stays 1.5.
    if (lowest >= position) return value;
    // For 123.456 and position -2 this is 2 + 2 + 1 = 5 digits, 12345; the next digit, 6, rounds
    // it to 123.46.
    const std::int64_t keep = value.LeadingPosition() - position + 1;  // digits at or above position
    // The value is then less than a tenth of 10^position, too small to round up.
    if (keep < 0) return Decimal::FromDigits(false, "", scale);
    const bool up = value.DigitAt(position - 1) >= 5;
    std::string kept = keep == 0 ? std::string() : digits.substr(0, static_cast<std::size_t>(keep));
    if (up) {
        std::size_t i = kept.size();
        for (; i > 0; --i) {
            if (kept[i - 1] != '9') {
                ++kept[i - 1];
                break;
            }
            kept[i - 1] = '0';
        }
        // The carry ran off the front, or no digit was kept. 9.96 to tenths turns 99 into 00 and
        // then 100, which is 10.0; 7 to tens keeps nothing and becomes 1 with scale -1, which is
        // 10.
        if (i == 0) kept.insert(kept.begin(), '1');
    }
    return Decimal::FromDigits(value.IsNegative(), kept, scale);
}

}  // namespace tarvolino
