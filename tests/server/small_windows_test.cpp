/*
 * Checks the small windows of the server and the tray artwork on a headless application whose
 * clock and user input the tests drive by hand. The about box is shown in two modes, as a start-up
 * picture with a timer and as a box that stays, and each way of closing it is tried in both. The
 * editor window is tested against a fake viewer chain that keeps its handlers and logs what it
 * forwards, so the order of joining, passing on and leaving can be compared as one list. The
 * application, clipboard and registry are declared before the windows that use them and so outlive
 * them.
 */
#include "i18n/translation.h"
#include "platform/headless/headless_private_profile.h"
#include "platform/headless/headless_registry.h"
#include "server/about_form.h"
#include "server/artwork.h"
#include "server/debugoutput_form.h"
#include "server/dummy_form.h"
#include "server/editor_form.h"
#include "support/headless_app.h"
#include "support/temp_dir.h"
#include "ui/simulate.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace tarvolino {
namespace {

using namespace std::chrono_literals;

// One way to close the about box: the text names it in failure messages, and the function gets
// both windows because one case acts on the other window instead of the about box.
struct AboutCase {
    const char* event;
    std::function<void(TAboutForm&, TForm& other)> act;
};

TEST(AboutForm, EveryClosingEventHidesItAndStopsTheTimer)
{
    const AboutCase cases[] = {
        {"Esc", [](TAboutForm& f, TForm&) { user::PressKey(f, vk::Escape); }},
        {"click on the window", [](TAboutForm& f, TForm&) { user::Click(f); }},
        {"click on the picture", [](TAboutForm& f, TForm&) { user::Click(f.Image1); }},
        {"click on the label", [](TAboutForm& f, TForm&) { user::Click(f.VersionLabel); }},
        {"another window of the program takes the focus", [](TAboutForm&, TForm& o) { user::Activate(o); }},
    };
    // Both modes are needed because the start-up picture has a running timer when it is closed,
    // while the about box has to close without one.
    for (bool splash : {false, true})
        for (const auto& c : cases) {
            testing::HeadlessApp app;
            TForm other("OtherForm");
            other.Show();
            TAboutForm about("C:\\Programme\\Tarvolino");
            if (splash)
                about.ShowSplash();
            else
                about.ShowAbout();
            ASSERT_TRUE(about.Visible()) << c.event;
            c.act(about, other);
            EXPECT_FALSE(about.Visible()) << c.event << (splash ? " (start-up picture)" : "");
            EXPECT_FALSE(about.Timer1.Enabled()) << c.event;
            EXPECT_FALSE(about.Timer1.Running()) << c.event;
            // Closing hides the window but does not use it up, so the same object must be able to
            // show itself again.
            about.ShowAbout();  // the same window comes back
            EXPECT_TRUE(about.Visible()) << c.event;
        }
}

TEST(AboutForm, OnlyTheStartupPictureHidesItselfAfter2500ms)
{
    testing::HeadlessApp app;
    TAboutForm about("C:\\Programme\\Tarvolino\\");
    // The directory is given with its trailing backslash here, and the help path must still
    // contain a single separator before the file name.
    EXPECT_EQ(Application().HelpFile(), "C:\\Programme\\Tarvolino\\Tarvoln.hlp");
    EXPECT_FALSE(about.Timer1.Enabled()) << "disabled at creation";

    about.ShowSplash();
    // The clock moves only by Advance, so 2499 ms plus 1 ms tests both sides of the 2500 ms limit
    // exactly.
    app.Advance(2499ms);
    EXPECT_TRUE(about.Visible());
    app.Advance(1ms);
    EXPECT_FALSE(about.Visible());
    EXPECT_FALSE(about.Timer1.Enabled());

    about.ShowAbout();
    app.Advance(60s);
    EXPECT_TRUE(about.Visible()) << "the about box waits for the user";

    about.Hide();
    about.ShowSplash();  // a fresh start-up picture counts from its own showing
    // The picture is hidden after 2000 ms and the box then waits another 1000 ms. A timer left
    // running from the picture would fire at 2500 ms and close the box.
    app.Advance(2000ms);
    about.Hide();
    about.ShowAbout();
    app.Advance(1000ms);
    EXPECT_TRUE(about.Visible()) << "the earlier start-up timer must not close the about box";
}

TEST(AboutForm, VersionLabelShowsTheTranslatedWordABlankAndTheVersion)
{
    testing::HeadlessApp app;
    testing::TempDir dir;
    HeadlessPrivateProfile profile;
    const std::string path = dir.File("i18n.dat");
    TAboutForm about("dir");
    // The second file has no Version key, so the word is empty and the label becomes the blank
    // followed by the version.
    for (const auto& [file, label] : std::vector<std::pair<std::string, std::string>>{
             {"[Allgemein]\r\nSprache=English\r\n[English]\r\nVersion=Release\r\n", "Release 1.2"},
             {"[Allgemein]\r\nSprache=English\r\n[English]\r\n", " 1.2"}}) {
        // The temporary stream is destroyed at the end of this statement, which writes the text to
        // disk before the next line reads the file.
        std::ofstream(path, std::ios::binary) << file;
        StartTranslationsFromFile(profile, path);
        // The form was built before any translation was loaded, so its caption has to follow the
        // file that is current now.
        about.ShowAbout();
        EXPECT_EQ(about.VersionLabel.Caption(), label);
        about.Hide();
    }
    // The translations are held outside the form and would otherwise stay loaded for the tests
    // that follow.
    EndTranslations();
    EXPECT_EQ(about.Image1.Picture().Width(), kAboutPictureWidth);
    EXPECT_EQ(about.Image1.Picture().Height(), kAboutPictureHeight);
    EXPECT_TRUE(about.VersionLabel.Font().Bold() && about.VersionLabel.Font().Italic());
    EXPECT_EQ(about.VersionLabel.Font().color, clNavy);
    // The navy label stands on the light band of the picture.
    EXPECT_GE(about.VersionLabel.Top(), kAboutBandTop);
    // Samples a point ten pixels below the label's top edge, where the band has to be white for
    // navy text to be readable.
    EXPECT_EQ(about.Image1.Picture().Pixel(200, about.VersionLabel.Top() + 10), clWhite);
}

TEST(Artwork, TrayIconUsesOnlyStandardColours)
{
    const TBitmap icon = TrayIconPicture();
    ASSERT_EQ(icon.Width(), 16);
    ASSERT_EQ(icon.Height(), 16);
    const TColor standard[] = {clBlack,  clMaroon, clGreen, clOlive,  clNavy, clPurple,  clTeal, clGray,
                               clSilver, clRed,    clLime,  clYellow, clBlue, clFuchsia, clAqua, clWhite};
    for (TColor c : icon.Pixels())
        EXPECT_NE(std::find(std::begin(standard), std::end(standard), c), std::end(standard)) << std::hex << c;
}

TEST(DebugoutputForm, ShowingGivesTheFocusToItsTextField)
{
    testing::HeadlessApp app;
    TDummyForm dummy;
    TAboutForm about("dir");
    TDebugoutputForm debug;
    debug.Show();
    // Showing alone must place the focus, since no click or key press comes before this check.
    EXPECT_TRUE(debug.Editor.Focused());
    EXPECT_EQ(debug.Caption(), "Debug");
    EXPECT_EQ(dummy.Caption(), "DummyForm");
    EXPECT_FALSE(dummy.Visible());
}

// A viewer chain that records what its member does.
struct FakeClipboard : Clipboard {
    // Kept so that a test can call the handlers as the system would.
    ClipboardViewerHandlers member;
    std::vector<std::string> log;
    bool notice_on_join = true;

