// Events from outside the program for the headless message loop: the native programs'
// sockets and signals. Without one the headless loop only runs what it was given.
#pragma once

#include <optional>

#include "platform/message_loop.h"

namespace tarvolino {

class EventSource {
public:
    virtual ~EventSource() = default;
    // Waits up to `timeout` (none: without limit) for outside events and handles those that
    // arrived, on the calling thread; the number handled. A zero time-out returns at once.
    // -1 when nothing could ever end a wait without limit (nothing is watched).
    virtual int Wait(std::optional<Milliseconds> timeout) = 0;
    // The source's monotonic clock; the loop's timers follow it.
    virtual Milliseconds Now() const = 0;
};

}  // namespace tarvolino
