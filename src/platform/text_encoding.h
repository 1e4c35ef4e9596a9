// Windows-1252 <-> UTF-16, the one conversion used where text crosses into the wide
// system API. Every byte maps to a code unit and back unchanged (the five bytes
// Windows-1252 leaves undefined map to the C1 controls of the same value).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvolino {

std::u16string Cp1252ToUtf16(std::string_view text);

// Characters Windows-1252 cannot hold become '?', one per character (a surrogate pair
// is one character; a lone surrogate is one too).
std::string Utf16ToCp1252(std::u16string_view text);

// The end of the run of ASCII characters (below 0x80) that begins at from.
std::size_t AsciiRunEnd(std::string_view text, std::size_t from) noexcept;

// Windows-1252 as UTF-8, for terminals and files outside the program.
void AppendCp1252AsUtf8(std::string_view text, std::string& out);
std::string Cp1252ToUtf8(std::string_view text);

}  // namespace tarvolino
