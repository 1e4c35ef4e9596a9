// A text read piece by piece: the part not yet released is held, addressed by offsets in
// the whole text, so that a long input needs no more memory than its look-ahead.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tarvolino {

class TTextWindow {
public:
    // Appends the next piece of the text to into (at least one character); false when the
    // text has ended.
    using TReader = std::function<bool(std::string& into)>;

    explicit TTextWindow(TReader reader) : reader_(std::move(reader)) {}
    // A text held whole elsewhere, which must outlive the window.
    explicit TTextWindow(std::string_view whole) noexcept : whole_(whole), end_(whole.size()), ended_(true) {}

    std::size_t Base() const noexcept { return base_; }  // the first character held
    std::size_t End() const noexcept { return end_; }    // after the last one read
    bool Ended() const noexcept { return ended_; }       // nothing lies beyond End()

    // Reads until the text up to end is held or has ended; true when it is held.
    bool Reach(std::size_t end);
    // Base() <= from <= to <= End().
    std::string_view Slice(std::size_t from, std::size_t to) const noexcept;
    // The text before until (at most End()) is no longer needed.
    void Release(std::size_t until) noexcept;

private:
    TReader reader_;
    std::string_view whole_;
    std::string held_;  // from offset held_base_ on; what lies before base_ is dead
    std::size_t held_base_ = 0;
    std::size_t base_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
};

}  // namespace tarvolino
