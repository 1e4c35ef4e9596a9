// The icon in the notification area of the task bar.
#pragma once

#include "platform/window_handle.h"

#include <functional>
#include <string>

namespace tarvolino {

// Mouse messages a tray icon reports, with the Windows values.
inline constexpr unsigned WmMouseMove = 0x200;
inline constexpr unsigned WmLButtonDown = 0x201;
inline constexpr unsigned WmLButtonUp = 0x202;
inline constexpr unsigned WmLButtonDblClk = 0x203;
inline constexpr unsigned WmRButtonDown = 0x204;
inline constexpr unsigned WmRButtonUp = 0x205;

struct TrayIconData {
    WindowHandle owner = WindowHandle::None;
    unsigned id = 0;
    unsigned callbackMessage = 0;  // the message the system would send to the owner
    int iconResource = 0;          // resource identifier of the icon picture
    std::string tip;               // Windows-1252; the system shows at most 63 characters
    // Called with the mouse message (WmLButtonDblClk, WmRButtonDown, ...).
    std::function<void(unsigned mouseMessage)> onMouse;
};

class TrayIcons {
public:
    virtual ~TrayIcons() = default;
    // False when an icon with this owner and id exists already or the shell refuses.
    virtual bool Add(const TrayIconData& icon) = 0;
    // Replaces tip, picture and callback of the icon with this owner and id.
    virtual bool Modify(const TrayIconData& icon) = 0;
    virtual bool Delete(WindowHandle owner, unsigned id) = 0;
};

}  // namespace tarvolino
