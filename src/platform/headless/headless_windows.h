// Top-level windows in memory: a list of class, title and handler per window, found the
// way the system finds them, with sent messages delivered at once and posted ones queued.
#pragma once

#include "platform/top_level_windows.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace tarvolino {

class HeadlessWindows final : public TopLevelWindows {
public:
    WindowHandle Create(std::string_view className, std::string_view title, WindowMessageHandler handler) override;
    bool SetTitle(WindowHandle window, std::string_view title) override;
    void Destroy(WindowHandle window) override;
    WindowHandle Find(std::optional<std::string_view> className, std::optional<std::string_view> title,
                      WindowHandle after = WindowHandle::None) const override;
    std::optional<std::intptr_t> Send(WindowHandle window, const WindowMessage& message) override;
    bool Post(WindowHandle window, const WindowMessage& message) override;
    void SetMessageHandler(WindowHandle window, unsigned message, WindowMessageHandler handler) override;

    // Where posted messages go: the message loop hands each delivery to its queue. Without
    // a sink they wait here until DeliverPosted.
    using PostSink = std::function<void(std::function<void()> delivery)>;
    void SetPostSink(PostSink sink) { sink_ = std::move(sink); }
    // A window whose posted messages go to its own program's loop.
    WindowHandle CreateWithSink(std::string_view className, std::string_view title, WindowMessageHandler handler,
                                PostSink sink);
    // Delivers the messages posted so far (not those their handlers post); the number.
    std::size_t DeliverPosted();

    bool Exists(WindowHandle window) const;
    std::optional<std::string> Title(WindowHandle window) const;

private:
    struct Window {
        WindowHandle handle;
        std::string className;
        std::string title;
        WindowMessageHandler handler;
        PostSink sink;
        std::map<unsigned, WindowMessageHandler> taken;  // SetMessageHandler
    };
    const Window* Get(WindowHandle window) const;

    std::vector<Window> windows_;  // in creation order
    std::uintptr_t lastHandle_ = 0x10000;
    std::deque<std::pair<WindowHandle, WindowMessage>> posted_;
    PostSink sink_;
};

}  // namespace tarvolino
