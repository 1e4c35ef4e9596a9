// The clipboard and its viewer chain on the window manager.
#pragma once

#include <windows.h>

#include <map>

#include "platform/clipboard.h"

namespace tarvolino {

class Win32Clipboard final : public Clipboard {
public:
    ~Win32Clipboard() override;
    bool HasText() const override;
    std::optional<std::string> GetText() override;
    bool SetText(std::string_view text) override;
    std::uint32_t ChangeNumber() const override;
    ClipboardViewerJoin JoinViewerChain(ClipboardViewerHandlers handlers) override;
    void LeaveViewerChain(WindowHandle self, WindowHandle next) override;
    void ForwardDraw(WindowHandle next) override;
    void ForwardChangeChain(WindowHandle next, WindowHandle leaving, WindowHandle after) override;

private:
    // Viewer windows this object created, each with its handlers.
    std::map<HWND, ClipboardViewerHandlers> viewers_;
    HWND owner_ = nullptr;  // the clipboard's owner for our writes
};

}  // namespace tarvolino
