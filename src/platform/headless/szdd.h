// The format of the Windows file compressor (files like "SETUP.EX_"): the header
// "SZDD" 88 F0 27 33, the method 'A', the replaced last letter of the name, the expanded
// length (32 bits, little-endian), then LZSS data: each flag byte announces eight items,
// lowest bit first, a set bit one literal byte, a clear bit a two-byte reference into a
// 4096-byte window (12-bit position, 4-bit length + 3) that starts filled with blanks
// and is written from position 4080 on.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvolino {

bool IsSzdd(std::string_view bytes);
// The expanded bytes; nothing when the data is damaged (truncated, or not the length
// the header promises).
std::optional<std::string> ExpandSzdd(std::string_view bytes);

}  // namespace tarvolino
