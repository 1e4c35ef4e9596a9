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
        return [&, name] { ticks.push_back(name + std::to_string(loop.Now().count())); };
    };
    loop.StartTimer(30ms, record("A"));
    loop.StartTimer(20ms, record("B"));
    loop.StartTimer(30ms, record("C"));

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
    TimerId id = 0;
    id = loop.StartTimer(10ms, [&] {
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
    loop.Advance(40ms);
    EXPECT_EQ(at, (std::vector<long>{110, 135}));
}

TEST(HeadlessMessageLoop, PostedEventsRunInOrderIncludingThosePostedMeanwhileButNoTimers)
{
    HeadlessMessageLoop loop;
    std::string order;
    bool timer_fired = false;
    loop.StartTimer(1ms, [&] { timer_fired = true; });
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
    loop.WaitAndDispatch("x");
    loop.WaitAndDispatch("x");
    EXPECT_EQ(order, "event user1 user2 ");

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
    std::function<void()> again = [&] { loop.Post(again); };
    loop.Post(again);
    EXPECT_THROW(loop.ProcessPending(), WaitWithoutInput);
}

}  // namespace
}  // namespace tarvolino
