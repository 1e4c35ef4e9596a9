// The system's modal message box.
#pragma once

#include "platform/window_handle.h"

#include <string_view>

namespace tarvolino {

// Style flags and button identifiers, with the values of the Windows message box.
inline constexpr unsigned MbOk = 0x0;
inline constexpr unsigned MbOkCancel = 0x1;
inline constexpr unsigned MbAbortRetryIgnore = 0x2;
inline constexpr unsigned MbYesNoCancel = 0x3;
inline constexpr unsigned MbYesNo = 0x4;
inline constexpr unsigned MbRetryCancel = 0x5;
inline constexpr unsigned MbButtonsMask = 0xF;
inline constexpr unsigned MbIconHand = 0x10;
inline constexpr unsigned MbIconError = MbIconHand;
inline constexpr unsigned MbIconStop = MbIconHand;
inline constexpr unsigned MbIconQuestion = 0x20;
inline constexpr unsigned MbIconExclamation = 0x30;
inline constexpr unsigned MbIconWarning = MbIconExclamation;
inline constexpr unsigned MbIconAsterisk = 0x40;
inline constexpr unsigned MbIconInformation = MbIconAsterisk;
inline constexpr unsigned MbIconMask = 0xF0;
inline constexpr unsigned MbDefButton1 = 0x000;
inline constexpr unsigned MbDefButton2 = 0x100;
inline constexpr unsigned MbDefButton3 = 0x200;
inline constexpr unsigned MbDefMask = 0xF00;
inline constexpr unsigned MbApplModal = 0x0000;
inline constexpr unsigned MbSystemModal = 0x1000;
inline constexpr unsigned MbTaskModal = 0x2000;
inline constexpr unsigned MbSetForeground = 0x10000;
inline constexpr unsigned MbTopmost = 0x40000;

inline constexpr int IdOk = 1;
inline constexpr int IdCancel = 2;
inline constexpr int IdAbort = 3;
inline constexpr int IdRetry = 4;
inline constexpr int IdIgnore = 5;
inline constexpr int IdYes = 6;
inline constexpr int IdNo = 7;

// The button a box with these flags has focused when it opens (MbDefButtonN picks the
// N-th button; a number beyond the buttons picks the first, as the system does).
int DefaultButton(unsigned flags) noexcept;
// Whether a box with these flags has a button with that identifier.
bool HasButton(unsigned flags, int button) noexcept;

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // Shows the box modally and returns the identifier of the button pressed. The owner
    // may be WindowHandle::None.
    virtual int Show(WindowHandle owner, std::string_view text, std::string_view caption, unsigned flags) = 0;
};

}  // namespace tarvolino
