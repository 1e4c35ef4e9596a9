/*
 * Reads a 32-bit integer from a command argument, decimal or hexadecimal, after optional leading
 * blanks and one sign. The whole rest of the text must be digits; anything else, even a trailing
 * blank, gives no value.
 */
#include "server/dde_integer.h"

namespace tarvolino {

namespace {

int HexDigit(char c) noexcept
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::int32_t> ParseDdeInteger(std::string_view text) noexcept
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    bool hex = false;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // Nothing is left to read, as in "", "-" or "0x".
    if (i == text.size()) return std::nullopt;

    std::uint64_t value = 0;
    // Negative decimals reach one further: "-2147483648" is accepted, "2147483648" is not.
    const std::uint64_t limit = hex ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
    for (; i < text.size(); ++i) {
        const int digit = hex ? HexDigit(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (digit < 0) return std::nullopt;
        value = value * (hex ? 16 : 10) + static_cast<unsigned>(digit);
        // Tested after each digit, so value stays within 32 bits and the next multiplication
        // cannot overflow 64.
        if (value > limit) return std::nullopt;
    }
    // Hexadecimal fills the 32 bits as they stand; the sign then negates the result.
    const std::uint32_t bits = static_cast<std::uint32_t>(negative ? 0u - value : value);
    // "$FFFFFFFF" becomes -1 and "-$FFFFFFFF" becomes 1.
    return static_cast<std::int32_t>(bits);
}

}  // namespace tarvolino
