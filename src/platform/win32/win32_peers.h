// The form toolkit's controls as real windows: a peer per control, created from the
// control tree, kept in sync with the control's state, and feeding user input back into
// the control's input entry points. Layout is designed at 120 pixels per inch and
// scaled to the screen's.
#pragma once

#include <windows.h>

#include "ui/peer.h"

namespace tarvolino {

class Win32PeerFactory final : public PeerFactory {
public:
    Win32PeerFactory();
    std::unique_ptr<ControlPeer> CreatePeer(TControl& control) override;
    std::unique_ptr<MenuPeer> CreateMenuPeer(TMenu& menu) override;
    std::vector<TRect> WorkAreas() const override;

    // Dialog keys (Tab, Enter, Esc) and key handlers of our forms, before the system's
    // controls see the key; true when the message has been used. For the message loop.
    static bool PreTranslate(MSG& msg);
};

// Design units (120 pixels per inch) to screen pixels and back.
int ScaleToScreen(int design);
int ScaleFromScreen(int screen);

// The window of a control that has a Windows peer; nullptr otherwise.
HWND PeerWindow(const TControl& control);

}  // namespace tarvolino
