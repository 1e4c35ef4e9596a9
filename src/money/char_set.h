// A set of 8-bit characters, as the recognizer and the configuration use them.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace tarvolino {

// One bit per character code in four 64-bit words: the upper two bits of the code choose the word,
// the lower six the bit. Code 65 is bit 1 of word 1.
class TCharSet {
public:
    constexpr TCharSet() noexcept = default;
    constexpr TCharSet(std::initializer_list<unsigned char> codes) noexcept
    {
        for (unsigned char c : codes) Add(c);
    }

    // Every character of the text except the blank.
    static constexpr TCharSet OfTextWithoutBlanks(std::string_view text) noexcept
    {
        TCharSet set;
        for (char c : text)
            if (c != ' ') set.Add(static_cast<unsigned char>(c));
        return set;
    }

    // Both ends belong to the range; a first above last gives the empty set.
    static constexpr TCharSet Range(unsigned char first, unsigned char last) noexcept
    {
        TCharSet set;
        // The counter is wider than a character, so with last at 255 it reaches 256 and stops
        // instead of wrapping to 0.
        for (unsigned code = first; code <= last; ++code) set.Add(static_cast<unsigned char>(code));
        return set;
    }

    // The one being shifted must be 64 bits wide, as the shift goes up to 63.
    constexpr void Add(unsigned char c) noexcept { bits_[c >> 6] |= std::uint64_t{1} << (c & 63); }
    // The cast selects the unsigned overload; without it the call would recurse into itself.
    constexpr void Add(char c) noexcept { Add(static_cast<unsigned char>(c)); }
    constexpr void Remove(unsigned char c) noexcept { bits_[c >> 6] &= ~(std::uint64_t{1} << (c & 63)); }

    constexpr bool Contains(unsigned char c) const noexcept { return (bits_[c >> 6] >> (c & 63)) & 1; }
    constexpr bool Contains(char c) const noexcept { return Contains(static_cast<unsigned char>(c)); }

    constexpr void Clear() noexcept { bits_[0] = bits_[1] = bits_[2] = bits_[3] = 0; }
    constexpr std::size_t Count() const noexcept
    {
        return static_cast<std::size_t>(std::popcount(bits_[0]) + std::popcount(bits_[1]) + std::popcount(bits_[2]) +
                                        std::popcount(bits_[3]));
    }

    constexpr bool Empty() const noexcept { return (bits_[0] | bits_[1] | bits_[2] | bits_[3]) == 0; }

    constexpr TCharSet operator|(const TCharSet& other) const noexcept
    {
        TCharSet set;
        for (int i = 0; i < 4; ++i) set.bits_[i] = bits_[i] | other.bits_[i];
        return set;
    }
    constexpr TCharSet& operator|=(const TCharSet& other) noexcept { return *this = *this | other; }
    // Comparing the words is enough, since each set has exactly one bit pattern.
    constexpr bool operator==(const TCharSet&) const noexcept = default;

private:
    std::uint64_t bits_[4] = {0, 0, 0, 0};
};

}  // namespace tarvolino
