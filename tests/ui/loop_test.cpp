// Timers, nested loops and deferred release.
#include "support/headless_app.h"
#include "ui/buttons.h"
#include "ui/menu.h"
#include "ui/simulate.h"
#include "ui/timer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace tarvolino {
namespace {

using namespace std::chrono_literals;

// Advance steps the loop's clock, so tick times are exact numbers of milliseconds counted from the
// start of the app.
TEST(Timer, TicksWhileEnabledAndRestartsItsCountOnChanges)
{
    testing::HeadlessApp app;
    TForm form("F");
    auto& timer = form.AddComponent<TTimer>("Timer1");
    std::vector<long> ticks;
    timer.SetInterval(100);
    timer.SetOnTimer([&](TComponent&) { ticks.push_back(static_cast<long>(app.loop.Now().count())); });
    app.Advance(250ms);
    EXPECT_EQ(ticks, (std::vector<long>{100, 200}));

    timer.SetEnabled(false);
    // The clock goes from 250 to 1250 without a tick.
    app.Advance(1000ms);
    EXPECT_EQ(ticks.size(), 2u);
    timer.SetEnabled(true);  // counts from 1250
    timer.SetEnabled(true);  // no change, no restart
    // The clock reaches 1370. The tick comes at 1350, and the next one would be due at 1450.
    app.Advance(120ms);
    // The new interval drops the tick due at 1450 and starts over: 1370 + 50 = 1420, inside the 60
    // ms that follow.
    timer.SetInterval(50);  // counts from 1370
    app.Advance(60ms);
    EXPECT_EQ(ticks, (std::vector<long>{100, 200, 1350, 1420}));
}

TEST(Timer, OnlyTicksWhileTheLoopRunsForIt)
{
    testing::HeadlessApp app;
    {
        TForm form("F");
        auto& timer = form.AddComponent<TTimer>("Timer1");
        timer.SetOnTimer([](TComponent&) { FAIL() << "a freed timer must not tick"; });
        EXPECT_TRUE(timer.Running());
    }
    // The form owned the timer and is gone by now. The timer must have left the loop with it, or
    // the loop would call into freed memory.
    app.Advance(5000ms);
    EXPECT_FALSE(app.loop.NextTimerDue().has_value());
}

TEST(ApplicationLoop, ProcessMessagesDispatchesNestedAndRunEndsOnTerminate)
{
    testing::HeadlessApp app;
    std::string order;
    // Without the nested dispatch the inner event would have to wait for the outer one to return,
    // and the order would be "outer{}inner".
    Application().Post([&] {
        order += "outer{";
        Application().Post([&] { order += "inner"; });
        Application().ProcessMessages();  // a nested loop runs the inner event now
        order += "}";
    });
    Application().ProcessMessages();
    EXPECT_EQ(order, "outer{inner}");

    // The idle action gives Run something to do once its queue is empty. Run then dispatches the
    // posted Terminate and returns instead of throwing as in the next test.
    app.WhenIdle([&] { Application().Post([&] { Application().Terminate(); }); });
    Application().Run();
    EXPECT_TRUE(Application().Terminated());
}

TEST(ApplicationLoop, RunWithNothingToDoFailsInsteadOfWaitingForever)
{
    testing::HeadlessApp app;
    EXPECT_THROW(Application().Run(), WaitWithoutInput);
}

TEST(ApplicationLoop, ExceptionsFromTimersAndPostedEventsGoToOnExceptionWhenSet)
{
    testing::HeadlessApp app;
    TForm form("F");
    auto& timer = form.AddComponent<TTimer>("Timer1");
    timer.SetInterval(10);
    timer.SetOnTimer([](TComponent&) { throw std::runtime_error("tick failed"); });
    // The exception passes out through Advance but does not stop the timer, so the next 10 ms
    // bring the tick that is reported first below.
    EXPECT_THROW(app.Advance(10ms), std::runtime_error) << "without a handler the test sees it";

    std::vector<std::string> reported;
    Application().OnException = [&](std::exception_ptr error) {
        try {
            // An exception_ptr gives no access to the message, so the error is thrown again here
            // just to read its what().
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            reported.push_back(e.what());
        }
    };
    app.Advance(10ms);
    Application().Post([] { throw std::runtime_error("event failed"); });
    Application().ProcessMessages();
    EXPECT_EQ(reported, (std::vector<std::string>{"tick failed", "event failed"}));
    EXPECT_TRUE(timer.Running()) << "the timer goes on ticking";
}

// A button that reports its own destruction through a flag owned by the test. The flag has to
// outlive the button.
struct Probe : TButton {
    Probe(TControl* parent, std::string name, bool* destroyed) : TButton(parent, std::move(name)), destroyed(destroyed)
    {}
    ~Probe() override { *destroyed = true; }
    bool* destroyed;
};

TEST(DeferredRelease, ARemovedControlLivesUntilTheOutermostDispatchHasReturned)
{
    testing::HeadlessApp app;
    TForm form("F");
    bool destroyed = false;
    auto& probe = form.Add<Probe>("Probe", &destroyed);
    probe.SetCaption("still here");
    form.Show();
    std::string seen;
    // This handler is stored in the probe it removes. Freeing the probe at once would destroy the
    // running lambda together with its captures.
    probe.OnClick = [&](TComponent& sender) {
        form.Remove(probe);
        Application().ProcessMessages();  // a nested loop must not free it under us
        // Reading the caption through the sender after the nested loop shows that the object
        // itself is still there, not only the flag unset.
        seen = static_cast<TControl&>(sender).Caption();
        EXPECT_FALSE(destroyed);
    };
    user::Click(probe);
    EXPECT_EQ(seen, "still here");
    // Click has returned, so no dispatch is left on the stack and the release has been carried
    // out.
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(form.Find("Probe"), nullptr);
    EXPECT_TRUE(form.Controls().empty());
}

TEST(DeferredRelease, AMenuItemMayClearItsOwnMenuFromItsClick)
{
    testing::HeadlessApp app;
    TForm form("F");
    auto& menu = form.AddComponent<TPopupMenu>("PopupMenu1");
    auto& profiles = menu.Items().Add("Profiles", "&Profil aktivieren");
    for (const char* name : {"A", "B"}) {
        auto& entry = profiles.Add(std::string("Entry") + name, name);
        // Only the parent item is captured, by reference, since it survives Clear. The clicked
        // item is reached through sender, whose caption is read after the Clear and must still be
        // valid.
        entry.OnClick = [&profiles](TComponent& sender) {
            profiles.Clear();  // the handler's own item goes away
            profiles.Add("Rebuilt", static_cast<TMenuItem&>(sender).Caption());
        };
    }
    // Index 1 is EntryB. Its handler removes both entries and adds one with the caption "B", so
    // the count goes from 2 to 1.
    EXPECT_TRUE(user::ClickMenuItem(profiles.Items(1)));
    ASSERT_EQ(profiles.Count(), 1);
    EXPECT_EQ(profiles.Items(0).Caption(), "B");
}

}  // namespace
}  // namespace tarvolino
