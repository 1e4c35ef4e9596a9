/*
 * Cuts a session's text into words and keeps them as offsets and lengths into one owned string, so
 * no word is copied. Assign replaces the text and runs the split, which also notes in a bitmap
 * which words hold a digit. NextWordWithDigit reads that bitmap to jump to the next possible
 * amount. Look-ups are valid only up to the word count, which Clear sets back to zero.
 */
#include "core/token_buffer.h"

#include <algorithm>
#include <array>

#include "money/char_set.h"

namespace tarvolino {
namespace {

constexpr TCharSet BreakAfterSet{33, 34, 37, 40, 41, 43, 47, 58, 59, 60, 61, 62, 63, 91, 93, 123, 125, 167, 176};
// Control characters and the space end a word before them but are not break-after characters. "(DM
// 5)" thus gives the words "(", "DM", "5" and ")".
constexpr TCharSet BreakBeforeSet = BreakAfterSet | TCharSet::Range(0, 32);
static_assert((BreakAfterSet | BreakBeforeSet) == BreakBeforeSet, "the splitter relies on it");

// The splitter's view of each byte, one table look-up a byte instead of two set tests.
enum : std::uint8_t { kBreakBefore = 1, kBreakAfter = 2, kDigit = 4, kSpace = 8 };
constexpr std::array<std::uint8_t, 256> ByteClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    for (unsigned c = 0; c < 256; ++c) {
        const auto b = static_cast<unsigned char>(c);
        std::uint8_t k = 0;
        if (BreakBeforeSet.Contains(b)) k |= kBreakBefore;
        if (BreakAfterSet.Contains(b)) k |= kBreakAfter;
        if (b >= '0' && b <= '9') k |= kDigit;
        if (b >= 1 && b <= 32) k |= kSpace;
        classes[c] = k;
    }
    return classes;
}();

}  // namespace

bool IsBreakBefore(unsigned char c) noexcept
{
    return BreakBeforeSet.Contains(c);
}
bool IsBreakAfter(unsigned char c) noexcept
{
    return BreakAfterSet.Contains(c);
}

bool TTokenBuffer::Assign(std::string_view text)
{
    Clear();
    if (text.size() > MaxTextLength) return false;
    text_.assign(text);
    has_text_ = true;
    if (!text_.empty()) SplitWords(*this);
    return true;
}

void TTokenBuffer::Clear() noexcept
{
    text_.clear();
    has_text_ = false;
    // The tables keep their old entries; the zero count alone makes them unreachable.
    word_count_ = 0;
}

std::string_view TTokenBuffer::GetWord(std::size_t index) const noexcept
{
    if (index >= word_count_) return {};
    return std::string_view(text_).substr(starts_[index], lengths_[index]);
}

std::size_t TTokenBuffer::NextWordWithDigit(std::size_t index) const noexcept
{
    // The shift drops the words before index: for 70 it reads block 1 shifted by 6. An empty block
    // moves index to the next multiple of 64.
    for (std::size_t block = index / 64; index < word_count_; block = index / 64) {
        const std::uint64_t bits = with_digit_[block] >> (index % 64);
        if (bits != 0) return std::min(word_count_, index + static_cast<std::size_t>(std::countr_zero(bits)));
        index = (block + 1) * 64;
    }
    return word_count_;
}

void SplitWords(TTokenBuffer& buffer)
{
    buffer.Split(buffer.text_);
}

void TTokenBuffer::Split(std::string_view text)
{
    const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = begin + text.size();
    with_digit_.fill(0);
    const unsigned char* p = begin;
    std::size_t n = 0;
    while (p < end && *p != 0 && n < MaxWords) {
        while (p < end && (ByteClasses[*p] & kSpace) != 0) ++p;
        if (p >= end || *p == 0) break;
        const unsigned char* const start = p;
        std::uint8_t seen = ByteClasses[*p++];
        // Every character that breaks after it breaks before it too: inside a word only
        // the next character's own class decides.
        if ((seen & kBreakAfter) == 0) {
            for (; p < end; ++p) {
                const std::uint8_t k = ByteClasses[*p];
                if ((k & kBreakBefore) != 0) break;
                seen |= k;
            }
        }
        // The casts lose nothing, since Assign refuses texts beyond 65535 characters.
        starts_[n] = static_cast<std::uint16_t>(start - begin);
        lengths_[n] = static_cast<std::uint16_t>(p - start);
        if ((seen & kDigit) != 0) with_digit_[n / 64] |= std::uint64_t{1} << (n % 64);
        ++n;
    }
    word_count_ = n;
}

}  // namespace tarvolino
