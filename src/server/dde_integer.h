// Integers in DDE command arguments: leading blanks, an optional sign, then decimal
// digits, or hexadecimal digits after "$", "x" or "0x"; nothing may follow the digits.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvolino {

// Nothing when the text is no such integer or leaves the 32-bit range. Hexadecimal
// digits may fill all 32 bits ("$FFFFFFFF" is -1).
std::optional<std::int32_t> ParseDdeInteger(std::string_view text) noexcept;

// The integer, or default_value when the text is none.
inline std::int32_t DdeNumber(std::string_view text, std::int32_t default_value) noexcept
{
    return ParseDdeInteger(text).value_or(default_value);
}

}  // namespace tarvolino
