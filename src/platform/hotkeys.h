// System-wide hotkeys.
#pragma once

#include "platform/window_handle.h"

#include <cstdint>
#include <functional>

namespace tarvolino {

// Modifier flags of a registration, with the Windows values.
inline constexpr unsigned ModAlt = 0x1;
inline constexpr unsigned ModControl = 0x2;
inline constexpr unsigned ModShift = 0x4;
inline constexpr unsigned ModWin = 0x8;

struct HotkeyCombination {
    unsigned modifiers = 0;
    unsigned virtualKey = 0;
    friend bool operator==(const HotkeyCombination&, const HotkeyCombination&) = default;
};

// A stored hotkey value is a 16-bit key code: the low byte is the virtual key, bits 13,
// 14 and 15 are Shift, Ctrl and Alt.
constexpr HotkeyCombination HotkeyFromKeyCode(std::uint16_t code) noexcept
{
    unsigned modifiers = 0;
    if (code & 0x2000) modifiers |= ModShift;
    if (code & 0x4000) modifiers |= ModControl;
    if (code & 0x8000) modifiers |= ModAlt;
    return {modifiers, code & 0xFFu};
}

class Hotkeys {
public:
    virtual ~Hotkeys() = default;
    // Registers the combination under (owner, id); a press calls onPress on the UI thread.
    // False when the system refuses, above all when the combination is taken already.
    virtual bool Register(WindowHandle owner, int id, HotkeyCombination combination, std::function<void()> onPress) = 0;
    // False when (owner, id) holds no registration.
    virtual bool Unregister(WindowHandle owner, int id) = 0;
};

}  // namespace tarvolino
