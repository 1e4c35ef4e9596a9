/*
 * Carries one client conversation over a non-blocking local socket. Open connects and checks the
 * peer, Transact sends a frame and waits for its reply, and Pump picks up announcements between
 * transactions. Both of the latter read through ReadSome, which fills the frame reader, and then
 * TakeFrames, which empties it. A closed descriptor marks the end of the conversation, after which
 * Transact and Pump fail at once.
 */
#include "platform/posix/dde_socket_channel.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tarvolino {
namespace {

Milliseconds SteadyNow()
{
    return std::chrono::duration_cast<Milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

int RemainingMs(Milliseconds deadline)
{
    // Zero means the deadline has passed, and callers must stop there, since ReadSome takes 0 as
    // "do not wait". The cap keeps a very long time-out within the int that poll takes.
    const auto left = (deadline - SteadyNow()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 1 << 30));
}

}  // namespace

std::optional<DdeSocketChannel> DdeSocketChannel::Open(const std::filesystem::path& socket, std::string* error,
                                                       bool* nobody_listens)
{
    if (nobody_listens) *nobody_listens = false;
    int reason = 0;
    FileDescriptor fd = ConnectLocal(socket, error, &reason);
    if (!fd) {
        // Refused means a socket file without a listener, ENOENT no file at all. Other failures
        // leave the flag false, because they do not show that the server is absent.
        if (nobody_listens) *nobody_listens = reason == ECONNREFUSED || reason == ENOENT;
        return std::nullopt;
    }
    // PeerUserId gives an optional, and an empty one is unequal to every user id, so a failed
    // lookup is turned away as well.
    if (PeerUserId(fd.get()) != ::geteuid()) {
        if (error) *error = socket.string() + " belongs to another user";
        return std::nullopt;
    }
    if (!SetNonBlocking(fd.get())) {
        if (error) *error = "cannot use " + socket.string() + ": " + ErrnoText(errno);
        return std::nullopt;
    }
    return DdeSocketChannel(std::move(fd));
}

std::optional<DdeSocketChannel::Answer> DdeSocketChannel::Transact(DdeFrameKind kind,
                                                                   std::initializer_list<std::string_view> fields,
                                                                   Milliseconds timeout, const AdviseSink& on_advise,
                                                                   std::string* error)
{
    // Each nullopt result comes through here and closes the channel, even when the frame was too
    // long and nothing was sent.
    const auto fail = [&](std::string why) -> std::optional<Answer> {
        if (error) *error = std::move(why);
        fd_.Reset();
        return std::nullopt;
    };
    if (!fd_) return fail("the conversation has ended");
    std::string out;
    if (!AppendDdeFrame(out, kind, fields)) return fail("the data is too long to send (over 1 MiB)");
    // One deadline covers both sending and waiting, so a slow send leaves less time for the reply.
    const Milliseconds deadline = SteadyNow() + timeout;
    const std::string late = "no answer within " + std::to_string(timeout.count()) + " ms";
    std::optional<Answer> reply;
    std::size_t sent = 0;
    while (sent < out.size()) {
        // May take only part of the frame, hence the running count. MSG_NOSIGNAL turns a vanished
        // peer into an EPIPE error; without it SIGPIPE would by default end the program.
        const ssize_t n = ::send(fd_.get(), out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Read meanwhile: a server whose answers to us fill its buffer would wait for us.
            pollfd p{fd_.get(), POLLOUT | POLLIN, 0};
            const int wait_ms = RemainingMs(deadline);
            if (wait_ms == 0) return fail(late);
            if (::poll(&p, 1, wait_ms) < 0 && errno != EINTR)
                return fail("the server connection failed: " + ErrnoText(errno));
            // A reply that comes before the whole frame is out cannot be its answer, so it ends
            // the conversation like a closed or malformed stream.
            if ((p.revents & POLLIN) && (!ReadSome(0) || !TakeFrames(on_advise, &reply) || reply)) {
                return fail("the server ended the conversation");
            }
            continue;
        }
        // A server that refuses a client says why before it hangs up.
        if (ReadSome(0) && TakeFrames(on_advise, &reply) && reply) return reply;
        return fail("the server ended the conversation");
    }
    while (!reply) {
        if (!TakeFrames(on_advise, &reply)) return fail("the server sent data that makes no sense");
        if (reply) break;
        const int wait_ms = RemainingMs(deadline);
        if (wait_ms == 0) return fail(late);
        // ReadSome closes the descriptor only on a time-out, so an open one here means that the
        // stream ended or failed.
        if (!ReadSome(wait_ms)) return fail(fd_ ? "the server ended the conversation" : late);
    }
    return reply;
}

// Meant for the time between transactions: no request is open then, so a reply counts as a broken
// stream and closes the channel, as a hang-up does.
bool DdeSocketChannel::Pump(const AdviseSink& on_advise)
{
    if (!fd_) return false;
    std::optional<Answer> reply;
    if (!ReadSome(0) || !TakeFrames(on_advise, &reply) || reply) {
        fd_.Reset();
        return false;
    }
    return true;
}

bool DdeSocketChannel::ReadSome(int wait_ms)
{
    // A caller that may wait has just sent and finds nothing buffered: the answer is rarely
    // there yet, so the wait comes first (a read that only says "not yet" costs a call).
    bool waited = false;
    for (;;) {
        if (wait_ms > 0 && !waited) {
            pollfd p{fd_.get(), POLLIN, 0};
            const int ready = ::poll(&p, 1, wait_ms);
            if (ready == 0) {
                fd_.Reset();  // time-out: the caller tells it from an ended stream by the closed descriptor
                return false;
            }
            if (ready < 0 && errno != EINTR) return false;
            waited = ready > 0;
            if (!waited) continue;  // interrupted: wait again
        }
        char buffer[64 * 1024];
        const ssize_t got = ::recv(fd_.get(), buffer, sizeof buffer, 0);
        if (got > 0) {
            reader_.Append(std::string_view(buffer, static_cast<std::size_t>(got)));
            return true;
        }
        if (got == 0) return false;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
        // Finding nothing is a success for a caller that does not wait; Pump and the send loop
        // rely on this to tell a quiet server from one that is gone.
        if (wait_ms == 0) return true;
        waited = false;  // woken without data: wait again
    }
}

// Runs until the reader holds no whole frame, so one read may yield several announcements. They
// reach the sink in the order of arrival, before Transact returns.
bool DdeSocketChannel::TakeFrames(const AdviseSink& on_advise, std::optional<Answer>* reply)
{
    DdeFrame frame;
    for (;;) {
        switch (reader_.Next(frame)) {
        case DdeFrameReader::Result::NeedMore:
            return true;
        case DdeFrameReader::Result::Malformed:
            return false;
        case DdeFrameReader::Result::Frame:
            break;
        }
        if (frame.kind == DdeFrameKind::AdviseData && frame.fields.size() == 2) {
            if (on_advise) on_advise(frame.fields[0], frame.fields[1]);
            continue;
        }
        // Only one frame is ever awaiting an answer, so a second reply is an error. An AdviseData
        // frame without exactly two fields ends up here too.
        if (frame.kind != DdeFrameKind::Reply || frame.fields.size() != 2 || *reply) return false;
        // Announcements that came with it are handed out too: nothing would wake a wait for
        // bytes already read.
        *reply = Answer{frame.fields[0] == "1", std::move(frame.fields[1])};
    }
}

}  // namespace tarvolino
