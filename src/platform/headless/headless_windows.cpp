/*
 * Simulates top-level windows by looking handles up in a vector and calling their handlers
 * directly. Send runs the handler before it returns; Post defers that same Send, either through a
 * sink or in posted_ until DeliverPosted. A waiting message holds the handle rather than a
 * pointer, so if the window is destroyed in the meantime, Send finds nothing and no handler runs.
 */
#include "platform/headless/headless_windows.h"

#include "base/text_utils.h"

#include <algorithm>

namespace tarvolino {

WindowHandle HeadlessWindows::Create(std::string_view className, std::string_view title, WindowMessageHandler handler)
{
    return CreateWithSink(className, title, std::move(handler), {});
}

WindowHandle HeadlessWindows::CreateWithSink(std::string_view className, std::string_view title,
                                             WindowMessageHandler handler, PostSink sink)
{
    // The first handle is 0x10004, the next 0x10008. Destroy does not give numbers back, so an old
    // handle does not come to mean a newer window.
    lastHandle_ += 4;
    const auto handle = static_cast<WindowHandle>(lastHandle_);
    // The vector may move its elements here, so a pointer from Get must not be kept across a
    // creation.
    windows_.push_back({handle, std::string(className), std::string(title), std::move(handler), std::move(sink), {}});
    return handle;
}

const HeadlessWindows::Window* HeadlessWindows::Get(WindowHandle window) const
{
    const auto found =
        std::find_if(windows_.begin(), windows_.end(), [&](const Window& w) { return w.handle == window; });
    return found == windows_.end() ? nullptr : &*found;
}

bool HeadlessWindows::SetTitle(WindowHandle window, std::string_view title)
{
    auto* found = const_cast<Window*>(Get(window));
    if (!found) return false;
    found->title = std::string(title);
    return true;
}

void HeadlessWindows::Destroy(WindowHandle window)
{
    std::erase_if(windows_, [&](const Window& w) { return w.handle == window; });
}

bool HeadlessWindows::Exists(WindowHandle window) const
{
    return Get(window) != nullptr;
}

std::optional<std::string> HeadlessWindows::Title(WindowHandle window) const
{
    if (const Window* found = Get(window)) return found->title;
    return std::nullopt;
}

WindowHandle HeadlessWindows::Find(std::optional<std::string_view> className, std::optional<std::string_view> title,
                                   WindowHandle after) const
{
    auto from = windows_.begin();
    if (after != WindowHandle::None) {
        // The search resumes behind the given window, which lets a caller walk through all matches
        // by passing in the last result. An unknown handle ends the walk instead of starting it
        // over.
        from = std::find_if(windows_.begin(), windows_.end(), [&](const Window& w) { return w.handle == after; });
        if (from == windows_.end()) return WindowHandle::None;
        ++from;
    }
    // Class names and titles match without regard to case, as the system matches them.
    const auto same = [](std::string_view a, std::string_view b) { return LowerCaseLatin1(a) == LowerCaseLatin1(b); };
    const auto found = std::find_if(from, windows_.end(), [&](const Window& w) {
        return (!className || same(w.className, *className)) && (!title || same(w.title, *title));
    });
    return found == windows_.end() ? WindowHandle::None : found->handle;
}

std::optional<std::intptr_t> HeadlessWindows::Send(WindowHandle window, const WindowMessage& message)
{
    const Window* found = Get(window);
    if (!found) return std::nullopt;
    // A copy: the handler may destroy its own window.
    const auto taken = found->taken.find(message.id);
    // A handler registered for this message id replaces the general one for that message; it does
    // not run in addition.
    const WindowMessageHandler handler = taken != found->taken.end() ? taken->second : found->handler;
    return handler ? handler(message) : 0;
}

void HeadlessWindows::SetMessageHandler(WindowHandle window, unsigned message, WindowMessageHandler handler)
{
    auto* found = const_cast<Window*>(Get(window));
    if (!found) return;
    if (handler)
        found->taken[message] = std::move(handler);
    else
        found->taken.erase(message);
}

bool HeadlessWindows::Post(WindowHandle window, const WindowMessage& message)
{
    const Window* found = Get(window);
    if (!found) return false;
    // The window's own sink comes before the shared one. The delivery captures this, so it must
    // run while this object still exists.
    const PostSink& sink = found->sink ? found->sink : sink_;
    if (sink)
        sink([this, window, message] { Send(window, message); });
    else
        posted_.emplace_back(window, message);
    return true;
}

std::size_t HeadlessWindows::DeliverPosted()
{
    // The count is fixed beforehand: with two messages queued and the first handler posting a
    // third, two are delivered and the third stays.
    std::size_t count = posted_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copied and removed before sending, because the handler may itself post to the queue.
        const auto [window, message] = posted_.front();
        posted_.pop_front();
        Send(window, message);
    }
    return count;
}

}  // namespace tarvolino
