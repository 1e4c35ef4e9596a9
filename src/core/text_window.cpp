#include "core/text_window.h"

#include <algorithm>

namespace tarvolino {

bool TTextWindow::Reach(std::size_t end)
{
    while (end_ < end && !ended_) {
        // The released front is dropped once it outweighs the rest: moving the live text
        // after every piece would copy it many times over.
        const std::size_t dead = base_ - held_base_;
        if (dead > 0 && dead >= held_.size() / 2) {
            held_.erase(0, dead);
            held_base_ = base_;
        }
        if (!reader_(held_)) ended_ = true;
        end_ = held_base_ + held_.size();
    }
    return end_ >= end;
}

std::string_view TTextWindow::Slice(std::size_t from, std::size_t to) const noexcept
{
    if (!reader_) return whole_.substr(from, to - from);
    return std::string_view(held_).substr(from - held_base_, to - from);
}

void TTextWindow::Release(std::size_t until) noexcept
{
    base_ = std::clamp(until, base_, end_);
}

}  // namespace tarvolino
