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
        for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = wide[static_cast<std::size_t>(i)];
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
    for (int i = 0x80; i < 0xA0; ++i)
        if (table[static_cast<std::size_t>(i)] == code_point && code_point != 0) return static_cast<char>(i);
    return std::nullopt;
}

}  // namespace

std::optional<TDecodedText> DecodeUtf8(std::string_view bytes, TDecodeError* error)
{
    return DecodeUtf8InPlace(std::string(bytes), error);
}

std::optional<TDecodedText> DecodeUtf8InPlace(std::string bytes, TDecodeError* error)
{
    // No character takes more bytes in Windows-1252 than in UTF-8: the text is written
    // over the bytes it comes from, behind the reading position.
    TDecodedText decoded;
    std::string& text = bytes;
    std::size_t written = 0;
    std::size_t i = 0;
    auto fail = [&](std::size_t at) {
        if (error) error->ByteOffset = at;
        return std::nullopt;
    };
    while (i < bytes.size()) {
        // Runs of ASCII, most of any text, stay where they are or move whole.
        const std::size_t run = AsciiRunEnd(bytes, i);
        if (written != i) std::memmove(&text[written], &bytes[i], run - i);
        written += run - i;
        i = run;
        if (i == bytes.size()) break;
        const auto b = static_cast<unsigned char>(bytes[i]);
        std::size_t length;
        char32_t c;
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
        if (i + length > bytes.size()) return fail(i);
        for (std::size_t k = 1; k < length; ++k) {
            const auto cont = static_cast<unsigned char>(bytes[i + k]);
            if ((cont & 0xC0) != 0x80) return fail(i + k);
            c = (c << 6) | (cont & 0x3F);
        }
        const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
        if (overlong || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return fail(i);
        if (const std::optional<char> byte = ByteOf(c)) {
            text[written] = *byte;
        } else {
            decoded.KeptCharacters.push_back({written, bytes.substr(i, length)});
            text[written] = kPlaceholder;
        }
        ++written;
        i += length;
    }
    text.resize(written);
    decoded.Text = std::move(text);
    return decoded;
}

void AppendUtf8Span(const TDecodedText& decoded, std::size_t from, std::size_t to, std::string& out)
{
    const auto& kept = decoded.KeptCharacters;
    auto next = std::lower_bound(kept.begin(), kept.end(), from,
                                 [](const TDecodedText::Kept& k, std::size_t offset) { return k.Offset < offset; });
    const std::string_view text(decoded.Text);
    std::size_t i = from;
    for (; next != kept.end() && next->Offset < to; ++next) {
        AppendCp1252AsUtf8(text.substr(i, next->Offset - i), out);
        out += next->Original;
        i = next->Offset + 1;
    }
    AppendCp1252AsUtf8(text.substr(i, to - i), out);
}

void AppendUtf8(std::string_view cp1252, std::string& out)
{
    AppendCp1252AsUtf8(cp1252, out);
}

}  // namespace tarvolino
