/*
 * Converts and trims short texts byte by byte, with failed parses reported as nullopt.
 */
#include "base/text_utils.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace tarvolino {

char LowerCaseLatin1(char c) noexcept
{
    const auto code = static_cast<unsigned char>(c);
    const bool ascii_capital = code >= 'A' && code <= 'Z';
    // The gap at 215 is the multiplication sign, which has no lower case.
    const bool latin1_capital = (code >= 192 && code <= 214) || (code >= 216 && code <= 222);
    return ascii_capital || latin1_capital ? static_cast<char>(code + 32) : c;
}

std::string LowerCaseLatin1(std::string_view text)
{
    std::string result(text);
    for (char& c : result) c = LowerCaseLatin1(c);
    return result;
}

std::string_view TrimSpaces(std::string_view text) noexcept
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

std::unique_ptr<char[]> NewCString(std::string_view text)
{
    auto copy = std::make_unique<char[]>(text.size() + 1);
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!text.empty()) std::memcpy(copy.get(), text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

std::string IntToStr(long long value)
{
    // The longest value takes 20 characters, a sign and 19 digits. to_chars writes no terminator,
    // so the string is built from the end pointer.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void AppendHexByte(std::string& out, unsigned char byte)
{
    constexpr char kDigits[] = "0123456789ABCDEF";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xF];
}

namespace {
int HexValue(char c) noexcept
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace

std::optional<char> TakeHexByte(std::string_view& text) noexcept
{
    if (text.size() < 2) return std::nullopt;
    const int high = HexValue(text[0]);
    const int low = HexValue(text[1]);
    // Both digits are checked before anything is taken off, so a failure leaves the text
    // unchanged.
    if (high < 0 || low < 0) return std::nullopt;
    text.remove_prefix(2);
    return static_cast<char>(high * 16 + low);
}

std::optional<std::int32_t> ParseDecimalInt(std::string_view text) noexcept
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    std::int64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        // Checking after each digit keeps the 64-bit sum from overflowing on long input. The limit
        // is 2147483648 because that magnitude is valid with a minus sign.
        if (magnitude > std::int64_t{1} << 31) return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    // Rejects 2147483648 without a minus sign, which the check in the loop lets through.
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace tarvolino
