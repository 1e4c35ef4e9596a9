#include "platform/posix/socket_dde_server.h"

#include <cerrno>
#include <algorithm>
#include <charconv>
#include <deque>
#include <map>
#include <poll.h>
#include <set>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "base/text_utils.h"
#include "platform/posix/dde_frame.h"
#include "platform/posix/dde_socket_folder.h"
#include "platform/posix/file_lock.h"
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
    bool deferred = false;                     // its next frame waits until the running transactions end
    bool hung_up = false;                      // nothing more comes: closed once its frames are served
    bool closed = false;
    Milliseconds last_active{0};  // accepted, bytes received, or its last transaction begun or ended
    // Since when a frame is due: from the accept, and from the first byte of each frame.
    std::optional<Milliseconds> frame_due_since;
};

using ConnectionPtr = std::shared_ptr<Connection>;

// A change announced to the links that existed when it was made, with the value it made.
struct Announcement {
    std::string item;
    std::string value;
    std::vector<std::weak_ptr<Connection>> linked;
};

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
    std::deque<Announcement> announcements;    // in the order of the changes
    std::string last_error;
    bool name_taken = false;
    std::optional<TimerId> sweep_timer;  // runs while a connection owes a frame
    int running = 0;                     // transactions on the stack, nested ones included
    int started_while_busy = 0;          // started inside running ones, from a peek
    std::vector<std::weak_ptr<Connection>> deferred_queue;
    bool resume_posted = false;

    bool Registered() const { return static_cast<bool>(listener); }

    Milliseconds Now() const { return loop.Now(); }

    void Accept()
    {
        for (;;) {
            FileDescriptor fd = AcceptLocal(listener.get());
            if (!fd) return;
            // Only this user's own processes may talk to the service.
            if (PeerUserId(fd.get()) != ::geteuid()) continue;
            if (connections.size() >= limits.max_clients && !MakeRoom()) {
                Refuse(fd.get(), "the server has " + std::to_string(connections.size()) +
                                     " connections open, each with a transaction or an advise link");
                continue;
            }
            const int raw = fd.get();
            auto connection = std::make_shared<Connection>();
            connection->fd = std::move(fd);
            connection->last_active = Now();
            connection->frame_due_since = Now();
            connections[raw] = connection;
            StartSweep();
            std::weak_ptr<State> weak = weak_from_this();
            std::weak_ptr<Connection> weak_connection = connection;
            poller.Watch(raw, POLLIN, [weak, weak_connection](short revents) {
                auto state = weak.lock();
                auto c = weak_connection.lock();
                if (state && c) state->OnReady(c, revents);
            });
        }
    }

    // A full table gives up its longest idle connection that neither waits for a
    // transaction (running or deferred) nor holds an advise link; false when there is none.
    bool MakeRoom()
    {
        ConnectionPtr idlest;
        for (const auto& [fd, c] : connections) {
            if (c->busy || c->deferred || !c->links.empty()) continue;
            if (!idlest || c->last_active < idlest->last_active) idlest = c;
        }
        if (!idlest) return false;
        Close(idlest);
        return true;
    }

    // Tells a client that cannot be taken why, as the answer to whatever it sends first.
    static void Refuse(int fd, const std::string& why)
    {
        std::string frame;
        AppendDdeFrame(frame, DdeFrameKind::Reply, {"0", why});
        [[maybe_unused]] const ssize_t ignored = ::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }

    void StartSweep()
    {
        if (sweep_timer) return;
        const Milliseconds every = std::max(Milliseconds(10), limits.frame_timeout / 4);
        std::weak_ptr<State> weak = weak_from_this();
        sweep_timer = loop.StartTimer(every, [weak] {
            if (auto state = weak.lock()) state->Sweep();
        });
    }

    // Closes the connections that owe a frame for too long: a client that never sends one,
    // or stops in the middle of one, would hold its place for ever.
    void Sweep()
    {
        const Milliseconds now = Now();
        bool owing = false;
        const std::map<int, ConnectionPtr> all = connections;
        for (const auto& [fd, c] : all) {
            if (!c->frame_due_since) continue;
            // A client whose frames wait for the server owes nothing.
            if (!c->busy && !c->deferred && now - *c->frame_due_since >= limits.frame_timeout) {
                Close(c);
                continue;
            }
            owing = true;
        }
        if (!owing && sweep_timer) {
            loop.StopTimer(*sweep_timer);
            sweep_timer.reset();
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
        if (!c->busy && !c->deferred) events |= POLLIN;
        if (c->out_sent < c->out.size()) events |= POLLOUT;
        poller.SetEvents(c->fd.get(), events);
    }

    void OnReady(const ConnectionPtr& c, short revents)
    {
        if (revents & POLLOUT) Flush(c);
        if (c->closed) return;
        if ((revents & POLLIN) && !c->busy && !c->deferred) {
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
                if (c->reader.Buffered() == 0 && !c->frame_due_since) {
                    c->frame_due_since = Now();
                    StartSweep();
                }
                c->reader.Append(std::string_view(buffer, static_cast<std::size_t>(got)));
                c->last_active = Now();
                taken += static_cast<std::size_t>(got);
                // Drained, most likely: another read would only say so (the next wait
                // tells of more, and of the end of the stream).
                if (static_cast<std::size_t>(got) < sizeof buffer) break;
                continue;
            }
            if (got < 0 && errno == EINTR) continue;
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            // End of stream or a failure: serve what arrived whole, then close.
            c->hung_up = true;
            Serve(c);
            if (!c->deferred) Close(c);
            return;
        }
        Serve(c);
    }

    // Whether a transaction may begin now. One that arrives while others run is served in
    // their nested loops; but where those loops only let pending work through (the engine
    // between words), each would wait for all that begin inside it: only a few may.
    bool Nested() const { return running > 0 && poller.Peeking(); }
    bool MayBegin() const { return !Nested() || started_while_busy < limits.nested_transactions; }

    void Serve(const ConnectionPtr& c)
    {
        DdeFrame frame;
        while (!c->closed && !c->busy) {
            if (!MayBegin()) {
                Defer(c);
                return;
            }
            const DdeFrameReader::Result result = c->reader.Next(frame);
            if (result == DdeFrameReader::Result::NeedMore) break;
            if (result == DdeFrameReader::Result::Malformed) {
                Close(c);
                return;
            }
            if (Nested()) ++started_while_busy;
            c->frame_due_since.reset();
            if (c->reader.Buffered() > 0) {
                c->frame_due_since = Now();
                StartSweep();
            }
            c->busy = true;
            c->last_active = Now();
            UpdateWatch(c);
            // Keeps the server state alive should a handler unregister the service.
            auto self = shared_from_this();
            ++running;
            Handle(c, frame);
            --running;
            c->busy = false;
            c->last_active = Now();
            UpdateWatch(c);
            if (running == 0) Resume();
        }
    }

    void Defer(const ConnectionPtr& c)
    {
        if (c->deferred) return;
        c->deferred = true;
        deferred_queue.push_back(c);
        UpdateWatch(c);
    }

    // After the outermost transaction: the deferred clients go on, in the order they came,
    // from the loop (not from inside the transaction that just ended).
    void Resume()
    {
        started_while_busy = 0;
        if (deferred_queue.empty() || resume_posted) return;
        resume_posted = true;
        std::weak_ptr<State> weak = weak_from_this();
        loop.Post([weak] {
            auto state = weak.lock();
            if (!state) return;
            state->resume_posted = false;
            std::vector<std::weak_ptr<Connection>> due;
            due.swap(state->deferred_queue);
            for (const auto& weak_connection : due) {
                auto c = weak_connection.lock();
                if (!c || c->closed) continue;
                c->deferred = false;
                state->UpdateWatch(c);
                state->Serve(c);
                if (c->hung_up && !c->deferred) state->Close(c);
            }
        });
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

    // Called where the item changed: the value goes to the links on it now, in order of
    // the changes, once the current transaction has been answered.
    void Announce(std::string_view topic, std::string_view item)
    {
        const std::string folded_topic = LowerCaseLatin1(topic);
        const std::string folded_item = LowerCaseLatin1(item);
        Announcement announcement;
        for (const auto& [fd, c] : connections) {
            if (c->closed || !c->topic || !c->links.count(folded_item)) continue;
            if (LowerCaseLatin1(*c->topic) == folded_topic) announcement.linked.push_back(c);
        }
        if (announcement.linked.empty() || !handlers.request) return;
        std::optional<std::string> value = handlers.request(topic, item);
        if (!value) return;
        announcement.item = folded_item;
        announcement.value = std::string(UpToZero(*value));
        announcements.push_back(std::move(announcement));
        if (announcements.size() > 1) return;
        std::weak_ptr<State> weak = weak_from_this();
        loop.Post([weak] {
            if (auto state = weak.lock()) state->DeliverAdvise();
        });
    }

    void DeliverAdvise()
    {
        while (!announcements.empty()) {
            Announcement next = std::move(announcements.front());
            announcements.pop_front();
            for (const auto& weak_connection : next.linked) {
                auto c = weak_connection.lock();
                if (!c || c->closed) continue;
                auto link = c->links.find(next.item);
                if (link == c->links.end()) continue;  // stopped since
                AppendDdeFrame(c->out, DdeFrameKind::AdviseData, {link->second, next.value});
                Flush(c);
            }
        }
    }

    void Unregister()
    {
        announcements.clear();
        deferred_queue.clear();
        if (sweep_timer) {
            loop.StopTimer(*sweep_timer);
            sweep_timer.reset();
        }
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
    s.name_taken = false;
    const auto fail = [&](std::string why) {
        s.last_error = std::move(why);
        s.Unregister();
        return false;
    };
    if (service.empty()) return fail("a service needs a name");
    if (!PrepareDdeSocketFolder(s.folder, &s.last_error)) return fail(s.last_error);
    // The holder of the lock owns the name; a socket file left by a crashed server is
    // taken over, a live server's is not.
    FileLock lock = TakeFileLock(DdeLockPath(s.folder, service));
    if (lock.outcome == FileLock::Outcome::HeldElsewhere) {
        s.name_taken = true;
        return fail("another server already serves " + std::string(service));
    }
    if (lock.outcome != FileLock::Outcome::Taken) return fail(lock.error);
    s.lock = std::move(lock.fd);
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
    if (state_->Registered()) state_->Announce(topic, item);
}

std::string SocketDdeServer::LastError() const
{
    return state_->last_error;
}
bool SocketDdeServer::NameTaken() const
{
    return state_->name_taken;
}

std::filesystem::path SocketDdeServer::SocketPath() const
{
    return state_->Registered() ? state_->socket_path : std::filesystem::path();
}

}  // namespace tarvolino
