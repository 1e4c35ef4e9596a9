// Top-level windows that other programs can find by class and title, and the window
// messages sent or posted to them. This is how a running instance is recognised and how
// outside clients poke the server window.
#pragma once

#include "platform/window_handle.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <string_view>

namespace tarvolino {

inline constexpr unsigned WmUser = 0x400;

struct WindowMessage {
    unsigned id = 0;
    std::uintptr_t wparam = 0;
    std::intptr_t lparam = 0;
};

// Called for every message the window receives; the result is the message's result.
using WindowMessageHandler = std::function<std::intptr_t(const WindowMessage&)>;

class TopLevelWindows {
public:
    virtual ~TopLevelWindows() = default;

    // Creates a hidden top-level window of this class and title whose messages go to the
    // handler (which may be empty). WindowHandle::None when the system refuses.
    virtual WindowHandle Create(std::string_view className, std::string_view title, WindowMessageHandler handler) = 0;
    virtual bool SetTitle(WindowHandle window, std::string_view title) = 0;
    virtual void Destroy(WindowHandle window) = 0;

    // The first top-level window after `after` (None: from the start) whose class and
    // title match; an absent criterion matches every window. Any program's windows count.
    virtual WindowHandle Find(std::optional<std::string_view> className, std::optional<std::string_view> title,
                              WindowHandle after = WindowHandle::None) const = 0;

    // Lets a service take one message of a window (a form's window, another service's
    // owner): the handler answers it before the window's own handling. An empty handler
    // gives the message back. The window's destruction removes its handlers.
    virtual void SetMessageHandler(WindowHandle window, unsigned message, WindowMessageHandler handler) = 0;

    // Delivers at once and returns the handler's result; nothing when the window is gone.
    virtual std::optional<std::intptr_t> Send(WindowHandle window, const WindowMessage& message) = 0;
    // Queues the message for the window's thread; false when the window is gone.
    virtual bool Post(WindowHandle window, const WindowMessage& message) = 0;

    // Makes the window the foreground window, as before a popup menu opens at the tray.
    virtual void SetForeground(WindowHandle) {}
};

}  // namespace tarvolino
