// Backend peers. A control or menu may own one peer: the Win32 backend's real window or
// menu. The control's own state is always the truth; it tells its peer which property
// changed and the peer reads the new value from the control. User input that arrives at
// a real window goes back through the control's input entry points (the same ones the
// simulation calls), and a peer suppresses the notifications its own updates cause.
// The headless backend has no peers: controls keep state only.
#pragma once

#include "platform/window_handle.h"
#include "ui/types.h"

#include <memory>
#include <optional>
#include <vector>

namespace tarvolino {

class TControl;
class TMenu;
class TMenuItem;

enum class Property {
    Text,
    Hint,
    Bounds,
    Visible,
    Enabled,
    Font,
    Color,
    Checked,
    Items,
    ItemIndex,
    Selection,
    ReadOnly,
    Picture,
    Position,
    HotKey,
    ActivePage,
    Focus,
    Style,
    Default,
    CharFormat,
    WindowState,
    Active  // a form became the active window of the program
};

class ControlPeer {
public:
    virtual ~ControlPeer() = default;
    virtual void Sync(Property property) = 0;
    // The window as the platform services know it (owner of hotkeys, tray icons, message
    // boxes); None when the peer has none.
    virtual WindowHandle Handle() const { return WindowHandle::None; }
    // A form's window on the screen with its frame, in design units; none without one.
    virtual std::optional<TRect> FrameRect() const { return std::nullopt; }
};

enum class MenuProperty { Caption, Checked, Default, Enabled, Visible, ShortCut, Items };

class MenuPeer {
public:
    virtual ~MenuPeer() = default;
    virtual void Sync(TMenuItem& item, MenuProperty property) = 0;
    // Shows a popup menu at a screen point and returns when it closes, with the item
    // picked in it (not yet clicked), or null.
    virtual TMenuItem* Popup(TPoint at) = 0;
};

class PeerFactory {
public:
    virtual ~PeerFactory() = default;
    // Called when a control first needs its window (its form is shown or it is added to
    // a form whose windows exist); the parent's peer exists already.
    virtual std::unique_ptr<ControlPeer> CreatePeer(TControl& control) = 0;
    virtual std::unique_ptr<MenuPeer> CreateMenuPeer(TMenu& menu) = 0;
    // The work area of every screen (without task bars), the primary screen's first, in
    // design units.
    virtual std::vector<TRect> WorkAreas() const { return {}; }
};

}  // namespace tarvolino
