// The native tools' boundary between UTF-8 (files, arguments, terminals) and the
// program's Windows-1252 text.
// Characters Windows-1252 cannot hold stand in the text as one placeholder character each
// and are written back exactly as they came.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvolino {

inline constexpr char kPlaceholder = '\x81';  // undefined in Windows-1252

struct TDecodedText {
    std::string Text;  // Windows-1252, one byte per character of the input
    struct Kept {
        std::size_t Offset;    // of the placeholder in Text
        std::string Original;  // its UTF-8 bytes
    };
    std::vector<Kept> KeptCharacters;  // in text order
};

struct TDecodeError {
    std::size_t ByteOffset;
};

// Fails at the first byte that does not begin or continue a valid UTF-8 sequence.
std::optional<TDecodedText> DecodeUtf8(std::string_view bytes, TDecodeError* error = nullptr);
// The same, reusing the bytes' memory for the text.
std::optional<TDecodedText> DecodeUtf8InPlace(std::string bytes, TDecodeError* error = nullptr);

// Appends Text[from, to) as UTF-8, the kept characters as they came.
void AppendUtf8Span(const TDecodedText& decoded, std::size_t from, std::size_t to, std::string& out);
// Appends Windows-1252 text of the program as UTF-8.
void AppendUtf8(std::string_view cp1252, std::string& out);

}  // namespace tarvolino
