/*
 * Checks the header of a compressed file, then rebuilds its content from literal bytes and
 * references to recent output. Both kinds of item also go into a ring buffer, which later
 * references read, so output and window must advance together.
 */
#include "platform/headless/szdd.h"

#include <array>
#include <cstdint>

namespace tarvolino {
namespace {

constexpr std::string_view Magic("SZDD\x88\xF0\x27\x33", 8);
constexpr std::size_t HeaderSize = 14;
constexpr std::size_t WindowSize = 4096;
constexpr std::size_t WindowStart = WindowSize - 16;

}  // namespace

bool IsSzdd(std::string_view bytes)
{
    return bytes.size() >= HeaderSize && bytes.substr(0, Magic.size()) == Magic;
}

std::optional<std::string> ExpandSzdd(std::string_view bytes)
{
    if (!IsSzdd(bytes) || bytes[8] != 'A') return std::nullopt;
    std::uint32_t length = 0;
    // Reads bytes 13 down to 10, so the lowest byte ends up lowest.
    for (int i = 3; i >= 0; --i) length = (length << 8) | static_cast<unsigned char>(bytes[10 + i]);
    // No more than the data could make: at best a flag byte and eight references give
    // 8 * 18 bytes from 17.
    if (length / 9 > bytes.size()) return std::nullopt;

    std::array<char, WindowSize> window;
    window.fill(' ');
    std::size_t at = WindowStart;
    std::string out;
    out.reserve(length);
    std::size_t in = HeaderSize;
    while (in < bytes.size() && out.size() < length) {
        const auto flags = static_cast<unsigned char>(bytes[in++]);
        for (int bit = 0; bit < 8 && in < bytes.size() && out.size() < length; ++bit) {
            if (flags & (1u << bit)) {
                const char c = bytes[in++];
                out += c;
                window[at] = c;
                at = (at + 1) % WindowSize;
                continue;
            }
            // A reference needs two bytes; one alone means truncated data.
            if (in + 1 >= bytes.size()) return std::nullopt;
            const auto low = static_cast<unsigned char>(bytes[in]);
            const auto high = static_cast<unsigned char>(bytes[in + 1]);
            in += 2;
            // The bytes F0 F2 give position 0xFF0 (4080) and count 5.
            std::size_t from = low | ((high & 0xF0u) << 4);
            const std::size_t count = (high & 0x0Fu) + 3;
            // Copies byte by byte because source and target may overlap: after a single literal
            // "a" at 4080, that reference yields five more.
            for (std::size_t k = 0; k < count && out.size() < length; ++k) {
                const char c = window[from];
                from = (from + 1) % WindowSize;
                out += c;
                window[at] = c;
                at = (at + 1) % WindowSize;
            }
        }
    }
    if (out.size() != length) return std::nullopt;
    return out;
}

}  // namespace tarvolino
