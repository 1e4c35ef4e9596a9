// Top-level windows and message boxes on the window manager.
#pragma once

#include <windows.h>

#include <map>

#include "platform/cursor.h"
#include "platform/message_box.h"
#include "platform/top_level_windows.h"

namespace tarvolino {

inline HWND ToHwnd(WindowHandle window)
{
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
}
inline WindowHandle ToHandle(HWND hwnd)
{
    return static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(hwnd));
}

// The handler of a created window receives the program's own messages (WM_USER and
// above, registered messages); the system's messages below WM_USER get the default
// handling, so a handler cannot break the window by answering them with 0.
class Win32TopLevelWindows final : public TopLevelWindows {
public:
    ~Win32TopLevelWindows() override;
    WindowHandle Create(std::string_view className, std::string_view title, WindowMessageHandler handler) override;
    bool SetTitle(WindowHandle window, std::string_view title) override;
    void Destroy(WindowHandle window) override;
    WindowHandle Find(std::optional<std::string_view> className, std::optional<std::string_view> title,
                      WindowHandle after = WindowHandle::None) const override;
    std::optional<std::intptr_t> Send(WindowHandle window, const WindowMessage& message) override;
    bool Post(WindowHandle window, const WindowMessage& message) override;
    void SetForeground(WindowHandle window) override;
    void SetMessageHandler(WindowHandle window, unsigned message, WindowMessageHandler handler) override;

private:
    std::map<HWND, WindowMessageHandler*> created_;
};

class Win32Cursor final : public Cursor {
public:
    ScreenPoint Position() const override;
};

class Win32MessageBoxes final : public MessageBoxService {
public:
    int Show(WindowHandle owner, std::string_view text, std::string_view caption, unsigned flags) override;
};

}  // namespace tarvolino
