// The event source of the native programs: descriptors watched with poll(2), each with a
// handler run on the waiting thread, and the monotonic clock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "platform/headless/event_source.h"

namespace tarvolino {

class Poller final : public EventSource {
public:
    // Gets the poll(2) result bits; POLLHUP and POLLERR arrive whatever was asked for.
    using Handler = std::function<void(short revents)>;

    // Watches `fd` for `events` (POLLIN, POLLOUT); replaces an earlier watch of it. Handlers
    // may watch and unwatch descriptors, their own included, and wait again (nested loops).
    void Watch(int fd, short events, Handler handler);
    // Changes what an existing watch asks for.
    void SetEvents(int fd, short events);
    void Unwatch(int fd);
    bool Watching(int fd) const { return watches_.count(fd) != 0; }

    int Wait(std::optional<Milliseconds> timeout) override;
    Milliseconds Now() const override;
    // True while the handlers of a wait with a zero time-out run: the caller only lets
    // pending events through in the middle of its own work and wants to go on soon.
    bool Peeking() const { return peeking_; }

private:
    struct Watched {
        short events;
        std::uint64_t generation;  // tells a new watch of a reused descriptor from the old one
        Handler handler;
    };
    std::map<int, Watched> watches_;
    std::uint64_t next_generation_ = 1;
    bool peeking_ = false;
};

}  // namespace tarvolino
