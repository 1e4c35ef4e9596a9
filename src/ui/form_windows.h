// Peers for a backend without real controls (the headless platform): every form gets a
// top-level window from the platform's window service, so that it has a handle the
// services can own, other programs can find it by its caption and send it messages,
// exactly as they find a form's window on Windows. Other controls keep state only.
#pragma once

#include "platform/top_level_windows.h"
#include "ui/peer.h"

namespace tarvolino {

// The class name the forms' windows carry, on both backends.
inline constexpr std::string_view FormWindowClass = "TarvolinoForm";

class FormWindowPeers final : public PeerFactory {
public:
    explicit FormWindowPeers(TopLevelWindows& windows) : windows_(windows) {}
    std::unique_ptr<ControlPeer> CreatePeer(TControl& control) override;
    std::unique_ptr<MenuPeer> CreateMenuPeer(TMenu&) override { return nullptr; }

private:
    TopLevelWindows& windows_;
};

}  // namespace tarvolino
