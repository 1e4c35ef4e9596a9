#include "core/scale_words.h"

namespace tarvolino {
namespace {

struct ScaleWord {
    std::string_view text;
    int power;
    bool case_sensitive;
};

// "billion" is 10^9 in English, but a capitalised "Billion" may be the German 10^12: that
// one is left out rather than read a thousand times wrong. "m" is a scale word only in
// lower case and only with a currency beside it (it is metres, too).
constexpr ScaleWord kScaleWords[] = {
    {"Tsd.", 3, false},      {"Tsd", 3, false},        {"Tausend", 3, false},    {"thousand", 3, false},
    {"Mio.", 6, false},      {"Mio", 6, false},        {"Mill.", 6, false},      {"Million", 6, false},
    {"Millionen", 6, false}, {"millions", 6, false},   {"m", 6, true},           {"Mrd.", 9, false},
    {"Mrd", 9, false},       {"Milliarde", 9, false},  {"Milliarden", 9, false}, {"milliard", 9, false},
    {"milliards", 9, false}, {"billion", 9, true},     {"billions", 9, true},    {"bn", 9, false},
    {"Billionen", 12, false},
};

// Joined to a number only the short English forms are written.
constexpr ScaleWord kJoinedScaleWords[] = {{"m", 6, true}, {"bn", 9, false}};

// Scale words are ASCII: folding the ASCII capitals is enough, any other character of
// the word already differs.
constexpr char FoldAscii(char c) noexcept
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

bool Equals(std::string_view word, const ScaleWord& scale) noexcept
{
    if (word.size() != scale.text.size()) return false;
    if (scale.case_sensitive) return word == scale.text;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (FoldAscii(word[i]) != FoldAscii(scale.text[i])) return false;
    return true;
}

}  // namespace

int ScaleWordPower(std::string_view word) noexcept
{
    // The longest scale word has ten letters.
    if (word.size() > 10 || !MayBeScaleWord(word)) return 0;
    for (const ScaleWord& scale : kScaleWords)
        if (Equals(word, scale)) return scale.power;
    return 0;
}

TJoinedScale JoinedScaleSuffix(std::string_view word) noexcept
{
    // Every joined scale word ends in "m" or "n"; most words end here.
    if (word.empty() || ((word.back() | 0x20) != 'm' && (word.back() | 0x20) != 'n')) return {};
    for (const ScaleWord& scale : kJoinedScaleWords) {
        const std::size_t n = scale.text.size();
        if (word.size() <= n) continue;
        const char before = word[word.size() - n - 1];
        if (before >= '0' && before <= '9' && Equals(word.substr(word.size() - n), scale)) return {n, scale.power};
    }
    return {};
}

}  // namespace tarvolino
