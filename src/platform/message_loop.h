// The message loop of the one user-interface thread: posted events, timers and a clock.
// Everything here runs on that thread; nothing may be called from another one.
#pragma once

#include <chrono>
#include <functional>
#include <string_view>

namespace tarvolino {

using TimerId = unsigned;
using Milliseconds = std::chrono::milliseconds;

class MessageLoop {
public:
    virtual ~MessageLoop() = default;

    // Queues `event` behind everything already pending; it runs from a later dispatch.
    virtual void Post(std::function<void()> event) = 0;

    // Dispatches everything that is pending now (posted events, due timers) and returns
    // without waiting. Events posted while it runs are dispatched too.
    virtual void ProcessPending() = 0;

    // Waits until at least one message has arrived and dispatches what is pending.
    // `waiting_for` names the wait for the person reading a failure: a backend that can
    // tell that nothing will ever arrive (the headless one) reports it with that text
    // instead of blocking.
    virtual void WaitAndDispatch(std::string_view waiting_for) = 0;

    // Starts a repeating timer; `on_tick` runs on this thread every `interval` until
    // StopTimer. Ids are never 0 and never reused while the loop lives.
    virtual TimerId StartTimer(Milliseconds interval, std::function<void()> on_tick) = 0;
    // Stopping an unknown or already stopped id does nothing.
    virtual void StopTimer(TimerId id) = 0;

    // Monotonic time since an arbitrary start.
    virtual Milliseconds Now() const = 0;
};

}  // namespace tarvolino
