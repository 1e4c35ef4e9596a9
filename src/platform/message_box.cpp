/*
 * Works out from the style flags alone which buttons a box has and which one starts focused. Both
 * public functions read the same per-style lists, whose order is the one that a default-button
 * number counts in.
 */
#include "platform/message_box.h"

#include <array>
#include <span>

namespace tarvolino {
namespace {

std::span<const int> Buttons(unsigned flags) noexcept
{
    static constexpr std::array<int, 1> ok{IdOk};
    static constexpr std::array<int, 2> okCancel{IdOk, IdCancel};
    static constexpr std::array<int, 3> abortRetryIgnore{IdAbort, IdRetry, IdIgnore};
    static constexpr std::array<int, 3> yesNoCancel{IdYes, IdNo, IdCancel};
    static constexpr std::array<int, 2> yesNo{IdYes, IdNo};
    static constexpr std::array<int, 2> retryCancel{IdRetry, IdCancel};
    switch (flags & MbButtonsMask) {
    case MbOkCancel:
        return okCancel;
    case MbAbortRetryIgnore:
        return abortRetryIgnore;
    case MbYesNoCancel:
        return yesNoCancel;
    case MbYesNo:
        return yesNo;
    case MbRetryCancel:
        return retryCancel;
    default:
        return ok;
    }
}

}  // namespace

int DefaultButton(unsigned flags) noexcept
{
    const auto buttons = Buttons(flags);
    // The shift turns the default-button bits into a zero-based index. MbYesNo | MbDefButton2 is
    // 0x104, index 1, IdNo; with MbDefButton3 the index is 2, past the two buttons, so IdYes.
    const std::size_t index = (flags & MbDefMask) >> 8;
    return index < buttons.size() ? buttons[index] : buttons[0];
}

bool HasButton(unsigned flags, int button) noexcept
{
    for (int candidate : Buttons(flags))
        if (candidate == button) return true;
    return false;
}

}  // namespace tarvolino
