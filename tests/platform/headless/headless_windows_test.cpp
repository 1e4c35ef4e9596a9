/*
 * Exercises the in-memory window list: searching by class and title, and passing messages to a
 * window's handler. Create returns the handle that the other calls take. Send runs the handler at
 * once and returns its result, while Post leaves the message until DeliverPosted is called or,
 * once a post sink is set, until the sink's closure runs. After Destroy a handle finds nothing and
 * receives nothing.
 */
#include "platform/headless/headless_windows.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvolino {
namespace {

TEST(HeadlessWindows, FindMatchesClassAndTitleAndCanSkipPastAWindow)
{
    HeadlessWindows windows;
    // The first and third windows share class and title, so only the order of creation and the
    // skip argument tell them apart.
    const auto own = windows.Create("TApplication", "Tarvolino", {});
    const auto dde = windows.Create("TDDEForm", "DDEForm", {});
    const auto other = windows.Create("TApplication", "Tarvolino", {});

    EXPECT_EQ(windows.Find("TApplication", "Tarvolino"), own);
    EXPECT_EQ(windows.Find("tapplication", "Tarvolino"), own);  // class names ignore case
    // Titles ignore case as well, Latin-1 letters included, as the system does.
    EXPECT_EQ(windows.Find("TApplication", "tARVOLINO"), own);
    // The whole title has to match; a beginning of it is not enough.
    EXPECT_EQ(windows.Find("TApplication", "Tarvolin"), WindowHandle::None);
    EXPECT_EQ(windows.Find("TApplication", "Tarvolino", own), other);  // skipping our own
    // The search goes on after the given window and does not wrap round to the first match.
    EXPECT_EQ(windows.Find("TApplication", "Tarvolino", other), WindowHandle::None);

    // nullopt for the class or the title matches any.
    EXPECT_EQ(windows.Find(std::nullopt, "Tarvolino DDE Form"), WindowHandle::None);
    ASSERT_TRUE(windows.SetTitle(dde, "Tarvolino DDE Form"));
    EXPECT_EQ(windows.Find(std::nullopt, "Tarvolino DDE Form"), dde);
    ASSERT_TRUE(windows.SetTitle(dde, "M\xC4rz"));
    EXPECT_EQ(windows.Find(std::nullopt, "m\xE4RZ"), dde);
    ASSERT_TRUE(windows.SetTitle(dde, "Tarvolino DDE Form"));
    EXPECT_EQ(windows.Find("TDDEForm", std::nullopt), dde);

    windows.Destroy(own);
    EXPECT_EQ(windows.Find("TApplication", "Tarvolino"), other);
    EXPECT_FALSE(windows.SetTitle(own, "x"));
}

TEST(HeadlessWindows, SentMessagesArriveAtOncePostedOnesWhenDelivered)
{
    HeadlessWindows windows;
    std::vector<unsigned> received;
    const auto form = windows.Create("TDDEForm", "Tarvolino DDE Form", [&](const WindowMessage& m) {
        received.push_back(m.id);
        return static_cast<std::intptr_t>(m.wparam + m.lparam);
    });
    // The handler adds both parameters, 2 + 3, so the 5 proves that its result comes back to the
    // sender.
    EXPECT_EQ(windows.Send(form, {WmUser + 10, 2, 3}), 5);
    EXPECT_EQ(received, std::vector<unsigned>{1034});

    EXPECT_TRUE(windows.Post(form, {WmUser + 11, 0, 0}));
    EXPECT_EQ(received.size(), 1u);
    EXPECT_EQ(windows.DeliverPosted(), 1u);
    EXPECT_EQ(received, (std::vector<unsigned>{1034, 1035}));

    std::vector<std::function<void()>> loop;
    // With a sink set, the post hands over a closure instead of waiting for DeliverPosted, and
    // running it delivers the message.
    windows.SetPostSink([&](std::function<void()> delivery) { loop.push_back(std::move(delivery)); });
    EXPECT_TRUE(windows.Post(form, {WmUser + 10, 0, 0}));
    ASSERT_EQ(loop.size(), 1u);
    loop[0]();
    EXPECT_EQ(received.back(), 1034u);

    windows.Destroy(form);
    // nullopt keeps a missing window apart from a handler that answered 0.
    EXPECT_EQ(windows.Send(form, {WmUser + 10, 0, 0}), std::nullopt);
    EXPECT_FALSE(windows.Post(form, {WmUser + 10, 0, 0}));
}

}  // namespace
}  // namespace tarvolino
