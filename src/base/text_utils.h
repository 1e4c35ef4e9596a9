// Small text routines shared by both programs. All texts are Windows-1252 bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tarvolino {

// Lower-cases A-Z and the Latin-1 capitals 192-214 and 216-222; every other byte stays.
char LowerCaseLatin1(char c) noexcept;
std::string LowerCaseLatin1(std::string_view text);

// Removes blanks (code 32 only) from both ends; tabs and other control characters stay.
std::string_view TrimSpaces(std::string_view text) noexcept;

// An owning zero-terminated copy (length + 1 bytes) for APIs that take a C string.
std::unique_ptr<char[]> NewCString(std::string_view text);

std::string IntToStr(long long value);

// Two upper-case hex digits of a byte, appended; the escapes of our text file forms.
void AppendHexByte(std::string& out, unsigned char byte);
// Two hex digits (either case) at the start of `text`, taken off it; nothing otherwise.
std::optional<char> TakeHexByte(std::string_view& text) noexcept;

// An optional sign and decimal digits, nothing else, within 32 bits.
std::optional<std::int32_t> ParseDecimalInt(std::string_view text) noexcept;

constexpr int Max(int a, int b) noexcept
{
    return a > b ? a : b;
}

}  // namespace tarvolino
