// Words that scale the number of an amount: "3 Mio. DM", "DM 2.6 billion", "€45m".
#pragma once

#include <cstddef>
#include <string_view>

namespace tarvolino {

// The power of ten a word standing after a number scales it by ("Mio." 6, "billion" 9),
// 0 for any other word. The word as written, punctuation included.
int ScaleWordPower(std::string_view word) noexcept;
// False when no scale word begins like the word, by its first letter (t, m or b in
// either case); asked for every number's next word, so inline.
inline bool MayBeScaleWord(std::string_view word) noexcept
{
    if (word.empty()) return false;
    const char first = static_cast<char>(word.front() | 0x20);
    return first == 't' || first == 'm' || first == 'b';
}

// A scale word joined to the end of a number ("2.6m", "1.2bn"): its length and power;
// length 0 when the word does not end in one after a digit.
struct TJoinedScale {
    std::size_t Length = 0;
    int Power = 0;
};
TJoinedScale JoinedScaleSuffix(std::string_view word) noexcept;

}  // namespace tarvolino
