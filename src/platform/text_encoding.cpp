/*
 * Converts between Windows-1252 and Unicode around one table for the bytes 0x80 to 0x9F; all other
 * bytes equal their code points. One direction indexes the table and the other searches it, so
 * they stay inverse only while its entries are distinct. The UTF-8 path copies ASCII runs whole
 * and encodes the bytes between them, while the UTF-16 paths go unit by unit.
 */
#include "platform/text_encoding.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace tarvolino {
namespace {

// Code points of the bytes 0x80 to 0x9F; the undefined ones keep their own value.
constexpr std::array<char16_t, 32> kHighControls = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t ToUtf16(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
    return byte;
}

// The byte for a code unit, or -1 when Windows-1252 has none.
int ToByte(char16_t unit)
{
    // Units 0x80 to 0x9F must go through the table: 0x81 is found at index 1 and returns 0x81, but
    // 0x80 is not in it and gives -1.
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return unit;
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == unit) return static_cast<int>(0x80 + i);
    }
    return -1;
}

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::size_t AsciiRunEnd(std::string_view text, std::size_t from) noexcept
{
    // Eight bytes at a time while none has its high bit set.
    std::size_t i = from;
    // The copy into a word avoids an unaligned read. The byte loop below then finds the exact end,
    // within the word that stopped this loop or in a tail shorter than eight bytes, so byte order
    // does not matter.
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        if ((word & 0x8080808080808080ull) != 0) break;
    }
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
    return i;
}

void AppendCp1252AsUtf8(std::string_view text, std::string& out)
{
    std::size_t i = 0;
    while (i < text.size()) {
        // Runs of ASCII, most of any text, are copied whole.
        const std::size_t run = AsciiRunEnd(text, i);
        out.append(text.data() + i, run - i);
        // Without this stop, a text ending in ASCII would be read past its end below.
        if (run == text.size()) break;
        i = run + 1;
        // Every Windows-1252 character lies in the basic plane: at most three bytes.
        const char16_t unit = ToUtf16(static_cast<unsigned char>(text[run]));
        if (unit < 0x80) {
            out += static_cast<char>(unit);
        } else if (unit < 0x800) {
            // Byte 0xE9 stays 0xE9 as a unit and becomes C3 A9.
            out += static_cast<char>(0xC0 | (unit >> 6));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        } else {
            // Byte 0x80 becomes 0x20AC, written as E2 82 AC.
            out += static_cast<char>(0xE0 | (unit >> 12));
            out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        }
    }
}

std::string Cp1252ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    AppendCp1252AsUtf8(text, out);
    return out;
}

std::u16string Cp1252ToUtf16(std::string_view text)
{
    std::u16string result;
    result.reserve(text.size());
    for (char c : text) result.push_back(ToUtf16(static_cast<unsigned char>(c)));
    return result;
}

std::string Utf16ToCp1252(std::u16string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t unit = text[i];
        // The pair D83D DE00 gives one '?' because the low half is skipped too. A lone surrogate
        // falls through to ToByte, which has no byte for it, and also gives one '?'.
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            result.push_back('?');
            ++i;
            continue;
        }
        int byte = ToByte(unit);
        result.push_back(byte < 0 ? '?' : static_cast<char>(byte));
    }
    return result;
}

}  // namespace tarvolino
