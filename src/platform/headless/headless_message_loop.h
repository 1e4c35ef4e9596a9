// The message loop of the headless platform: a queue of posted events, timers on a
// clock that only moves when a test (or a tool) advances it, and scripted user actions.
// A wait that nothing can ever end fails at once with WaitWithoutInput. A native program
// gives it an event source: then a wait with nothing to do waits on that source, and the
// clock follows the source's clock.
#pragma once

#include "platform/headless/event_source.h"
#include "platform/message_loop.h"

#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace tarvolino {

// Thrown when the program waits for input that nothing will ever deliver.
class WaitWithoutInput : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class HeadlessMessageLoop final : public MessageLoop {
public:
    void Post(std::function<void()> event) override;
    // With an event source, it looks outside at most once a millisecond.
    void ProcessPending() override;
    // Runs the pending events; with none, the next scripted user action; with none of
    // either, waits on the event source until an event arrives or a timer falls due;
    // without an event source, throws WaitWithoutInput naming `waiting_for`.
    void WaitAndDispatch(std::string_view waiting_for) override;
    TimerId StartTimer(Milliseconds interval, std::function<void()> on_tick) override;
    void StopTimer(TimerId id) override;
    Milliseconds Now() const override { return now_; }

    // Moves the clock forward by `by`, firing every timer that falls due on the way in
    // time order (equal times in the order the timers were started), each with the clock
    // at its due time. Posted events are dispatched before each tick and at the end.
    void Advance(Milliseconds by);

    // Queues an action of the simulated user, run the next time the program waits for
    // input with nothing pending. Actions run one per wait, in the order given.
    void WhenIdle(std::function<void()> action);
    std::size_t ScriptedActionsLeft() const { return idle_actions_.size(); }

    std::size_t PendingEvents() const { return events_.size(); }
    bool TimerRunning(TimerId id) const { return timers_.count(id) != 0; }
    std::optional<Milliseconds> NextTimerDue() const;

    // Outside events and the real clock for a native program; nullptr: none. The source
    // must outlive the loop or be removed first.
    void SetEventSource(EventSource* source);

private:
    void Drain();
    void FollowClock();
    void WaitForOutsideEvent(std::string_view waiting_for);

    struct Timer {
        Milliseconds interval;
        Milliseconds due;
        std::function<void()> on_tick;
    };

    std::deque<std::function<void()>> events_;
    std::deque<std::function<void()>> idle_actions_;
    std::map<TimerId, Timer> timers_;
    Milliseconds now_{0};
    TimerId next_timer_id_ = 1;
    EventSource* source_ = nullptr;
    Milliseconds source_base_{0};            // source time when the loop's clock was zero
    std::optional<Milliseconds> last_look_;  // source time of the last look outside
    std::size_t dispatched_ = 0;             // events and timer ticks run so far
};

}  // namespace tarvolino
