/*
 * Turns UTF-8 into one-byte-per-character Windows-1252 text and back without loss. DecodeRun does
 * the decoding for both the whole-string functions and the piecewise TUtf8Decoder; a character
 * with no Windows-1252 byte becomes kPlaceholder in the text, and its original bytes go into a
 * list ordered by offset. AppendUtf8Span walks that list beside the text and puts the original
 * bytes back. Text and list therefore belong together: shifting characters in one without the
 * other breaks the way back.
 */
#include "platform/utf8_text.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/text_encoding.h"

namespace tarvolino {
namespace {

// Code point of each Windows-1252 byte; 0 for the five undefined ones, which are kept.
const std::array<char32_t, 256>& CodePoints()
{
    static const std::array<char32_t, 256> table = [] {
        std::array<char32_t, 256> t{};
        std::string all(256, '\0');
        for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<char>(i);
        const std::u16string wide = Cp1252ToUtf16(all);
        // Indexing by byte value relies on the conversion giving one UTF-16 unit per byte.
        for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = wide[static_cast<std::size_t>(i)];
        // With these entries at 0, ByteOf never returns 0x81, so a placeholder byte in decoded
        // text always has a kept entry. U+0081 itself (bytes C2 81) is kept as well.
        for (int undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) t[static_cast<std::size_t>(undefined)] = 0;
        return t;
    }();
    return table;
}

std::optional<char> ByteOf(char32_t code_point)
{
    if (code_point < 0x80) return static_cast<char>(code_point);
    if (code_point >= 0xA0 && code_point <= 0xFF) return static_cast<char>(code_point);
    const auto& table = CodePoints();
    // Only 0x80 to 0x9F differ from the code point's own number, so just these 32 entries are
    // searched: U+20AC is found at 0x80.
    for (int i = 0x80; i < 0xA0; ++i)
        if (table[static_cast<std::size_t>(i)] == code_point && code_point != 0) return static_cast<char>(i);
    return std::nullopt;
}

}  // namespace

std::optional<TDecodedText> DecodeUtf8(std::string_view bytes, TDecodeError* error)
{
    return DecodeUtf8InPlace(std::string(bytes), error);
}

namespace {

struct TDecodedRun {
    std::size_t Read = 0;     // bytes
    std::size_t Written = 0;  // characters
    bool Ok = true;
    std::size_t ErrorAt = 0;  // of the bytes
};

// Decodes bytes into out, which may be the bytes' own memory: no character takes more
// bytes in Windows-1252 than in UTF-8, so the text is written behind the reading
// position. A character cut off at the end stays unread unless the bytes are the last.
// Kept characters are recorded at offset + their place in out.
TDecodedRun DecodeRun(std::string_view bytes, char* out, bool last, std::size_t offset,
                      std::vector<TDecodedText::Kept>& kept)
{
    TDecodedRun run;
    std::size_t written = 0;
    std::size_t i = 0;
    auto fail = [&](std::size_t at) {
        run.Ok = false;
        run.ErrorAt = at;
        return run;
    };
    while (i < bytes.size()) {
        // Runs of ASCII, most of any text, stay where they are or move whole.
        const std::size_t ascii = AsciiRunEnd(bytes, i);
        // Source and target may overlap when decoding in place, hence memmove; until the first
        // multi-byte character both positions are equal and nothing is copied.
        if (out + written != bytes.data() + i) std::memmove(out + written, bytes.data() + i, ascii - i);
        written += ascii - i;
        i = ascii;
        if (i == bytes.size()) break;
        const auto b = static_cast<unsigned char>(bytes[i]);
        std::size_t length;
        char32_t c;
        // C0 and C1 could only start overlong two-byte forms, so they are refused here and the
        // later overlong test needs no case for length 2.
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            c = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            c = b & 0x07;
        } else {
            return fail(i);
        }
        const std::size_t available = std::min(length, bytes.size() - i);
        if (available < length && last) return fail(i);
        // The bytes already present are checked before waiting for more, so a wrong continuation
        // byte is reported at once and not held over to the next piece.
        for (std::size_t k = 1; k < available; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return fail(i + k);
        if (available < length) break;  // completed by the next piece
        // Each continuation byte adds six bits: E2 82 AC starts with 2, then gives 0x82, then
        // 0x20AC.
        for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
        // Refuses longer forms than needed (E0 80 80 gives 0), surrogates, and values past the
        // Unicode range (F4 90 80 80 gives 0x110000). The error names the lead byte.
        if (overlong || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return fail(i);
        if (const std::optional<char> byte = ByteOf(c)) {
            out[written] = *byte;
        } else {
            // The original bytes must be copied before the placeholder is written, because in
            // place the write can land on the first of them.
            kept.push_back({offset + written, std::string(bytes.substr(i, length))});
            out[written] = kPlaceholder;
        }
        ++written;
        i += length;
    }
    run.Read = i;
    run.Written = written;
    return run;
}

}  // namespace

std::optional<TDecodedText> DecodeUtf8InPlace(std::string bytes, TDecodeError* error)
{
    TDecodedText decoded;
    const TDecodedRun run = DecodeRun(bytes, bytes.data(), true, 0, decoded.KeptCharacters);
    if (!run.Ok) {
        if (error) error->ByteOffset = run.ErrorAt;
        return std::nullopt;
    }
    bytes.resize(run.Written);
    decoded.Text = std::move(bytes);
    return decoded;
}

bool TUtf8Decoder::Decode(std::string& raw, bool last, std::string& text, TDecodeError* error)
{
    // The text is only appended to, and kept offsets count from written_, not from old_size, so
    // the caller may empty text between pieces.
    const std::size_t old_size = text.size();
    // Room for the worst case, one character per byte; the second resize trims it. After a failure
    // Written is still 0, which takes text back to its old length.
    text.resize(old_size + raw.size());
    const TDecodedRun run = DecodeRun(raw, text.data() + old_size, last, written_, kept_);
    text.resize(old_size + run.Written);
    if (!run.Ok) {
        if (error) error->ByteOffset = skipped_before + bytes_read_ + run.ErrorAt;
        return false;
    }
    // The bytes of a cut-off character stay at the front of raw; the caller appends the next piece
    // behind them. They are not in bytes_read_ yet, so error offsets remain correct.
    raw.erase(0, run.Read);
    bytes_read_ += run.Read;
    written_ += run.Written;
    return true;
}

void TUtf8Decoder::ForgetBefore(std::size_t offset)
{
    // The binary search relies on ascending offsets; an entry exactly at offset stays.
    const auto end = std::lower_bound(kept_.begin(), kept_.end(), offset,
                                      [](const TDecodedText::Kept& k, std::size_t at) { return k.Offset < at; });
    kept_.erase(kept_.begin(), end);
}

void AppendUtf8Span(const TDecodedText& decoded, std::size_t from, std::size_t to, std::string& out)
{
    AppendUtf8Span(std::string_view(decoded.Text).substr(from, to - from), from, decoded.KeptCharacters, out);
}

void AppendUtf8Span(std::string_view slice, std::size_t offset, const std::vector<TDecodedText::Kept>& kept,
                    std::string& out)
{
    const std::size_t to = offset + slice.size();
    auto next = std::lower_bound(kept.begin(), kept.end(), offset,
                                 [](const TDecodedText::Kept& k, std::size_t at) { return k.Offset < at; });
    std::size_t i = 0;
    for (; next != kept.end() && next->Offset < to; ++next) {
        AppendCp1252AsUtf8(slice.substr(i, next->Offset - offset - i), out);
        out += next->Original;
        // Steps over the placeholder itself. With offset 10, a slice of 5 and a kept character at
        // 12, this writes slice[0, 2), the original bytes, then the slice from 3 on.
        i = next->Offset - offset + 1;
    }
    AppendCp1252AsUtf8(slice.substr(i), out);
}

void AppendUtf8(std::string_view cp1252, std::string& out)
{
    AppendCp1252AsUtf8(cp1252, out);
}

}  // namespace tarvolino
