#include "platform/posix/socket_dde_server.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <set>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "i18n/text_utils.h"
#include "platform/posix/dde_frame.h"
#include "platform/posix/dde_socket_folder.h"
#include "platform/posix/local_socket.h"

namespace tarvolino {
namespace {

constexpr std::size_t kReadChunk = 64 * 1024;
// Read per wake-up from one client, so that a fast sender cannot starve the others.
constexpr std::size_t kReadPerWake = 256 * 1024;

std::string_view UpToZero(std::string_view data)
{
    return data.substr(0, data.find('\0'));
}

template <class Number>
std::optional<Number> ParseNumber(std::string_view text)
{
    Number value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

struct Connection {
    FileDescriptor fd;
    DdeFrameReader reader;
    std::string out;
    std::size_t out_sent = 0;
    std::optional<std::string> topic;          // set by an accepted connect
    std::map<std::string, std::string> links;  // lower-cased item -> item as the client named it
    bool busy = false;                         // a transaction of this client is running (perhaps in a nested loop)
    bool closed = false;
};

using ConnectionPtr = std::shared_ptr<Connection>;

}  // namespace

struct SocketDdeServer::State : std::enable_shared_from_this<SocketDdeServer::State> {
    State(Poller& p, MessageLoop& l, TopLevelWindows& w, std::filesystem::path f, SocketDdeLimits lim)
        : poller(p), loop(l), windows(w), folder(std::move(f)), limits(lim)
    {}

    Poller& poller;
    MessageLoop& loop;
    TopLevelWindows& windows;
    std::filesystem::path folder;
    SocketDdeLimits limits;

    std::string service;
    DdeServerHandlers handlers;
    FileDescriptor lock;
    FileDescriptor listener;
    std::filesystem::path socket_path;
    std::map<int, ConnectionPtr> connections;  // by descriptor
    std::vector<std::pair<std::string, std::string>> pending_advise;
    std::string last_error;

    bool Registered() const { return static_cast<bool>(listener); }

    void Accept()
    {
        for (;;) {
            FileDescriptor fd = AcceptLocal(listener.get());
            if (!fd) return;
            // Only this user's own processes may talk to the service.
            if (PeerUserId(fd.get()) != ::geteuid() || connections.size() >= limits.max_clients) continue;
            const int raw = fd.get();
            auto connection = std::make_shared<Connection>();
            connection->fd = std::move(fd);
            connections[raw] = connection;
            std::weak_ptr<State> weak = weak_from_this();
            std::weak_ptr<Connection> weak_connection = connection;
            poller.Watch(raw, POLLIN, [weak, weak_connection](short revents) {
                auto state = weak.lock();
                auto c = weak_connection.lock();
                if (state && c) state->OnReady(c, revents);
            });
        }
    }

    void Close(const ConnectionPtr& c)
    {
        if (c->closed) return;
        c->closed = true;
        const int fd = c->fd.get();
        poller.Unwatch(fd);
        connections.erase(fd);
        c->fd.Reset();
    }

    void UpdateWatch(const ConnectionPtr& c)
    {
        if (c->closed) return;
        short events = 0;
        if (!c->busy) events |= POLLIN;
        if (c->out_sent < c->out.size()) events |= POLLOUT;
        poller.SetEvents(c->fd.get(), events);
    }

    void OnReady(const ConnectionPtr& c, short revents)
    {
        if (revents & POLLOUT) Flush(c);
        if (c->closed) return;
        if ((revents & POLLIN) && !c->busy) {
            ReadAndServe(c);
        } else if (revents & (POLLHUP | POLLERR | POLLNVAL)) {
            // Gone while its transaction runs (or while it had nothing to say): the answer
            // will go nowhere.
            Close(c);
        }
    }

    void ReadAndServe(const ConnectionPtr& c)
    {
        char buffer[kReadChunk];
        std::size_t taken = 0;
        while (taken < kReadPerWake) {
            const ssize_t got = ::recv(c->fd.get(), buffer, sizeof buffer, 0);
            if (got > 0) {
                c->reader.Append(std::string_view(buffer, static_cast<std::size_t>(got)));
                taken += static_cast<std::size_t>(got);
                continue;
            }
            if (got < 0 && errno == EINTR) continue;
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            // End of stream or a failure: serve what arrived whole, then close.
            Serve(c);
            Close(c);
            return;
        }
        Serve(c);
    }

    void Serve(const ConnectionPtr& c)
    {
        DdeFrame frame;
        while (!c->closed && !c->busy) {
            const DdeFrameReader::Result result = c->reader.Next(frame);
            if (result == DdeFrameReader::Result::NeedMore) break;
            if (result == DdeFrameReader::Result::Malformed) {
                Close(c);
                return;
            }
            c->busy = true;
            UpdateWatch(c);
            // Keeps the server state alive should a handler unregister the service.
            auto self = shared_from_this();
            Handle(c, frame);
            c->busy = false;
            UpdateWatch(c);
        }
    }

