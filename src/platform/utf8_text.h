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

// Decodes UTF-8 that arrives in pieces; a character cut off at the end of one piece is
// completed by the next.
class TUtf8Decoder {
public:
    // Decodes raw, appending the text to text; the bytes of a character cut off at its end
    // stay in raw unless last. False at the first invalid byte, which error then names,
    // counted from the first byte of the first piece plus skipped_before.
    bool Decode(std::string& raw, bool last, std::string& text, TDecodeError* error);
    // The kept characters, in text order, by their offset in the whole text.
    const std::vector<TDecodedText::Kept>& KeptCharacters() const noexcept { return kept_; }
    // Those before offset are written: no longer needed.
    void ForgetBefore(std::size_t offset);

    std::size_t skipped_before = 0;  // bytes in front of the first piece (a byte order mark)

private:
    std::size_t bytes_read_ = 0;
    std::size_t written_ = 0;
    std::vector<TDecodedText::Kept> kept_;
};

// Appends Text[from, to) as UTF-8, the kept characters as they came.
void AppendUtf8Span(const TDecodedText& decoded, std::size_t from, std::size_t to, std::string& out);
// The same for a slice of a text that begins at offset in the whole text, kept holding
// (at least) the kept characters of the slice.
void AppendUtf8Span(std::string_view slice, std::size_t offset, const std::vector<TDecodedText::Kept>& kept,
                    std::string& out);
// Appends Windows-1252 text of the program as UTF-8.
void AppendUtf8(std::string_view cp1252, std::string& out);

}  // namespace tarvolino
