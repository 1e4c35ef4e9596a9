// Forms own system services: with the platform's window peers every form has a window
// that the services can own and that other programs find by its caption.
#include "platform/headless/headless_platform.h"
#include "support/temp_dir.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/form_windows.h"

#include <gtest/gtest.h>

namespace tarvolino {
namespace {

// Two programs share one machine: other is built on server's machine and so sees its windows. The
// order of the members counts, since the peers use the server's windows and the application holds
// a pointer to the peers; they are destroyed in reverse.
class FormWindowsTest : public ::testing::Test {
protected:
    testing::TempDir dir;
    HeadlessPlatform server{HeadlessOptions::InMemory(dir.Path())};
    HeadlessPlatform other{server.machine, HeadlessMessageBoxes::Mode::Scripted};  // another program
    FormWindowPeers peers{server.platform().windows};
    TApplication app{server.loop, &peers};
};

TEST_F(FormWindowsTest, AHiddenFormHasAWindowFoundByItsCaption)
{
    // Held by pointer so that the test can destroy the form and see its window go with it.
    auto form = std::make_unique<TForm>("DDEForm");
    form->SetCaption("Tarvolino DDE Form");
    // Handle gives a window though the form is never shown, so services can own a form that stays
    // hidden.
    const WindowHandle handle = form->Handle();
    ASSERT_NE(handle, WindowHandle::None);
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(form->Handle(), handle);  // made once
    TopLevelWindows& windows = other.platform().windows;
    EXPECT_EQ(windows.Find(FormWindowClass, "Tarvolino DDE Form"), handle);
    // No class is given here, so the title alone decides.
    EXPECT_EQ(windows.Find(std::nullopt, "TARVOLINO dde form"), handle);  // titles ignore case
    form->SetCaption("Umbenannt");
    EXPECT_EQ(windows.Find(std::nullopt, "Tarvolino DDE Form"), WindowHandle::None);
    EXPECT_EQ(windows.Find(std::nullopt, "Umbenannt"), handle);
    form.reset();
    EXPECT_EQ(windows.Find(std::nullopt, "Umbenannt"), WindowHandle::None);
}

// The status-file messages 1034 and 1035 from another program, the hotkeys and the tray
// icon all reach the services through the form's own window.
TEST_F(FormWindowsTest, MessagesHotkeysAndTrayIconOfAFormReachItsServices)
{
    TForm form("DDEForm");
    form.SetCaption("Tarvolino DDE Form");
    Platform& platform = server.platform();
    std::vector<std::intptr_t> received;
    // The number is 1024 + 10, the 1034 named above. The handler's return value, 77, is what Send
    // gives back to the sender.
    platform.windows.SetMessageHandler(form.Handle(), WmUser + 10, [&](const WindowMessage& m) {
        received.push_back(m.lparam);
        return std::intptr_t{77};
    });
    const WindowHandle found = other.platform().windows.Find(std::nullopt, "Tarvolino DDE Form");
    EXPECT_EQ(other.platform().windows.Send(found, {WmUser + 10, 0, 5}), 77);
    EXPECT_EQ(other.platform().windows.Send(found, {WmUser + 11, 0, 6}), 0);  // not taken
    ASSERT_TRUE(other.platform().windows.Post(found, {WmUser + 10, 0, 7}));
    // Send has run the handler before it returned, but the posted 7 is still in the queue.
    EXPECT_EQ(received, std::vector<std::intptr_t>{5});
    server.loop.ProcessPending();  // posted messages wait in the form's program
    EXPECT_EQ(received, (std::vector<std::intptr_t>{5, 7}));
    // An empty handler takes the message off again, and Send then gives 0 as for a message nobody
    // took.
    platform.windows.SetMessageHandler(form.Handle(), WmUser + 10, {});
    EXPECT_EQ(other.platform().windows.Send(found, {WmUser + 10, 0, 8}), 0);

    int presses = 0;
    ASSERT_TRUE(platform.hotkeys.Register(form.Handle(), 1, {ModControl | ModAlt, 'E'}, [&] { ++presses; }));
    EXPECT_TRUE(server.hotkeys.Press({ModControl | ModAlt, 'E'}));
    EXPECT_EQ(presses, 1);
    std::vector<unsigned> clicks;
    ASSERT_TRUE(
        platform.trayIcons.Add({form.Handle(), 1, 1025, 1, "Tarvolino", [&](unsigned m) { clicks.push_back(m); }}));
    // The callback gets the mouse message of the click, so the form can tell a right button from a
    // left one.
    EXPECT_TRUE(server.trayIcons.Click(form.Handle(), 1, WmRButtonUp));
    EXPECT_EQ(clicks, std::vector<unsigned>{WmRButtonUp});
}

TEST_F(FormWindowsTest, WindowStateIsKeptForWhenTheFormShows)
{
    TForm form("TForm1");
    EXPECT_EQ(form.WindowState(), TWindowState::Normal);
    // Set while the form is still hidden; Show must not put it back to Normal.
    form.SetWindowState(TWindowState::Maximized);
    form.Show();
    EXPECT_EQ(form.WindowState(), TWindowState::Maximized);
    form.SetWindowState(TWindowState::Minimized);
    EXPECT_EQ(form.WindowState(), TWindowState::Minimized);
}

TEST(FormWithoutWindows, HasNoHandleWhereTheBackendGivesNone)
{
    HeadlessMessageLoop loop;
    // The application gets no window peers, so a form has nothing to make a window with and
    // answers None.
    TApplication app(loop);
    TForm form("F");
    EXPECT_EQ(form.Handle(), WindowHandle::None);
}

}  // namespace
}  // namespace tarvolino
