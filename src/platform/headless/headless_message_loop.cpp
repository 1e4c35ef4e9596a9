#include "platform/headless/headless_message_loop.h"

#include <algorithm>
#include <utility>

namespace tarvolino {

namespace {

// An event that keeps posting itself would keep ProcessPending busy forever; in the
// headless loop that is a fault, reported instead of hanging.
constexpr std::size_t kRunawayLimit = 1'000'000;

constexpr Milliseconds kLookOutsideEvery{1};

}  // namespace

void HeadlessMessageLoop::Post(std::function<void()> event)
{
    events_.push_back(std::move(event));
}

void HeadlessMessageLoop::ProcessPending()
{
    // The engine lets messages through between any two words: a look outside (a system
    // call) each time would cost more than the words, and once a millisecond serves the
    // clients as well.
    if (source_ && (!last_look_ || source_->Now() - *last_look_ >= kLookOutsideEvery)) {
        last_look_ = source_->Now();
        source_->Wait(Milliseconds(0));
        FollowClock();
    }
    Drain();
}

void HeadlessMessageLoop::Drain()
{
    std::size_t dispatched = 0;
    while (!events_.empty()) {
        if (++dispatched > kRunawayLimit)
            throw WaitWithoutInput("Posted events keep posting new ones; the message queue never empties");
        auto event = std::move(events_.front());
        events_.pop_front();
        ++dispatched_;
        if (event) event();
    }
}

void HeadlessMessageLoop::WaitAndDispatch(std::string_view waiting_for)
{
    if (events_.empty()) {
        if (idle_actions_.empty() && source_) {
            WaitForOutsideEvent(waiting_for);
            Drain();
            return;
        }
        if (idle_actions_.empty()) {
            std::string message =
                "Waiting for " + std::string(waiting_for) + ", but nothing is pending and no user action is scripted";
            if (const auto due = NextTimerDue())
                message += " (a timer falls due at " + std::to_string(due->count()) + " ms, now is " +
                           std::to_string(now_.count()) + " ms: advance the clock from a scripted action)";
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
        Drain();
        // Earliest due timer; the map's id order breaks ties by start order.
        auto next = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it)
            if (it->second.due <= target && (next == timers_.end() || it->second.due < next->second.due)) next = it;
        if (next == timers_.end()) break;
        now_ = next->second.due;
        next->second.due += next->second.interval;
        // A copy: the tick may stop or restart its own timer.
        auto on_tick = next->second.on_tick;
        ++dispatched_;
        if (on_tick) on_tick();
    }
    now_ = target;
    Drain();
}

void HeadlessMessageLoop::SetEventSource(EventSource* source)
{
    source_ = source;
    if (source_) source_base_ = source_->Now() - now_;
}

void HeadlessMessageLoop::FollowClock()
{
    const Milliseconds target = source_->Now() - source_base_;
    if (target > now_) Advance(target - now_);
}

void HeadlessMessageLoop::WaitForOutsideEvent(std::string_view waiting_for)
{
    const std::size_t before = dispatched_;
    for (;;) {
        FollowClock();
        if (dispatched_ != before || !events_.empty()) return;
        std::optional<Milliseconds> timeout;
        if (const auto due = NextTimerDue()) timeout = std::max(Milliseconds(0), *due - now_);
        const int handled = source_->Wait(timeout);
        last_look_ = source_->Now();
        if (handled < 0)
            throw WaitWithoutInput("Waiting for " + std::string(waiting_for) +
                                   ", but nothing is pending, no timer runs and nothing outside is watched");
        if (handled > 0) {
            FollowClock();
            return;
        }
    }
}

void HeadlessMessageLoop::WhenIdle(std::function<void()> action)
{
    idle_actions_.push_back(std::move(action));
}

}  // namespace tarvolino
