/*
 * Drives the message loop with a clock that tests move by hand, and later with a scripted event
 * source in place of the system. Posted events run in ProcessPending or WaitAndDispatch, timers
 * fire when Advance moves the clock or when a wait on a source reaches their due time, and
 * WhenIdle actions stand for the user and run only once no event is pending. A wait that nothing
 * could end throws WaitWithoutInput, so a test fails instead of hanging.
 */
#include "platform/headless/headless_message_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvolino {
namespace {

using namespace std::chrono_literals;

TEST(HeadlessMessageLoop, AdvanceFiresDueTimersInTimeOrderWithTheClockAtEachDueTime)
{
    HeadlessMessageLoop loop;
    std::vector<std::string> ticks;
    auto record = [&](const char* name) {
        // The name is captured by value because it is a parameter of the outer lambda and is gone
        // by the time the timer fires. ticks and loop live as long as the test.
        return [&, name] { ticks.push_back(name + std::to_string(loop.Now().count())); };
    };
    loop.StartTimer(30ms, record("A"));
    loop.StartTimer(20ms, record("B"));
    loop.StartTimer(30ms, record("C"));

    // Within 59 ms B is due at 20 and 40, A and C at 30. The next due time of all three is 60, one
    // millisecond beyond.
    loop.Advance(59ms);
    EXPECT_EQ(ticks, (std::vector<std::string>{"B20", "A30", "C30", "B40"}));
    EXPECT_EQ(loop.Now(), 59ms);

    ticks.clear();
    loop.Advance(1ms);  // three timers due at the same moment: in start order
    EXPECT_EQ(ticks, (std::vector<std::string>{"A60", "B60", "C60"}));
}

TEST(HeadlessMessageLoop, TimerStoppedOrRestartedFromItsOwnTick)
{
    HeadlessMessageLoop loop;
    int ticks = 0;
    // Declared before the timer starts so that the callback can capture it by reference and see
    // the number assigned afterwards.
    TimerId id = 0;
    id = loop.StartTimer(10ms, [&] {
        // Stopping at the second tick, at 20 ms, must also cancel the ticks that the same Advance
        // would still have reached, up to 100 ms.
        if (++ticks == 2) loop.StopTimer(id);
    });
    loop.Advance(100ms);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(loop.TimerRunning(id));
    EXPECT_FALSE(loop.NextTimerDue().has_value());

    // A restart counts from the moment of the restart.
    std::vector<long> at;
    TimerId second = 0;
    second = loop.StartTimer(10ms, [&] {
        at.push_back(static_cast<long>(loop.Now().count()));
        loop.StopTimer(second);
        if (at.size() < 2) second = loop.StartTimer(25ms, [&] { at.push_back(static_cast<long>(loop.Now().count())); });
    });
    // The clock stands at 100, so the first tick comes at 110 and the new timer's at 110 + 25 =
    // 135. Its next one, at 160, lies beyond the end of this advance at 140.
    loop.Advance(40ms);
    EXPECT_EQ(at, (std::vector<long>{110, 135}));
}

TEST(HeadlessMessageLoop, PostedEventsRunInOrderIncludingThosePostedMeanwhileButNoTimers)
{
    HeadlessMessageLoop loop;
    std::string order;
    bool timer_fired = false;
    loop.StartTimer(1ms, [&] { timer_fired = true; });
    // 'c' is queued while 'a' runs and so lands behind 'b', which was already waiting. The same
    // ProcessPending call still has to reach it.
    loop.Post([&] {
        order += 'a';
        loop.Post([&] { order += 'c'; });
    });
    loop.Post([&] { order += 'b'; });
    loop.ProcessPending();
    EXPECT_EQ(order, "abc");
    EXPECT_EQ(loop.PendingEvents(), 0u);
    EXPECT_FALSE(timer_fired) << "only advancing the clock fires timers";
}

TEST(HeadlessMessageLoop, WaitRunsPendingEventsThenScriptedActionsThenFailsNamingTheWait)
{
    HeadlessMessageLoop loop;
    std::string order;
    loop.WhenIdle([&] { order += "user1 "; });
    loop.WhenIdle([&] { order += "user2 "; });
    loop.Post([&] { order += "event "; });

    loop.WaitAndDispatch("x");
    EXPECT_EQ(order, "event ") << "pending events come before the user acts";
    // Each wait takes one scripted action, so two waits are needed for the two users.
    loop.WaitAndDispatch("x");
    loop.WaitAndDispatch("x");
    EXPECT_EQ(order, "event user1 user2 ");

    // Without a source a wait does not move the clock, so this timer cannot end it. It is there so
    // that the error can say when the next one is due.
    loop.StartTimer(2500ms, [] {});
    try {
        loop.WaitAndDispatch("the answer of the confirmation dialog");
        FAIL() << "a hopeless wait must throw";
    } catch (const WaitWithoutInput& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("the answer of the confirmation dialog"), std::string::npos) << message;
        EXPECT_NE(message.find("2500 ms"), std::string::npos) << message;
    }
}

