/*
 * Converts between text with a chosen decimal symbol and numbers, either double or exact Decimal.
 * For reading, PlainNumber checks the text and rewrites it with a point, and std::from_chars or
 * Decimal::Parse does the conversion. For writing, both number types are reduced to significant
 * digits and a power of ten, which GeneralFormat lays out. Overloads without a symbol fetch the
 * captured one at each call.
 */
#include "money/regional_number.h"

#include <charconv>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <system_error>

#include "money/regional.h"
#include "base/text_utils.h"

namespace tarvolino {
namespace {

// A plain range check does not depend on the locale and, unlike std::isdigit, is well defined for
// negative char values.
bool IsDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

// Cuts the leading run of digits off `text` and returns it as a view into the same characters; it
// is empty if there is none.
std::string_view TakeDigits(std::string_view& text) noexcept
{
    std::size_t n = 0;
    while (n < text.size() && IsDigit(text[n])) ++n;
    const std::string_view digits = text.substr(0, n);
    text.remove_prefix(n);
    return digits;
}

// Without a sign both arguments stay untouched, so `negative` must be initialised by the caller.
bool TakeSign(std::string_view& text, bool& negative) noexcept
{
    if (text.empty() || (text.front() != '+' && text.front() != '-')) return false;
    negative = text.front() == '-';
    text.remove_prefix(1);
    return true;
}

// The number in the C form both parsers read ("-12.5e-3"); none when the text is no
// such number.
std::optional<std::string> PlainNumber(std::string_view text, char decimalSymbol)
{
    std::string_view rest = TrimSpaces(text);
    bool negative = false;
    TakeSign(rest, negative);
    const std::string_view integerDigits = TakeDigits(rest);
    std::string_view fractionDigits;
    // Digits may be missing on one side of the symbol: with ',' as the symbol, "12," and ",5" are
    // read, but "," alone is rejected below.
    if (!rest.empty() && rest.front() == decimalSymbol) {
        rest.remove_prefix(1);
        fractionDigits = TakeDigits(rest);
    }
    if (integerDigits.empty() && fractionDigits.empty()) return std::nullopt;
    bool exponentNegative = false;
    std::string_view exponentDigits;
    if (!rest.empty() && (rest.front() == 'e' || rest.front() == 'E')) {
        rest.remove_prefix(1);
        TakeSign(rest, exponentNegative);
        exponentDigits = TakeDigits(rest);
        // An exponent letter must be followed by digits, so "1e" and "1e-" are no numbers.
        if (exponentDigits.empty()) return std::nullopt;
    }
    // Any leftover character rejects the text. With ',' as the symbol, "1.234,5" stops at the
    // point and is refused instead of being read as 1.
    if (!rest.empty()) return std::nullopt;

    std::string plain;
    // The 5 covers the characters that may be added: '-', '0', '.', 'e' and the '-' of the
    // exponent.
    plain.reserve(integerDigits.size() + fractionDigits.size() + exponentDigits.size() + 5);
    // A plus sign is dropped because std::from_chars does not accept a leading one; " +,50E+3"
    // becomes "0.50e3".
    if (negative) plain += '-';
    plain += integerDigits.empty() ? std::string_view("0") : integerDigits;
    if (!fractionDigits.empty()) {
        plain += '.';
        plain += fractionDigits;
    }
    if (!exponentDigits.empty()) {
        plain += 'e';
        if (exponentNegative) plain += '-';
        plain += exponentDigits;
    }
    return plain;
}

// The general format of a number whose significant digits (no trailing zero) stand for
// d.ddd x 10^exponent.
std::string GeneralFormat(bool negative, std::string_view digits, std::int64_t exponent, char decimalSymbol)
{
    std::string out;
    if (negative) out += '-';
    // There must be at least one digit. Digits "15" with exponent 20 give "1,5E20" when the symbol
    // is ','.
    if (exponent < -5 || exponent >= 15) {
        out += digits.front();
        if (digits.size() > 1) {
            out += decimalSymbol;
            out.append(digits, 1);
        }
        out += 'E';
        out += std::to_string(exponent);
        return out;
    }
    if (exponent < 0) {
        out += '0';
        out += decimalSymbol;
        // The zeros between the symbol and the first digit: exponent -5 needs four, as in 0.00001.
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
        return out;
    }
    // The number of digits before the symbol. With exponent 2, "12345" is split after three digits
    // into 123.45; with exponent 3, "12" is filled up to 1200.
    const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) {
        out += digits;
        out.append(whole - digits.size(), '0');
    } else {
        out.append(digits, 0, whole);
        out += decimalSymbol;
        out.append(digits, whole);
    }
    return out;
}

}  // namespace

double ParseFloatDef(std::string_view text, double defaultValue, char decimalSymbol) noexcept
{
    // Building the plain text can allocate, and an exception leaving this noexcept function would
    // end the program.
    try {
        const std::optional<std::string> plain = PlainNumber(text, decimalSymbol);
        if (!plain) return defaultValue;
        double value = 0;
        const auto [end, error] = std::from_chars(plain->data(), plain->data() + plain->size(), value);
        if (error != std::errc() || end != plain->data() + plain->size()) return defaultValue;
        return value;
    } catch (const std::bad_alloc&) {
        return defaultValue;
    }
}

std::optional<Decimal> ParseDecimal(std::string_view text, char decimalSymbol)
{
    const std::optional<std::string> plain = PlainNumber(text, decimalSymbol);
    if (!plain) return std::nullopt;
    // The result can still be none here, when Decimal::Parse refuses the number.
    return Decimal::Parse(*plain);
}

std::optional<Decimal> ParseDecimal(std::string_view text)
{
    return ParseDecimal(text, SystemDecimalSymbol());
}

double ParseFloatDef(std::string_view text, double defaultValue) noexcept
{
    return ParseFloatDef(text, defaultValue, SystemDecimalSymbol());
}

std::string FloatToStr(double value, char decimalSymbol)
{
    // NaN is the only value that differs from itself.
    if (value != value) return "NAN";
    if (value == std::numeric_limits<double>::infinity()) return "INF";
    if (value == -std::numeric_limits<double>::infinity()) return "-INF";
    // Catches negative zero as well, which would otherwise be written as "-0".
    if (value == 0) return "0";

    // 15 significant digits "d.dddddddddddddde+x", then trailing zeros dropped.
    char buffer[64];
    // 14 places after the point plus the digit before it make 15. 1234.5 becomes
    // "1.23450000000000e+03", then digits "12345" and exponent 3.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    std::string_view mantissa = text.substr(0, e);
    int exponent = 0;
    // std::from_chars takes a minus sign but no plus, so a '+' after the 'e' is skipped.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
    const bool negative = mantissa.front() == '-';
    std::string digits;
    for (char c : mantissa)
        if (IsDigit(c)) digits += c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    return GeneralFormat(negative, digits, exponent, decimalSymbol);
}

std::string DecimalToStr(const Decimal& value, char decimalSymbol)
{
    if (value.IsZero()) return "0";
    // GeneralFormat expects digits without trailing zeros. Unlike FloatToStr, nothing is cut to 15
    // digits here.
    const Decimal digits = value.Normalised();
    return GeneralFormat(value.IsNegative(), digits.Digits(), digits.LeadingPosition(), decimalSymbol);
}

std::string DecimalToStr(const Decimal& value)
{
    return DecimalToStr(value, SystemDecimalSymbol());
}

std::string FloatToStr(double value)
{
    return FloatToStr(value, SystemDecimalSymbol());
}

}  // namespace tarvolino
