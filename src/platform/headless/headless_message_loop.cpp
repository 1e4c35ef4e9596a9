#include "platform/headless/headless_message_loop.h"

#include <utility>

namespace tarvolino {

namespace {

// An event that keeps posting itself would keep ProcessPending busy forever; in the
// headless loop that is a fault, reported instead of hanging.
constexpr std::size_t kRunawayLimit = 1'000'000;

}  // namespace

void HeadlessMessageLoop::Post(std::function<void()> event)
{
    events_.push_back(std::move(event));
}

void HeadlessMessageLoop::ProcessPending()
{
    std::size_t dispatched = 0;
    while (!events_.empty()) {
        if (++dispatched > kRunawayLimit)
            throw WaitWithoutInput("Posted events keep posting new ones; the message queue never empties");
        auto event = std::move(events_.front());
        events_.pop_front();
        if (event) event();
    }
}

void HeadlessMessageLoop::WaitAndDispatch(std::string_view waiting_for)
{
    if (events_.empty()) {
        if (idle_actions_.empty()) {
            std::string message = "Waiting for " + std::string(waiting_for) +
                                  ", but nothing is pending and no user action is scripted";
            if (const auto due = NextTimerDue())
                message += " (a timer falls due at " + std::to_string(due->count()) +
                           " ms, now is " + std::to_string(now_.count()) +
                           " ms: advance the clock from a scripted action)";
            throw WaitWithoutInput(message);
        }
        auto action = std::move(idle_actions_.front());
        idle_actions_.pop_front();
        if (action) action();
    }
    ProcessPending();
}

TimerId HeadlessMessageLoop::StartTimer(Milliseconds interval, std::function<void()> on_tick)
{
    // Like the system, a zero interval still ticks (at the smallest step).
    if (interval < Milliseconds(1)) interval = Milliseconds(1);
    const TimerId id = next_timer_id_++;
    timers_.emplace(id, Timer{interval, now_ + interval, std::move(on_tick)});
    return id;
}

void HeadlessMessageLoop::StopTimer(TimerId id)
{
    timers_.erase(id);
}

std::optional<Milliseconds> HeadlessMessageLoop::NextTimerDue() const
{
    std::optional<Milliseconds> earliest;
    for (const auto& [id, timer] : timers_)
        if (!earliest || timer.due < *earliest) earliest = timer.due;
    return earliest;
}

void HeadlessMessageLoop::Advance(Milliseconds by)
{
    const Milliseconds target = now_ + by;
    for (;;) {
        ProcessPending();
        // Earliest due timer; the map's id order breaks ties by start order.
        auto next = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it)
            if (it->second.due <= target && (next == timers_.end() || it->second.due < next->second.due))
                next = it;
        if (next == timers_.end()) break;
        now_ = next->second.due;
        next->second.due += next->second.interval;
        // A copy: the tick may stop or restart its own timer.
        auto on_tick = next->second.on_tick;
        if (on_tick) on_tick();
    }
    now_ = target;
    ProcessPending();
}

void HeadlessMessageLoop::WhenIdle(std::function<void()> action)
{
    idle_actions_.push_back(std::move(action));
}

}  // namespace tarvolino