    void Reply(const ConnectionPtr& c, bool ok, std::string_view data = {})
    {
        if (!AppendDdeFrame(c->out, DdeFrameKind::Reply, {ok ? "1" : "0", data})) {
            AppendDdeFrame(c->out, DdeFrameKind::Reply, {"0", "the answer is too long for a frame"});
        }
        Flush(c);
    }

    void Ack(const ConnectionPtr& c, bool ok, std::string_view why_not)
    {
        Reply(c, ok, ok ? std::string_view() : why_not);
    }

    void Flush(const ConnectionPtr& c)
    {
        if (c->closed) return;
        while (c->out_sent < c->out.size()) {
            const ssize_t sent =
                ::send(c->fd.get(), c->out.data() + c->out_sent, c->out.size() - c->out_sent, MSG_NOSIGNAL);
            if (sent > 0) {
                c->out_sent += static_cast<std::size_t>(sent);
                continue;
            }
            if (sent < 0 && errno == EINTR) continue;
            if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            Close(c);
            return;
        }
        if (c->out_sent == c->out.size()) {
            c->out.clear();
            c->out_sent = 0;
        } else if (c->out.size() - c->out_sent > limits.max_unread_bytes) {
            Close(c);  // it does not read what it asked for
            return;
        } else if (c->out_sent > c->out.size() / 2) {
            c->out.erase(0, c->out_sent);
            c->out_sent = 0;
        }
        UpdateWatch(c);
    }

    void Handle(const ConnectionPtr& c, const DdeFrame& frame)
    {
        const auto& f = frame.fields;
        const auto fields = [&](std::size_t n) { return f.size() == n; };
        if (static_cast<std::uint8_t>(frame.kind) >= 0x80) return Close(c);  // a server's frame
        switch (frame.kind) {
        case DdeFrameKind::Connect:
            if (!fields(2)) return Close(c);
            return Connect(c, f[0], f[1]);
        case DdeFrameKind::FindWindow:
            if (!fields(4)) return Close(c);
            return FindWindow(c, f);
        case DdeFrameKind::SendMessage:
            if (!fields(4)) return Close(c);
            return SendMessage(c, f);
        default:
            break;
        }
        if (!c->topic) return Reply(c, false, "no conversation: connect first");
        const std::string& topic = *c->topic;
        switch (frame.kind) {
        case DdeFrameKind::Poke:
            if (!fields(2)) return Close(c);
            return Ack(c, handlers.poke && handlers.poke(topic, f[0], UpToZero(f[1])), "not processed by the server");
        case DdeFrameKind::Request: {
            if (!fields(1)) return Close(c);
            std::optional<std::string> value;
            if (handlers.request) value = handlers.request(topic, f[0]);
            if (!value) return Reply(c, false, "the server has no data for item " + f[0]);
            return Reply(c, true, UpToZero(*value));
        }
        case DdeFrameKind::Execute:
            if (!fields(1)) return Close(c);
            return Ack(c, handlers.execute && handlers.execute(topic, UpToZero(f[0])), "not processed by the server");
        case DdeFrameKind::AdviseStart: {
            if (!fields(1)) return Close(c);
            if (!handlers.advise_start || !handlers.advise_start(topic, f[0])) {
                return Reply(c, false, "the server refused a link on item " + f[0]);
            }
            c->links[LowerCaseLatin1(f[0])] = f[0];
            return Reply(c, true);
        }
        case DdeFrameKind::AdviseStop: {
            if (!fields(1)) return Close(c);
            if (c->links.erase(LowerCaseLatin1(f[0])) == 0) return Reply(c, false, "no advise link on item " + f[0]);
            if (handlers.advise_stop) handlers.advise_stop(topic, f[0]);
            return Reply(c, true);
        }
        default:
            return Close(c);
        }
    }

    void Connect(const ConnectionPtr& c, std::string_view wanted_service, std::string_view topic)
    {
        if (c->topic) return Reply(c, false, "the conversation is already open");
        if (!wanted_service.empty() && LowerCaseLatin1(wanted_service) != LowerCaseLatin1(service)) {
            return Reply(c, false, "this server serves " + service);
        }
        // A client that names no topic gets the first listed topic the server accepts.
        std::string chosen(topic);
        if (topic.empty() && handlers.connect) {
            for (const std::string& offered : handlers.topics) {
                if (handlers.connect(offered)) {
                    chosen = offered;
                    break;
                }
            }
        }
        if (!handlers.connect || chosen.empty() || !handlers.connect(chosen)) {
            return Reply(c, false, "the server refused the topic " + std::string(topic));
        }
        c->topic = std::move(chosen);
        Reply(c, true, service);
    }

    void FindWindow(const ConnectionPtr& c, const std::vector<std::string>& f)
    {
        std::optional<std::string_view> class_name, title;
        if (f[0] == "1") class_name = f[1];
        if (f[2] == "1") title = f[3];
        const WindowHandle found = windows.Find(class_name, title);
        if (found == WindowHandle::None) return Reply(c, false, "no such window");
        Reply(c, true, std::to_string(static_cast<std::uintptr_t>(found)));
    }