    bool HasText() const override { return false; }
    std::optional<std::string> GetText() override { return std::nullopt; }
    bool SetText(std::string_view) override { return false; }
    std::uint32_t ChangeNumber() const override { return 0; }
    ClipboardViewerJoin JoinViewerChain(ClipboardViewerHandlers handlers) override
    {
        // The handlers are stored before the notice below, which is called through them.
        member = std::move(handlers);
        log.push_back("join");
        // This runs before the function returns, so the member does not know its own handle or the
        // next one yet.
        if (notice_on_join) member.onDraw();  // the system tells the new member at once
        // The member's own handle is 7 and the next member's is 3; both numbers come back in the
        // log.
        return {WindowHandle{7}, WindowHandle{3}};
    }
    void LeaveViewerChain(WindowHandle self, WindowHandle next) override
    {
        log.push_back("leave " + std::to_string(static_cast<int>(self)) + " " + std::to_string(static_cast<int>(next)));
    }
    void ForwardDraw(WindowHandle next) override { log.push_back("draw to " + std::to_string(static_cast<int>(next))); }
    void ForwardChangeChain(WindowHandle next, WindowHandle leaving, WindowHandle after) override
    {
        log.push_back("chain to " + std::to_string(static_cast<int>(next)) + " " +
                      std::to_string(static_cast<int>(leaving)) + " " + std::to_string(static_cast<int>(after)));
    }
};

TEST(EditorForm, IsInTheViewerChainFromCreationToDestructionAndPassesNoticesOn)
{
    testing::HeadlessApp app;
    FakeClipboard clipboard;
    HeadlessRegistry registry;
    int searches = 0;
    {
        TEditorForm editor(clipboard, registry);
        // The callback can be set only once the constructor has joined the chain, so the log at
        // the end also has to show that the notice of joining was not forwarded.
        editor.OnClipboardChange = [&] { ++searches; };
        EXPECT_EQ(searches, 0) << "the notice of joining is ignored";
        EXPECT_EQ(editor.NextClipboardViewer, WindowHandle{3});

        clipboard.member.onDraw();
        EXPECT_EQ(searches, 1);
        // While busy, the editor starts no search but still passes the notice on, or the members
        // behind it would miss the change.
        editor.ClipboardBusy = true;
        clipboard.member.onDraw();
        editor.ClipboardBusy = false;
        editor.SkipNextClipboardChange = true;
        clipboard.member.onDraw();
        EXPECT_FALSE(editor.SkipNextClipboardChange) << "a skip lasts one notice";
        EXPECT_EQ(searches, 1);
        clipboard.member.onDraw();
        EXPECT_EQ(searches, 2);

        clipboard.member.onChangeChain(WindowHandle{9}, WindowHandle{10});  // someone further down leaves
        // The leaving window is the stored next one, so the editor takes over 4 and forwards
        // nothing. The call before it named 9, which is not the next one, and was passed on to 3.
        clipboard.member.onChangeChain(WindowHandle{3}, WindowHandle{4});   // our next one leaves
        EXPECT_EQ(editor.NextClipboardViewer, WindowHandle{4});
        clipboard.member.onChangeChain(WindowHandle{4}, WindowHandle::None);
        clipboard.member.onDraw();  // the end of the chain: nothing to pass on
        EXPECT_EQ(editor.Caption(), "Inhalt der Zwischenablage");
        EXPECT_TRUE(editor.Editor.ReadOnly());
    }
    // Four draws reach window 3: the counted one, the busy one, the skipped one and the one after.
    // The fifth finds no next window and leaves no entry, and leaving reports 0 as the next
    // handle.
    EXPECT_EQ(clipboard.log, (std::vector<std::string>{"join", "draw to 3", "draw to 3", "draw to 3", "draw to 3",
                                                       "chain to 3 9 10", "leave 7 0"}))
        << "the notice of joining arrives before the next member is known";
}

TEST(EditorForm, RemembersItsPlaceUnderClipboardForm)
{
    testing::HeadlessApp app;
    FakeClipboard clipboard;
    HeadlessRegistry registry;
    TEditorForm editor(clipboard, registry);
    editor.Show();
    // The window is moved while shown and the values are read after hiding, so the position must
    // be stored by then, as decimal text.
    editor.SetBounds(33, 44, 100, 100);
    editor.Hide();
    EXPECT_EQ(registry.ReadString(RegistryRoot::CurrentUser, "Software\\Tarvolino\\General", "ClipboardFormXPos"),
              "33");
    EXPECT_EQ(registry.ReadString(RegistryRoot::CurrentUser, "Software\\Tarvolino\\General", "ClipboardFormYPos"),
              "44");
}

}  // namespace
}  // namespace tarvolino
