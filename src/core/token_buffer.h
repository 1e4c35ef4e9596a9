// The text of a conversion session and its table of words.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvolino {

class TTokenBuffer {
public:
    static constexpr std::size_t MaxTextLength = 65535;
    static constexpr std::size_t MaxWords = 1024;

    // Replaces the text and splits it into words. A text longer than MaxTextLength is
    // refused (offsets are 16-bit): the buffer is left empty and false is returned.
    bool Assign(std::string_view text);
    void Clear() noexcept;

    bool HasText() const noexcept { return has_text_; }
    std::string_view Text() const noexcept { return text_; }
    std::size_t Length() const noexcept { return text_.size(); }
    std::size_t WordCount() const noexcept { return word_count_; }
    std::size_t WordStart(std::size_t index) const noexcept { return starts_[index]; }
    std::size_t WordLength(std::size_t index) const noexcept { return lengths_[index]; }

    // The word's text, whole; empty when the index lies outside the table.
    std::string_view GetWord(std::size_t index) const noexcept;
    // The first word from index on that holds a digit; WordCount() when none does.
    std::size_t NextWordWithDigit(std::size_t index) const noexcept;


private:
    friend void SplitWords(TTokenBuffer& buffer);
    void Split(std::string_view text);

    std::string text_;
    bool has_text_ = false;
    std::size_t word_count_ = 0;
    std::array<std::uint16_t, MaxWords + 1> starts_{};
    std::array<std::uint16_t, MaxWords + 1> lengths_{};
    // One bit per word: it holds a digit. Every amount has one, most words none.
    std::array<std::uint64_t, (MaxWords + 63) / 64> with_digit_{};
};

// Fills the word table from the buffer's text (at most MaxWords words; stops at a NUL).
void SplitWords(TTokenBuffer& buffer);

// Characters that end a word before them, and characters that end a word after them.
bool IsBreakBefore(unsigned char c) noexcept;
bool IsBreakAfter(unsigned char c) noexcept;

}  // namespace tarvolino