    void SendMessage(const ConnectionPtr& c, const std::vector<std::string>& f)
    {
        const auto handle = ParseNumber<std::uintptr_t>(f[0]);
        const auto id = ParseNumber<unsigned>(f[1]);
        const auto wparam = ParseNumber<std::uintptr_t>(f[2]);
        const auto lparam = ParseNumber<std::intptr_t>(f[3]);
        if (!handle || !id || !wparam || !lparam) return Close(c);
        const std::optional<std::intptr_t> result =
            windows.Send(static_cast<WindowHandle>(*handle), WindowMessage{*id, *wparam, *lparam});
        if (!result) return Reply(c, false, "the window is gone");
        Reply(c, true, std::to_string(*result));
    }

    void DeliverAdvise()
    {
        std::vector<std::pair<std::string, std::string>> due;
        due.swap(pending_advise);
        if (!Registered() || !handlers.request) return;
        auto self = shared_from_this();
        for (const auto& [topic, item] : due) {
            const std::string folded_topic = LowerCaseLatin1(topic);
            const std::string folded_item = LowerCaseLatin1(item);
            std::optional<std::string> value;
            // A copy: a failed write closes its connection and takes it out of the map.
            std::map<int, ConnectionPtr> current = connections;
            for (auto& [fd, c] : current) {
                if (c->closed || !c->topic || LowerCaseLatin1(*c->topic) != folded_topic) continue;
                auto link = c->links.find(folded_item);
                if (link == c->links.end()) continue;
                if (!value) value = handlers.request(topic, item);
                if (!value) break;
                if (c->closed) continue;  // the request handler may have run a nested loop
                AppendDdeFrame(c->out, DdeFrameKind::AdviseData, {link->second, UpToZero(*value)});
                Flush(c);
            }
        }
    }

    void Unregister()
    {
        pending_advise.clear();
        const std::map<int, ConnectionPtr> all = connections;
        for (const auto& [fd, c] : all) Close(c);
        if (listener) {
            poller.Unwatch(listener.get());
            listener.Reset();
            std::error_code ignored;
            std::filesystem::remove(socket_path, ignored);
        }
        lock.Reset();
    }
};

SocketDdeServer::SocketDdeServer(Poller& poller, MessageLoop& loop, TopLevelWindows& windows,
                                 std::filesystem::path folder, SocketDdeLimits limits)
    : state_(std::make_shared<State>(poller, loop, windows, std::move(folder), limits))
{}

SocketDdeServer::~SocketDdeServer()
{
    state_->Unregister();
}

bool SocketDdeServer::Register(std::string_view service, DdeServerHandlers handlers)
{
    State& s = *state_;
    s.Unregister();
    s.last_error.clear();
    const auto fail = [&](std::string why) {
        s.last_error = std::move(why);
        s.Unregister();
        return false;
    };
    if (service.empty()) return fail("a service needs a name");
    if (!PrepareDdeSocketFolder(s.folder, &s.last_error)) return fail(s.last_error);
    // The holder of the lock owns the name; a socket file left by a crashed server is
    // taken over, a live server's is not.
    const std::filesystem::path lock_path = DdeLockPath(s.folder, service);
    s.lock = FileDescriptor(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!s.lock) return fail("cannot open " + lock_path.string() + ": " + ErrnoText(errno));
    if (::flock(s.lock.get(), LOCK_EX | LOCK_NB) != 0) {
        return fail("another server already serves " + std::string(service));
    }
    s.socket_path = DdeSocketPath(s.folder, service);
    std::error_code ignored;
    std::filesystem::remove(s.socket_path, ignored);
    s.listener = ListenLocal(s.socket_path, &s.last_error);
    if (!s.listener) return fail(s.last_error);
    s.service = std::string(service);
    s.handlers = std::move(handlers);
    std::weak_ptr<State> weak = state_;
    s.poller.Watch(s.listener.get(), POLLIN, [weak](short) {
        if (auto state = weak.lock()) state->Accept();
    });
    return true;
}

void SocketDdeServer::Unregister()
{
    state_->Unregister();
}

void SocketDdeServer::PostAdvise(std::string_view topic, std::string_view item)
{
    State& s = *state_;
    if (!s.Registered()) return;
    std::pair<std::string, std::string> link{std::string(topic), std::string(item)};
    for (const auto& pending : s.pending_advise) {
        if (LowerCaseLatin1(pending.first) == LowerCaseLatin1(link.first) &&
            LowerCaseLatin1(pending.second) == LowerCaseLatin1(link.second)) {
            return;
        }
    }
    s.pending_advise.push_back(std::move(link));
    if (s.pending_advise.size() > 1) return;
    // After the current transaction has been answered, as a real server announces it.
    std::weak_ptr<State> weak = state_;
    s.loop.Post([weak] {
        if (auto state = weak.lock()) state->DeliverAdvise();
    });
}

std::string SocketDdeServer::LastError() const
{
    return state_->last_error;
}
std::filesystem::path SocketDdeServer::SocketPath() const
{
    return state_->Registered() ? state_->socket_path : std::filesystem::path();
}

}  // namespace tarvolino
