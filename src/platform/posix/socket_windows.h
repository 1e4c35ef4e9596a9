// Top-level windows as a native program sees them: its own, and then those of this
// user's other native programs, found and sent messages through their DDE sockets. So a
// second instance finds the first, and clients reach a server window by its title.
#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "platform/message_loop.h"
#include "platform/top_level_windows.h"

namespace tarvolino {

class SocketWindows final : public TopLevelWindows {
public:
    // `own_socket` tells the program's own socket, which is never asked (it would be asking
    // itself on the one thread that answers); it may change while the program runs.
    SocketWindows(TopLevelWindows& own, std::filesystem::path folder, Milliseconds timeout,
                  std::function<std::filesystem::path()> own_socket = {});

    WindowHandle Create(std::string_view className, std::string_view title, WindowMessageHandler handler) override;
    bool SetTitle(WindowHandle window, std::string_view title) override;
    void Destroy(WindowHandle window) override;
    // The program's own windows first; then, for each other program in socket name order,
    // its first window that matches.
    WindowHandle Find(std::optional<std::string_view> className, std::optional<std::string_view> title,
                      WindowHandle after = WindowHandle::None) const override;
    std::optional<std::intptr_t> Send(WindowHandle window, const WindowMessage& message) override;
    // Another program's window gets the message at once, as if sent; the result is dropped.
    bool Post(WindowHandle window, const WindowMessage& message) override;
    // Only the program's own windows take handlers; another program's are left alone.
    void SetMessageHandler(WindowHandle window, unsigned message, WindowMessageHandler handler) override
    {
        if (!IsRemote(window)) own_.SetMessageHandler(window, message, std::move(handler));
    }

private:
    struct Remote {
        std::filesystem::path socket;
        std::string handle;  // the other program's own handle number
    };
    static bool IsRemote(WindowHandle window);
    const Remote* RemoteOf(WindowHandle window) const;

    TopLevelWindows& own_;
    std::filesystem::path folder_;
    Milliseconds timeout_;
    std::function<std::filesystem::path()> own_socket_;
    mutable std::vector<Remote> remotes_;  // handed out; index = handle without its mark
};

}  // namespace tarvolino
