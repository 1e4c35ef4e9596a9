#include "platform/posix/poller.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <poll.h>
#include <vector>

namespace tarvolino {

void Poller::Watch(int fd, short events, Handler handler)
{
    watches_[fd] = Watched{events, next_generation_++, std::move(handler)};
}

void Poller::SetEvents(int fd, short events)
{
    auto found = watches_.find(fd);
    if (found != watches_.end()) found->second.events = events;
}

void Poller::Unwatch(int fd)
{
    watches_.erase(fd);
}

int Poller::Wait(std::optional<Milliseconds> timeout)
{
    std::vector<pollfd> fds;
    std::vector<std::uint64_t> generations;
    fds.reserve(watches_.size());
    generations.reserve(watches_.size());
    for (const auto& [fd, watched] : watches_) {
        fds.push_back(pollfd{fd, watched.events, 0});
        generations.push_back(watched.generation);
    }
    int wait_ms = -1;
    if (timeout)
        wait_ms = timeout->count() > INT_MAX ? INT_MAX : static_cast<int>(std::max<long long>(0, timeout->count()));
    if (fds.empty() && wait_ms < 0) return -1;  // nothing could ever end this wait
    const int ready = ::poll(fds.data(), fds.size(), wait_ms);
    if (ready <= 0) return 0;  // time-out, or a signal: its handler wrote to a watched pipe
    int handled = 0;
    // Handlers may wait again (nested loops): only the innermost wait counts.
    struct Restore {
        bool& value;
        bool before;
        ~Restore() { value = before; }
    } restore{peeking_, peeking_};
    peeking_ = wait_ms == 0;
    for (std::size_t i = 0; i < fds.size(); ++i) {
        if (fds[i].revents == 0) continue;
        // An earlier handler may have unwatched it, or watched a new descriptor of that number.
        auto found = watches_.find(fds[i].fd);
        if (found == watches_.end() || found->second.generation != generations[i]) continue;
        Handler handler = found->second.handler;  // a copy: the handler may unwatch itself
        ++handled;
        if (handler) handler(fds[i].revents);
    }
    return handled;
}

Milliseconds Poller::Now() const
{
    return std::chrono::duration_cast<Milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace tarvolino
