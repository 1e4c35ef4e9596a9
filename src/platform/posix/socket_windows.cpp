/*
 * Joins the program's own windows with those of other programs that listen in the same socket
 * folder, behind one handle type. The top bit of a handle picks the route: when clear, the call
 * goes to the wrapped own windows; when set, the other bits index a table that Find fills and Send
 * and Post read. A remote handle therefore has meaning only in the object that handed it out.
 * Remote searches and messages open a new channel each time and use the timeout given at
 * construction.
 */
#include "platform/posix/socket_windows.h"

#include <algorithm>
#include <charconv>

#include "platform/posix/dde_socket_channel.h"
#include "platform/posix/dde_socket_folder.h"

namespace tarvolino {
namespace {

// Handles of other programs' windows carry the top bit; the own ones are small numbers.
constexpr std::uintptr_t kRemoteMark = std::uintptr_t(1) << (sizeof(std::uintptr_t) * 8 - 1);

}  // namespace

SocketWindows::SocketWindows(TopLevelWindows& own, std::filesystem::path folder, Milliseconds timeout,
                             std::function<std::filesystem::path()> own_socket)
    : own_(own), folder_(std::move(folder)), timeout_(timeout), own_socket_(std::move(own_socket))
{}

WindowHandle SocketWindows::Create(std::string_view className, std::string_view title, WindowMessageHandler handler)
{
    return own_.Create(className, title, std::move(handler));
}

bool SocketWindows::SetTitle(WindowHandle window, std::string_view title)
{
    return !IsRemote(window) && own_.SetTitle(window, title);
}

void SocketWindows::Destroy(WindowHandle window)
{
    if (!IsRemote(window)) own_.Destroy(window);
}

bool SocketWindows::IsRemote(WindowHandle window)
{
    return (static_cast<std::uintptr_t>(window) & kRemoteMark) != 0;
}

const SocketWindows::Remote* SocketWindows::RemoteOf(WindowHandle window) const
{
    if (!IsRemote(window)) return nullptr;
    const std::uintptr_t index = static_cast<std::uintptr_t>(window) & ~kRemoteMark;
    // With 64-bit handles, 0x8000000000000002 gives index 2, the third entry. The pointer leads
    // into the vector, so it must not be kept across a Find, which may add an entry and move the
    // others.
    return index < remotes_.size() ? &remotes_[index] : nullptr;
}

WindowHandle SocketWindows::Find(std::optional<std::string_view> className, std::optional<std::string_view> title,
                                 WindowHandle after) const
{
    // A remote `after` means the own windows were already passed; searching them again would send
    // a caller's loop back to the start.
    if (!IsRemote(after)) {
        const WindowHandle mine = own_.Find(className, title, after);
        if (mine != WindowHandle::None) return mine;
    }
    std::vector<std::filesystem::path> sockets = DdeSockets(folder_);
    // The cut needs the socket list sorted by path. It works by comparison, so it holds even if
    // the previous socket has gone: with a, b, c and previous b, only c is left.
    if (const Remote* previous = RemoteOf(after)) {
        // Each other program answers with its first match: go on with the next program.
        sockets.erase(sockets.begin(), std::upper_bound(sockets.begin(), sockets.end(), previous->socket));
    }
    const std::filesystem::path mine = own_socket_ ? own_socket_() : std::filesystem::path();
    for (const auto& socket : sockets) {
        if (!mine.empty() && socket == mine) continue;
        std::optional<DdeSocketChannel> channel = DdeSocketChannel::Open(socket, nullptr);
        if (!channel) continue;
        // The "1" and "0" flags keep an absent criterion, which matches every window, apart from
        // one given as empty text.
        auto answer =
            channel->Transact(DdeFrameKind::FindWindow,
                              {className ? "1" : "0", className.value_or(""), title ? "1" : "0", title.value_or("")},
                              timeout_, {}, nullptr);
        if (!answer || !answer->ok) continue;
        // Entries are added and never removed, so earlier indexes stay right; a window found again
        // gets a new handle.
        remotes_.push_back(Remote{socket, answer->text});
        return static_cast<WindowHandle>(kRemoteMark | (remotes_.size() - 1));
    }
    return WindowHandle::None;
}

std::optional<std::intptr_t> SocketWindows::Send(WindowHandle window, const WindowMessage& message)
{
    if (!IsRemote(window)) return own_.Send(window, message);
    const Remote* remote = RemoteOf(window);
    if (!remote) return std::nullopt;
    std::optional<DdeSocketChannel> channel = DdeSocketChannel::Open(remote->socket, nullptr);
    if (!channel) return std::nullopt;
    auto answer = channel->Transact(
        DdeFrameKind::SendMessage,
        {remote->handle, std::to_string(message.id), std::to_string(message.wparam), std::to_string(message.lparam)},
        timeout_, {}, nullptr);
    if (!answer || !answer->ok) return std::nullopt;
    std::intptr_t result = 0;
    const std::string& text = answer->text;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    // The whole answer must be one number: "12x" stops at the x and counts as no result.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return result;
}

bool SocketWindows::Post(WindowHandle window, const WindowMessage& message)
{
    if (!IsRemote(window)) return own_.Post(window, message);
    return Send(window, message).has_value();
}

}  // namespace tarvolino
