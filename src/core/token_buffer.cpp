#include "core/token_buffer.h"

#include "core/char_set.h"

namespace tarvolino {
namespace {

constexpr TCharSet BreakAfterSet{33, 34, 37, 40, 41, 43, 47, 58, 59, 60, 61, 62, 63, 91, 93, 123, 125, 167, 176};
constexpr TCharSet BreakBeforeSet = BreakAfterSet | TCharSet::Range(0, 32);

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
    word_count_ = 0;
}

std::string_view TTokenBuffer::GetWord(std::size_t index) const noexcept
{
    if (index >= word_count_) return {};
    return std::string_view(text_).substr(starts_[index], lengths_[index]);
}

bool TTokenBuffer::SplitOnly(std::string_view text)
{
    Clear();
    if (text.size() > MaxTextLength) return false;
    Split(text);
    return true;
}

void SplitWords(TTokenBuffer& buffer)
{
    buffer.Split(buffer.text_);
}

void TTokenBuffer::Split(std::string_view text)
{
    TTokenBuffer& buffer = *this;
    const std::size_t length = text.size();
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    std::size_t p = 0;
    std::size_t n = 0;
    while (p < length && at(p) != 0 && n < TTokenBuffer::MaxWords) {
        while (p < length && at(p) >= 1 && at(p) <= 32) ++p;
        if (p >= length || at(p) == 0) break;
        const std::size_t start = p;
        ++p;
        while (p < length && !BreakBeforeSet.Contains(at(p)) && !BreakAfterSet.Contains(at(p - 1))) ++p;
        buffer.starts_[n] = static_cast<std::uint16_t>(start);
        buffer.lengths_[n] = static_cast<std::uint16_t>(p - start);
        ++n;
    }
    buffer.word_count_ = n;
}

}  // namespace tarvolino