TEST(HeadlessMessageLoop, AnEventThatKeepsPostingItselfFailsInsteadOfHanging)
{
    HeadlessMessageLoop loop;
    // Each run queues the next, so the queue never empties and ProcessPending can only end by
    // giving up.
    std::function<void()> again = [&] { loop.Post(again); };
    loop.Post(again);
    EXPECT_THROW(loop.ProcessPending(), WaitWithoutInput);
}

}  // namespace
}  // namespace tarvolino

namespace tarvolino {
namespace {

// A source whose clock and arrivals the test decides: each wait moves the clock by the
// time-out (or by `arrival_after` when an arrival is planned) and records the time-out.
class ScriptedSource final : public EventSource {
public:
    // Returns 1 when an event was run, 0 when the wait ended without one, and -1 when there is
    // neither a time-out nor anything watched that could end it.
    int Wait(std::optional<Milliseconds> timeout) override
    {
        timeouts.push_back(timeout);
        // A zero time-out is only a look: it moves no clock and leaves a planned arrival for the
        // next real wait.
        if (timeout && *timeout == Milliseconds(0)) return 0;
        if (arrival) {
            now += arrival_after;
            // The arrival is moved out and cleared before it runs, so it happens once and may
            // itself plan another.
            auto event = std::move(arrival);
            arrival = nullptr;
            event();
            return 1;
        }
        if (!timeout) return watching ? 0 : -1;
        now += *timeout;
        return 0;
    }
    Milliseconds Now() const override { return now; }

    // Starts away from zero so that a loop passing on the source's raw time would show 1050 where
    // the test expects 50.
    Milliseconds now{1000};
    std::vector<std::optional<Milliseconds>> timeouts;
    std::function<void()> arrival;
    Milliseconds arrival_after{0};
    bool watching = true;
};

TEST(HeadlessMessageLoop, WithASourceAWaitSleepsUntilTheNextTimerOnTheSourcesClock)
{
    HeadlessMessageLoop loop;
    ScriptedSource source;
    loop.SetEventSource(&source);
    std::vector<long long> ticks;
    loop.StartTimer(50ms, [&] { ticks.push_back(loop.Now().count()); });

    loop.WaitAndDispatch("a tick");
    EXPECT_EQ(ticks, std::vector<long long>{50});
    ASSERT_FALSE(source.timeouts.empty());
    // Only the last time-out is compared, so a look with a zero time-out may come before the real
    // wait.
    EXPECT_EQ(source.timeouts.back(), Milliseconds(50));

    // An arrival before the timer ends the wait without the tick.
    bool arrived = false;
    source.arrival = [&] { arrived = true; };
    // The arrival comes at 50 + 10 = 60, well before the second tick at 100.
    source.arrival_after = 10ms;
    loop.WaitAndDispatch("an arrival");
    EXPECT_TRUE(arrived);
    EXPECT_EQ(ticks, std::vector<long long>{50});
    EXPECT_EQ(loop.Now(), 60ms);
}

TEST(HeadlessMessageLoop, WithASourceProcessPendingLooksOutsideWithoutWaiting)
{
    HeadlessMessageLoop loop;
    ScriptedSource source;
    loop.SetEventSource(&source);
    loop.ProcessPending();
    EXPECT_EQ(source.timeouts, (std::vector<std::optional<Milliseconds>>{Milliseconds(0)}));
}

// The engine lets messages through between any two words; a system call each time made a
// long document slow. Within a millisecond of the last look, posted events still run.
TEST(HeadlessMessageLoop, ProcessPendingLooksOutsideAtMostOnceAMillisecond)
{
    HeadlessMessageLoop loop;
    ScriptedSource source;
    loop.SetEventSource(&source);
    int posted = 0;
    // The source's clock stands still during the five rounds, so only the first asks the source,
    // while all five run their posted event.
    for (int i = 0; i < 5; ++i) {
        loop.Post([&] { ++posted; });
        loop.ProcessPending();
    }
    EXPECT_EQ(posted, 5);
    EXPECT_EQ(source.timeouts.size(), 1u);
    source.now += Milliseconds(1);
    loop.ProcessPending();
    EXPECT_EQ(source.timeouts.size(), 2u);
}

TEST(HeadlessMessageLoop, WithASourceThatWatchesNothingAnEndlessWaitFailsFast)
{
    HeadlessMessageLoop loop;
    ScriptedSource source;
    // With no timer the wait has no time-out, and with nothing watched the source answers -1,
    // which the loop must turn into the exception.
    source.watching = false;
    loop.SetEventSource(&source);
    EXPECT_THROW(loop.WaitAndDispatch("the unreachable"), WaitWithoutInput);
}

}  // namespace
}  // namespace tarvolino
