// The whole program on the headless platform: start-up, the status file, the service
// as a client sees it, the tray, the hotkeys, the clipboard search and the end.
#include "server/tarvoln_program.h"

#include <gtest/gtest.h>

#include "money/decimal_text.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "dialogs/settings/einstellungen2_form.h"
#include "money/regional.h"
#include "dialogs/bestaetigung_form.h"
#include "dialogs/rechner_form.h"
#include "dialogs/symbol_list_form.h"
#include "i18n/translation.h"
#include "platform/headless/headless_platform.h"
#include "server/about_form.h"
#include "server/dde_form.h"
#include "server/dde_service.h"
#include "server/editor_form.h"
#include "config/status_file.h"
#include "support/temp_dir.h"
#include "ui/application.h"
#include "ui/simulate.h"
#include "test_paths.h"

namespace tarvolino {
namespace {

// Fixture with a headless machine, a temporary folder, a DDE client and at most one started
// program. The order of the members matters: they are destroyed in reverse, so the program ends
// while the client, the platform and the folder still exist, and the regional values go last.
class TarvolnProgramTest : public ::testing::Test {
protected:
    // The folder is declared before the platform and therefore already exists when its path is
    // passed on here. The German locale makes "," the decimal symbol, which the expected amounts
    // depend on.
    explicit TarvolnProgramTest(std::string locale = "de_DE.UTF-8") : headless(Options(folder.Path(), locale)) {}

    // Static because it runs while the fixture is still being constructed, and so it must not
    // touch members that do not exist yet.
    static HeadlessOptions Options(const std::filesystem::path& root, std::string locale)
    {
        HeadlessOptions options = HeadlessOptions::InMemory(root);
        options.localeName = std::move(locale);
        return options;
    }

    // Takes the platform as a parameter so that a test can also start a second instance on a
    // platform of its own. The arguments hold only what follows the program name.
    TTarvolnStart StartOf(HeadlessPlatform& on, std::vector<std::string> arguments = {})
    {
        TTarvolnStart start(on.platform());
        start.programDirectory = test_paths::Source("data");
        start.arguments = std::move(arguments);
        return start;
    }

    // The program is stored in the member before it starts, so that a test can end it with reset()
    // and the fixture ends it otherwise. The check is an EXPECT because an ASSERT cannot be used
    // in a function that returns a value.
    TTarvolnProgram& Started()
    {
        program = std::make_unique<TTarvolnProgram>(StartOf(headless));
        EXPECT_TRUE(program->Start());
        return *program;
    }

    // The default "<missing>" keeps an absent key apart from an empty one: before any start "Runs"
    // reads "<missing>", and after a regular end it reads "".
    std::string Status(std::string_view key)
    {
        return headless.platform().profiles.ReadString("General", key, "<missing>", 255, StatusFile());
    }
    std::string StatusFile() { return WindowsStatusFile(headless.platform().directories); }

    // A failed connection is recorded with its error text and returned as null, so callers assert
    // on the pointer before they use it.
    std::unique_ptr<DdeConversation> Connect(std::string_view topic = "System")
    {
        std::string error;
        std::unique_ptr<DdeConversation> conversation = client->Connect("Tarvoln", topic, {}, &error);
        EXPECT_TRUE(conversation) << error;
        return conversation;
    }
    // One command is a poke followed by a request on the same item: the poke carries the command
    // and the request fetches the reply. Both have to go through one conversation, and an item
    // without data shows up as "<no data>".
    std::string Ask(DdeConversation& conversation, std::string_view text, std::string_view item = "Filter")
    {
        EXPECT_TRUE(conversation.Poke(item, text)) << conversation.LastError();
        return conversation.Request(item).value_or("<no data>");
    }

    // Takes the regional values before any program has started and, as the first member, is the
    // last to be destroyed.
    ScopedRegionalValues restore_regional{RegionalValues()};
    testing::TempDir folder;
    HeadlessPlatform headless;
    // The client belongs to the same machine as the program, which is how its conversations reach
    // the program's service.
    std::unique_ptr<DdeClient> client = headless.machine->dde.MakeClient();
    std::unique_ptr<TTarvolnProgram> program;
};

TEST_F(TarvolnProgramTest, StartsServesAndEndsWithTheStatusFileRight)
{
    TTarvolnProgram& p = Started();
    EXPECT_EQ(Status("Runs"), "1");
    EXPECT_EQ(Status("DDEStatus"), "OK");
    EXPECT_NE(headless.windows.Find(std::string_view("TApplication"), std::string_view("Tarvolino")),
              WindowHandle::None);
    // The handle is kept in a local variable because it is needed again after the program is gone,
    // to ask whether its tray icon and hotkey were removed.
    const WindowHandle server = headless.windows.Find(std::nullopt, std::string_view("Tarvolino DDE Form"));
    EXPECT_EQ(server, p.DdeForm().Window());
    EXPECT_NE(headless.trayIcons.Find(server, 100), nullptr);
    EXPECT_EQ(headless.trayIcons.Find(server, 100)->tip, "Tarvolino");
    EXPECT_EQ(p.Application().MainForm()->Name(), "DummyForm");
    EXPECT_TRUE(p.About().Visible());  // the start-up picture

    std::unique_ptr<DdeConversation> system = Connect();
    ASSERT_TRUE(system);
    EXPECT_EQ(Ask(*system, "TestConnection"), "[OK]\r\n");

    // The user picks "Beenden" in the tray menu while the loop runs.
    headless.loop.WhenIdle([&] { p.DdeForm().Beenden2.Click(); });
    // Run returns only when the loop has been ended, so the click on "Beenden" is queued
    // beforehand and happens inside the loop.
    p.Run();
    EXPECT_EQ(Status("DDEStatus"), "OK");  // until the loop has ended
    // This destroys the program and makes the reference p invalid; the checks below use only the
    // platform, the status file and the saved handle.
    program.reset();
    EXPECT_EQ(Status("Runs"), "");
    EXPECT_EQ(Status("DDEStatus"), "");
    EXPECT_EQ(headless.trayIcons.Count(), 0u);
    EXPECT_FALSE(headless.hotkeys.Registered(server, 1000));
    EXPECT_TRUE(headless.machine->dde.Services().empty());
    EXPECT_EQ(headless.windows.Find(std::string_view("TApplication"), std::nullopt), WindowHandle::None);
}

TEST_F(TarvolnProgramTest, RegionalValuesAreCapturedBeforeTheFirstSettingsAreStored)
{
    TTarvolnProgram& p = Started();
    EXPECT_EQ(SystemDecimalSymbol(), ',');
    // The first stored output format must already carry the German symbols, as in "1.000,50".
    // Capturing the regional values after the settings were created would leave other symbols in
    // it.
    const TSettings& settings = p.Settings().Config().Settings;
    EXPECT_EQ(settings.Output[0].DecimalSymbol, ',');
    EXPECT_EQ(settings.Output[0].ThousandSymbol, '.');
}

TEST_F(TarvolnProgramTest, ASecondInstanceEndsAndChangesNothing)
{
    Started();
    struct Case {
        std::vector<std::string> arguments;
        bool message;
    };
    // The message is suppressed only when "/nowarning" is the first argument: in the last row it
    // stands second and the message still appears.
    const Case cases[] = {
        {{}, true},
        {{"/nowarning"}, false},
        {{"/NOWARNING"}, true},  // exact case only
        {{"other", "/nowarning"}, true},
    };
    for (const Case& c : cases) {
        // The second platform shares the machine, so it finds the first program's window and
        // status file. It has message boxes of its own, so the count below belongs to this case
        // alone.
        HeadlessPlatform second(headless.machine, HeadlessMessageBoxes::Mode::Scripted);
        if (c.message) second.messageBoxes.Expect(IdOk, "läuft bereits");
        {
            // The inner block destroys the refused program before the status file is read. Its
            // destructor is thereby tested too: it must not clear the entries that belong to the
            // running instance.
            TTarvolnProgram other(StartOf(second, c.arguments));
            EXPECT_FALSE(other.Start());
        }
        EXPECT_EQ(second.messageBoxes.Shown().size(), c.message ? 1u : 0u);
        EXPECT_EQ(Status("Runs"), "1");
        EXPECT_EQ(Status("DDEStatus"), "OK");
    }
    // The first still serves.
    std::unique_ptr<DdeConversation> system = Connect();
    ASSERT_TRUE(system);
    EXPECT_EQ(Ask(*system, "TestConnection"), "[OK]\r\n");
}

// An instance the window search cannot see (natively: another holds the settings lock) is
// refused the same way, before anything is written.
TEST_F(TarvolnProgramTest, AnInstanceElsewhereIsRefusedLikeAFoundWindow)
{
    for (const bool quiet : {false, true}) {
        if (!quiet) headless.messageBoxes.Expect(IdOk, "läuft bereits");
        TTarvolnStart start =
            StartOf(headless, quiet ? std::vector<std::string>{"/nowarning"} : std::vector<std::string>{});
        int asked = 0;
        // Answers yes on every call and counts the calls, so the test can also require that the
        // question is asked exactly once.
        start.instanceElsewhere = [&asked] { return ++asked > 0; };
        TTarvolnProgram other(std::move(start));
        EXPECT_FALSE(other.Start());
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(headless.messageBoxes.PendingAnswers(), 0u);
        // No other program has been started in this test, so "<missing>" shows that the refused
        // start and its destructor wrote nothing at all.
        EXPECT_EQ(Status("Runs"), "<missing>");
        EXPECT_EQ(Status("DDEStatus"), "<missing>");
    }
    // Both rounds use the same message boxes, so one box in total means that the quiet round added
    // none.
    EXPECT_EQ(headless.messageBoxes.Shown().size(), 1u) << "only without /nowarning";
}

TEST_F(TarvolnProgramTest, QuitAsksWhileASessionIsOpen)
{
    TTarvolnProgram& p = Started();
    std::unique_ptr<DdeConversation> system = Connect();
    ASSERT_TRUE(system);
    EXPECT_EQ(Ask(*system, "opensession(WinWord7,0)"), "[0]\r\n");
    // The question must name the program that holds the session. The answer No keeps the program
    // running, and after the session is closed the second click ends it without a question, for no
    // further answer is queued.
    headless.messageBoxes.Expect(IdNo, "WinWord7");
    p.DdeForm().Beenden2.Click();
    EXPECT_FALSE(p.Application().Terminated());
    EXPECT_EQ(Ask(*system, "closesession(0)"), "[OK]\r\n");
    p.DdeForm().Beenden2.Click();
    EXPECT_TRUE(p.Application().Terminated());
}

TEST_F(TarvolnProgramTest, StatusFileTransport)
{
    TTarvolnProgram& p = Started();
    PrivateProfile& profiles = headless.platform().profiles;
    const WindowHandle server = headless.windows.Find(std::nullopt, std::string_view("Tarvolino DDE Form"));

    // No macro has been written to "DDEConv" yet, so the message is answered with the error about
    // the form, and "DDEAck" is not created.
    headless.windows.Send(server, {1034, 0, 0});
    EXPECT_EQ(Status("DDEConv"), "[ERROR. DDE Macro has to have the form <Item>:<Command>]");
    EXPECT_EQ(Status("DDEAck"), "<missing>");

    // The macro and its reply share the key "DDEConv": the command is written as item, colon and
    // command, and the program overwrites it with "[0]". A caller has to read the reply before it
    // writes the next macro.
    profiles.WriteString("General", "DDEConv", "Filter:opensession(Makro,0)", StatusFile());
    headless.windows.Send(server, {1035, 0, 0});
    EXPECT_EQ(Status("DDEConv"), "[0]");
    EXPECT_EQ(Status("DDEAck"), "1");
    // The last macro reply is kept without brackets, whereas the item's text has them.
    EXPECT_EQ(p.DdeForm().System().LastMacroReply, "0");
    EXPECT_EQ(p.DdeForm().System().Text(TDdeItem::Filter), "[0]");
}

TEST_F(TarvolnProgramTest, AWholeConversionAsAClient)
{
    TTarvolnProgram& p = Started();
    std::unique_ptr<DdeConversation> system = Connect();
    ASSERT_TRUE(system);
    EXPECT_EQ(Ask(*system, "opensession(WinWord7,1)"), "[0]\r\n");
    EXPECT_TRUE(p.Confirmation().Visible());
    EXPECT_EQ(Ask(*system, "TransferText:Preis 100 DM netto"), "[TransferText:Preis 100 DM netto]\r\n");
    // Positions count from zero and the end is exclusive: "Preis " takes six characters, so "100
    // DM" starts at 6 and ends at 6 + 6 = 12. The amount follows without its currency sign.
    EXPECT_EQ(Ask(*system, "findnextchange(0)"), "[6;12;DEM;100]\r\n");
    // confirmchange waits for the user inside the poke, so the click has to be queued before the
    // command is sent. Otherwise nothing would answer the dialog and the call would not return.
    headless.loop.WhenIdle([&] { user::Click(p.Confirmation().JaButton); });
    const std::string reply = Ask(*system, "confirmchange(0,1)");
    EXPECT_EQ(reply.rfind("[YES;", 0), 0u) << reply;
    // 100 DM at the fixed rate of 1.95583 DM per euro is 51.129, rounded to 51,13 with the German
    // decimal symbol.
    EXPECT_NE(reply.find("51,13"), std::string::npos) << reply;
    // The confirmed amount is not offered again, and "[OK]" instead of a position means that no
    // further one was found.
    EXPECT_EQ(Ask(*system, "findnextchange(0)"), "[OK]\r\n");
    EXPECT_EQ(Ask(*system, "closesession(0)"), "[OK]\r\n");
    EXPECT_FALSE(p.Confirmation().Visible());
}

TEST_F(TarvolnProgramTest, TrayMenuWithProfilesAndShortcuts)
{
    TTarvolnProgram& p = Started();
    TDDEForm& form = p.DdeForm();
    EXPECT_EQ(form.Waehrungsrechner1.Caption(), "&Währungsrechner anzeigen");
    EXPECT_EQ(form.Beenden2.Caption(), "&Beenden");
    EXPECT_TRUE(form.Test21.Default());
    EXPECT_EQ(form.Waehrungsrechner1.ShortCutText(), "Strg+Alt+W");
    EXPECT_EQ(form.Zwischenablagedurchsuchen1.ShortCutText(), "Strg+Alt+Z");
    const TEinstellungen2Form& settings = p.Settings();
    // An ASSERT, because the loop below uses one index for both lists and would run past the
    // shorter one if the counts differed.
    ASSERT_EQ(form.ProfilAktivierenMenuItem.Count(), settings.profileListBox.ItemCount());
    for (int i = 0; i < form.ProfilAktivierenMenuItem.Count(); ++i) {
        EXPECT_EQ(form.ProfilAktivierenMenuItem.Items(i).Caption(), settings.profileListBox.Item(i));
        EXPECT_EQ(form.ProfilAktivierenMenuItem.Items(i).Checked(), i == settings.ActiveProfileIndex);
    }

    // The right button opens the menu and leaves the settings closed; only the double click with
    // the left button opens them. The order lets the first check catch a right click that does
    // both.
    EXPECT_TRUE(headless.trayIcons.Click(form.Window(), 100, WmRButtonDown));
    EXPECT_NE(form.PopupMenu1.LastPopupPoint().x, -1);
    EXPECT_FALSE(p.Settings().Visible());
    EXPECT_TRUE(headless.trayIcons.Click(form.Window(), 100, WmLButtonDblClk));
    EXPECT_TRUE(p.Settings().Visible());
}

TEST_F(TarvolnProgramTest, HotkeysFollowTheAppliedSettings)
{
    TTarvolnProgram& p = Started();
    const WindowHandle server = p.DdeForm().Window();
    EXPECT_EQ(headless.hotkeys.Registered(server, 1000), (HotkeyCombination{ModControl | ModAlt, 'W'}));
    EXPECT_EQ(headless.hotkeys.Registered(server, 1010), (HotkeyCombination{ModControl | ModAlt, 'Z'}));

    // The clipboard hotkey searches interactively: an empty clipboard is reported.
    headless.messageBoxes.Expect(IdOk, "keinen Text");
    EXPECT_TRUE(headless.hotkeys.Press({ModControl | ModAlt, 'Z'}));
    EXPECT_EQ(headless.messageBoxes.PendingAnswers(), 0u);

    // A reference to the live settings, changed in place. The hotkeys and the shortcuts in the
    // menu take the new values through ApplySettings below.
    TSettings& settings = p.Settings().Config().Settings;
    settings.ClipboardUseHotkey = false;
    // A shortcut keeps its modifiers in the high bits, here 0x6000 plus 0x4B for K, which gives
    // 0x604B. The hotkey registration uses separate flags, so the program has to translate between
    // the two forms.
    settings.CalculatorHotkey = 0x2000 | 0x4000 | 'K';  // Shift+Ctrl+K
    EXPECT_TRUE(p.Settings().Config().ApplySettings());
    EXPECT_FALSE(headless.hotkeys.Registered(server, 1010));
    // Switching the hotkey off has to remove the shortcut from the menu as well, or the menu would
    // promise a key that does nothing.
    EXPECT_EQ(p.DdeForm().Zwischenablagedurchsuchen1.ShortCut(), 0);
    EXPECT_EQ(headless.hotkeys.Registered(server, 1000), (HotkeyCombination{ModShift | ModControl, 'K'}));
}

TEST_F(TarvolnProgramTest, ClipboardSearch)
{
    TTarvolnProgram& p = Started();
    TSettings& settings = p.Settings().Config().Settings;
    // Replacing without confirmation lets a search run through at once; with confirmation it would
    // wait for a dialog that no callback here answers.
    settings.ClipboardReplace = true;
    settings.ClipboardConfirmChanges = false;

    // As a whole: a sentence around the amount starts nothing automatically.
    headless.clipboard.SetText("Der Preis ist 100 DM.");
    EXPECT_EQ(headless.clipboard.GetText(), "Der Preis ist 100 DM.");
    // The amount alone, with blanks and a line break, is converted; the replacement
    // does not start another search.
    headless.clipboard.SetText("  100 DM\r\n");
    // The notice is delivered inside SetText, so the clipboard already holds the converted text
    // when it is read here.
    const std::string replaced = headless.clipboard.GetText().value_or("");
    EXPECT_NE(replaced.find("51,13"), std::string::npos) << replaced;
    EXPECT_EQ(replaced.find("  "), std::string::npos) << replaced;

    // The interactive search takes the sentence's amount, and leaves only the
    // converted amount.
    headless.clipboard.SetText("Der Preis ist 200 DM.");
    // The menu command is not bound to the whole text as the automatic search is. It finds 200 DM
    // inside the sentence, which is 102.258 and so 102,26 in euro.
    p.DdeForm().Zwischenablagedurchsuchen1.Click();
    const std::string sentence = headless.clipboard.GetText().value_or("");
    EXPECT_NE(sentence.find("102,26"), std::string::npos) << sentence;
    EXPECT_EQ(sentence.find("Preis"), std::string::npos) << sentence;

    // A copy by the calculator is skipped once.
    p.Editor().SkipNextClipboardChange = true;
    headless.clipboard.SetText("300 DM");
    EXPECT_EQ(headless.clipboard.GetText(), "300 DM");
    EXPECT_FALSE(p.Editor().SkipNextClipboardChange);

    // Without an amount: reported when interactive only.
    headless.clipboard.SetText("nichts");
    headless.messageBoxes.Expect(IdOk, "keine Währungsangaben");
    p.DdeForm().SearchClipboard(true);
    EXPECT_EQ(headless.messageBoxes.PendingAnswers(), 0u);
}

// A system that tells the chain only after the write has returned: the notice of the
// program's own replacement comes when the busy flag is down, and still starts nothing;
// nor does the same text when the system writes it back.
TEST_F(TarvolnProgramTest, LateNoticeOfTheOwnWriteStartsNoSearch)
{
    TTarvolnProgram& p = Started();
    TSettings& settings = p.Settings().Config().Settings;
    settings.ClipboardReplace = true;
    settings.ClipboardConfirmChanges = false;
    // With this off, an amount inside a sentence is enough for the automatic search, so the text
    // below is converted without any click.
    settings.ClipboardAsAWhole = false;
    int searches = 0;
    // A copy of the original callback, taken before the member is replaced. Calling the member
    // from inside the new callback would make it call itself without end.
    const std::function<void()> search = p.Editor().OnClipboardChange;
    p.Editor().OnClipboardChange = [&] {
        ++searches;
        search();
    };
    // From here on a change is announced only by DeliverNotices, which separates the program's
    // write from the notice about it.
    headless.clipboard.DeferNotices(true);
    // The umlaut is written as a single byte, and the escape ends before "gt" because g is no
    // hexadecimal digit. 250 DM comes to 127.823, so 127,82 is expected.
    headless.clipboard.SetText("Der Preis betr\xE4gt 250,00 DM");
    headless.clipboard.DeliverNotices();
    // One search for the sentence and none for the replacement: the program must know its own text
    // again, since the busy flag no longer tells it.
    EXPECT_EQ(searches, 1);
    const std::string replaced = headless.clipboard.GetText().value_or("");
    EXPECT_NE(replaced.find("127,82"), std::string::npos) << replaced;
    EXPECT_EQ(replaced.find("Preis"), std::string::npos) << replaced;
    // The same text put back by the system as a change of its own (Wine mirrors the
    // clipboard through the X selection), also after an emptied clipboard in between.
    headless.clipboard.SetText(replaced);
    headless.clipboard.DeliverNotices();
    EXPECT_EQ(searches, 1);
    // A change without text in between must not make the program forget what it wrote last, or the
    // mirrored text after it would start a search.
    headless.clipboard.SetPicture();
    headless.clipboard.DeliverNotices();
    headless.clipboard.SetText(replaced);
    headless.clipboard.DeliverNotices();
    EXPECT_EQ(searches, 2);  // the change without text is looked at, and finds nothing
    // A mirror whose text the notice could not read (the clipboard held open meanwhile):
    // the search it starts reads the program's own text and leaves it.
    headless.clipboard.SetPicture();
    headless.clipboard.DeliverNotices();
    headless.clipboard.SetText(replaced);
    // Only the next read fails, which is the one that compares the new text with the program's
    // own. The search that follows can read again and must leave the text unchanged.
    headless.clipboard.RefuseReads(1);
    headless.clipboard.DeliverNotices();
    EXPECT_EQ(headless.clipboard.GetText().value_or(""), replaced);
    // Another program's change after it is searched again, once.
    headless.clipboard.SetText("100 DM");
    headless.clipboard.DeliverNotices();
    // A second delivery brings any notice of the replacement that is still waiting, and it must
    // not raise the count.
    headless.clipboard.DeliverNotices();
    // The count is made up of the sentence, the first picture, the second picture, the mirror that
    // could not be read and "100 DM": five searches.
    EXPECT_EQ(searches, 5);
    EXPECT_NE(headless.clipboard.GetText().value_or("").find("51,13"), std::string::npos);
}

// "showabout" from another program: the activation that showing the box brings leaves
// it open; a later return to the program closes it.
TEST_F(TarvolnProgramTest, TheAboutBoxSurvivesItsOwnActivation)
{
    TTarvolnProgram& p = Started();
    p.About().Hide();
    // Puts the program in the background, so that showing the box makes the system activate it as
    // it would for a command from another program.
    p.Application().HandleActivate(false);
    std::unique_ptr<DdeConversation> settings = Connect();
    ASSERT_TRUE(settings);
    EXPECT_EQ(Ask(*settings, "showabout", "Settings"), "[OK]\r\n");
    // This is the activation that the box itself caused. It is let pass once, or the box would
    // close as soon as it appeared.
    p.Application().HandleActivate(true);
    EXPECT_TRUE(p.About().Visible());
    p.Application().HandleActivate(false);
    EXPECT_TRUE(p.About().Visible()) << "another program's window does not close it";
    // The allowance is used up by now, so this activation counts as the user's return and closes
    // the box.
    p.Application().HandleActivate(true);
    EXPECT_FALSE(p.About().Visible());
}

TEST_F(TarvolnProgramTest, ClipboardLengthLimit)
{
    TTarvolnProgram& p = Started();
    // Without the automatic search, setting the text starts nothing, and any message comes from
    // the explicit calls below.
    p.Settings().Config().Settings.ClipboardSearch = false;
    // 65529 blanks and the six characters of "100 DM" make 65535, the longest text that is still
    // searched. One more blank makes 65536, which is 64 KB and is refused.
    std::string text(65535 - 6, ' ');
    text += "100 DM";
    headless.clipboard.SetText(text);
    p.DdeForm().SearchClipboard(true);  // found: nothing to report
    EXPECT_TRUE(headless.messageBoxes.Shown().empty());
    headless.clipboard.SetText(text + " ");
    headless.messageBoxes.Expect(IdOk, "64 KB");
    p.DdeForm().SearchClipboard(true);
    EXPECT_EQ(headless.messageBoxes.PendingAnswers(), 0u);
}

// The item "Calculator" drives the program's one calculator window; the regional
// decimal symbol here is ",".
TEST_F(TarvolnProgramTest, CalculatorCommandsDriveTheCalculator)
{
    TTarvolnProgram& p = Started();
    TRechnerForm& calculator = p.Calculator();
    EXPECT_FALSE(calculator.Visible());
    std::unique_ptr<DdeConversation> system = Connect();
    ASSERT_TRUE(system);
    // Serves as a marker for rows that change no amount. It is not a currency, so it must not be
    // used as an index, and the loop leaves such rows before it reaches the amounts.
    constexpr TCurrencyId kNone = currency::Count;
    // The rows run in order against one window, so each starts from the state the row before it
    // left. A comma separates arguments: "setvalue(DEM,1.000,50)" has three and is refused, while
    // the quotes in "12,5" keep one amount together. With "," as decimal symbol, "12.5" is no
    // number. Function names may be written in any case, but the currency "dem" is not accepted
    // for "DEM".
    struct Case {
        const char* poke;
        const char* reply;
        // The expected state after the command: a successful setvalue shows the window, and a
        // refused command leaves it as it was, hidden or shown.
        bool visible;
        TCurrencyId currency;  // kNone: the amounts stay as they were
        double value;
        const char* field;
    } const cases[] = {
        {"show", "[OK]\r\n", true, kNone, 0, ""},
        {"hide", "[OK]\r\n", false, kNone, 0, ""},
        {"setvalue(DEM,100)", "[OK]\r\n", true, currency::DEM, 100, "100"},
        {"hide", "[OK]\r\n", false, kNone, 0, ""},
        {"setvalue(dem,100)", "[ERROR. Invalid argument in call to function setvalue: dem]\r\n", false, kNone, 0, ""},
        {"setvalue(DEM,1.000,50)", "[ERROR. Invalid numer of arguments in call to function setvalue]\r\n", false, kNone,
         0, ""},
        {"setvalue(DEM,zehn)", "[ERROR. Invalid argument in call to function setvalue: zehn]\r\n", false, kNone, 0, ""},
        {"setvalue(EUR,\"12,5\")", "[OK]\r\n", true, currency::EUR, 12.5, "12,5"},
        {"setvalue(EUR,12.5)", "[ERROR. Invalid argument in call to function setvalue: 12.5]\r\n", true, kNone, 0, ""},
        {"SetValue(FRF,-3e2)", "[OK]\r\n", true, currency::FRF, -300, "-300"},
        {"hide", "[OK]\r\n", false, kNone, 0, ""},
        {"ParseAndSetValue:Das kostet 200 ATS heute", "[OK]\r\n", true, currency::ATS, 200, "200"},
        {"parseandsetvalue:nichts", "[ERROR. No currency value found.]\r\n", true, kNone, 0, ""},
        {"show;hide", "[ERROR. Unknown function for DDE-item \"Calculator\": showhide]\r\n", true, kNone, 0, ""},
    };
    for (const Case& c : cases) {
        // A copy, not a reference, so that a refused command can be checked to have left every
        // amount alone.
        const TRechnerWerte before = calculator.Werte;
        EXPECT_EQ(Ask(*system, c.poke, "Calculator"), c.reply) << c.poke;
        EXPECT_EQ(calculator.Visible(), c.visible) << c.poke;
        if (c.currency == kNone) {
            EXPECT_EQ(calculator.Werte, before) << c.poke;
            continue;
        }
        EXPECT_EQ(calculator.AktuelleWaehrung, c.currency) << c.poke;
        EXPECT_DOUBLE_EQ(Approximately(calculator.Werte[c.currency]), c.value) << c.poke;
        // Every setvalue also updates the euro amount, which is the value divided by the rate: 100
        // DEM gives 100 / 1.95583, about 51.13. For the euro row the rate has to be 1.
        EXPECT_DOUBLE_EQ(Approximately(calculator.Werte[currency::EUR]), c.value / Approximately(*ExactEuroRate(c.currency))) << c.poke;
        // A currency without a row gives a negative number. It is checked before the cast below,
        // which would turn it into a huge index.
        const int row = calculator.ZeileVon(c.currency);
        ASSERT_GE(row, 0) << c.poke;
        EXPECT_EQ(calculator.Felder[static_cast<std::size_t>(row)]->Text(), c.field) << c.poke;
    }

    // The same through an execute on the macro topic.
    std::unique_ptr<DdeConversation> macro = Connect("MacroServer");
    ASSERT_TRUE(macro);
    // On the macro topic the item stands before the colon in the command itself, and "calculator"
    // in small letters is accepted too. The reply is kept without brackets and line end.
    EXPECT_TRUE(macro->Execute("Calculator:setvalue(ITL,1000)"));
    EXPECT_EQ(p.DdeForm().System().LastMacroReply, "OK");
    EXPECT_DOUBLE_EQ(Approximately(calculator.Werte[currency::ITL]), 1000);
    EXPECT_TRUE(macro->Execute("calculator:hide"));
    EXPECT_FALSE(calculator.Visible());
}

// All ten sessions taken: "parseandsetvalue:" goes on with -1 and finds nothing.
TEST_F(TarvolnProgramTest, ParseAndSetValueWithEverySessionTaken)
{
    TTarvolnProgram& p = Started();
    std::unique_ptr<DdeConversation> system = Connect();
    ASSERT_TRUE(system);
    // Each opening must return the next number, 0 to 9, so that the one the calculator needs for
    // itself fails.
    for (int s = 0; s < 10; ++s) ASSERT_EQ(Ask(*system, "opensession(Voll,0)"), "[" + std::to_string(s) + "]\r\n");
    // The failed opening, then the invalid session for the transfer, the search and the
    // closing.
    for (int box = 0; box < 4; ++box) headless.messageBoxes.Expect(IdOk);
    // The text does contain an amount; it is not found because there is no session to search it
    // in.
    EXPECT_EQ(Ask(*system, "parseandsetvalue:100 DM", "Calculator"), "[ERROR. No currency value found.]\r\n");
    EXPECT_EQ(headless.messageBoxes.PendingAnswers(), 0u);
    // Exactly four boxes: one for each failing step, and the count also catches a step that
    // reports twice.
    EXPECT_EQ(headless.messageBoxes.Shown().size(), 4u);
    // A command that finds no amount must not bring up the calculator either.
    EXPECT_FALSE(p.Calculator().Visible());
}

// The confirmation dialog's "&Rechner" puts the old amount into the calculator, and the
// calculator's own copy starts no clipboard search.
TEST_F(TarvolnProgramTest, CalculatorFromTheConfirmationAndItsOwnCopy)
{
    TTarvolnProgram& p = Started();
    TSettings& settings = p.Settings().Config().Settings;
    settings.ClipboardSearch = true;
    settings.ClipboardReplace = true;
    settings.ClipboardConfirmChanges = false;
    std::unique_ptr<DdeConversation> system = Connect();
    ASSERT_TRUE(system);
    EXPECT_EQ(Ask(*system, "opensession(WinWord7,1)"), "[0]\r\n");
    EXPECT_EQ(Ask(*system, "TransferText:Preis 100 DM netto"), "[TransferText:Preis 100 DM netto]\r\n");
    EXPECT_EQ(Ask(*system, "findnextchange(0)"), "[6;12;DEM;100]\r\n");
    TRechnerForm& calculator = p.Calculator();
    bool shown_while_waiting = false;
    // Runs while confirmchange waits. The calculator's visibility is recorded between the two
    // clicks, which shows that it opens while the dialog is still up; the click on No then lets
    // the command return.
    headless.loop.WhenIdle([&] {
        user::Click(p.Confirmation().Button2);
        shown_while_waiting = calculator.Visible();
        user::Click(p.Confirmation().NeinButton);
    });
    EXPECT_EQ(Ask(*system, "confirmchange(0,1)"), "[NO]\r\n");
    EXPECT_TRUE(shown_while_waiting);
    EXPECT_EQ(calculator.AktuelleWaehrung, currency::DEM);
    EXPECT_DOUBLE_EQ(Approximately(calculator.Werte[currency::DEM]), 100);
    EXPECT_EQ(Ask(*system, "closesession(0)"), "[OK]\r\n");

    // Another program's "100 DM" is converted at once; the calculator's copy of its
    // own field is left as it is.
    headless.clipboard.SetText("100 DM");
    // Shows that the automatic search is active. Without this check, the unchanged text further
    // down would prove nothing about the skip.
    EXPECT_NE(headless.clipboard.GetText(), "100 DM");
    // The fields are stored by row, so the currency is translated to its row first.
    TNumericEdit& dem = *calculator.Felder[static_cast<std::size_t>(calculator.ZeileVon(currency::DEM))];
    dem.SetText("100 DM");
    // The copy takes the selected text, so the whole field is selected and the clipboard can be
    // compared with the full text.
    ASSERT_TRUE(user::SelectText(dem, 0, dem.Text().size()));
    ASSERT_TRUE(user::PressKey(calculator, 'C', ssCtrl));
    EXPECT_EQ(headless.clipboard.GetText(), dem.Text());
    // The notice of this copy has used the flag up. If it stayed set, the next change by another
    // program would go unsearched.
    EXPECT_FALSE(p.Editor().SkipNextClipboardChange);
}

TEST_F(TarvolnProgramTest, OneSymbolListEditorServesTheSettingsDialog)
{
    TTarvolnProgram& p = Started();
    // Compares addresses: the dialog must use the program's own editor and not a second one with
    // its own state.
    EXPECT_EQ(p.Settings().SymbolListForm(), &p.SymbolList());
}

// Adds nothing to the fixture and only gives the start without a translation file a suite name of
// its own.
class TarvolnWithoutTranslations : public TarvolnProgramTest {};

TEST_F(TarvolnWithoutTranslations, MissingKeysAreListedOnceAndTheStartGoesOn)
{
    // The box appears during Start, so its answer has to be queued before that.
    headless.messageBoxes.Expect(IdOk, "There are strings missing in the translation file for your language:");
    TTarvolnStart start = StartOf(headless);
    // The folder does not exist, so there is no translation file to read and the keys stay without
    // text.
    start.programDirectory = folder.File("no-such-folder");
    program = std::make_unique<TTarvolnProgram>(std::move(start));
    EXPECT_TRUE(program->Start());
    ASSERT_EQ(headless.messageBoxes.Shown().size(), 1u);
    const MessageBoxRecord& box = headless.messageBoxes.Shown()[0];
    const std::string header = "There are strings missing in the translation file for your language:";
    EXPECT_EQ(box.text.substr(0, header.size()), header);
    // The rest of the text must equal the list exactly, so a key shown twice in the box would fail
    // here.
    EXPECT_EQ(box.text.substr(header.size()), MissingTranslationKeys());
    EXPECT_FALSE(MissingTranslationKeys().empty());
    EXPECT_EQ(box.caption, "Tarvolino");
    EXPECT_EQ(box.flags & MbIconMask, MbIconExclamation);
    EXPECT_EQ(Status("DDEStatus"), "OK");
}

// The help opens in the language of the translation where its pages have it.
TEST_F(TarvolnProgramTest, HelpOpensInTheTranslationsLanguageElseInGerman)
{
    // Read and written in binary so that line ends and umlauts reach the copies unchanged.
    std::ifstream in(test_paths::Source("data") + "/i18n.dat", std::ios::binary);
    std::string translations{std::istreambuf_iterator<char>(in), {}};
    const std::string german = "Sprache=Deutsch";
    ASSERT_NE(translations.find(german), std::string::npos);
    const struct {
        const char* language;
        bool englishPages;
        const char* opened;  // the end of the page's path
    } cases[] = {
        {"Deutsch", true, "Tarvoln.help\\index.html"},
        {"English", true, "Tarvoln.help\\English\\index.html"},
        {"English", false, "Tarvoln.help\\index.html"},
    };
    for (const auto& c : cases) {
        // Each case gets a folder of its own, "Deutsch1", "English1" and "English0", so no case
        // reads the translation file of another.
        const std::filesystem::path data = folder.Path() / (std::string(c.language) + (c.englishPages ? "1" : "0"));
        std::filesystem::create_directories(data);
        std::string text = translations;
        // Replaces the first occurrence only. It has to exist, as asserted above, because replace
        // throws when the position is npos.
        text.replace(text.find(german), german.size(), std::string("Sprache=") + c.language);
        std::ofstream(data / "i18n.dat", std::ios::binary) << text;
        // The German pages, and the English ones when the case has them.
        headless.help.pageExists = [&c](const std::string& page) {
            // Only the part behind this folder decides: "index.html" has no further backslash and
            // counts as a German page, while "English\index.html" exists only when the case has
            // English pages. The page asked for must contain the folder name for the cut to be
            // right.
            const std::string folder = "Tarvoln.help\\";
            const std::string inside = page.substr(page.find(folder) + folder.size());
            return inside.find('\\') == std::string::npos || (c.englishPages && inside.rfind("English\\", 0) == 0);
        };
        TTarvolnStart start = StartOf(headless);
        start.programDirectory = data.string();
        program = std::make_unique<TTarvolnProgram>(std::move(start));
        ASSERT_TRUE(program->Start());
        program->DdeForm().Hilfe1.Click();
        ASSERT_FALSE(headless.help.requests.empty());
        // The requests of all rounds collect in one list, so the last entry is the one from this
        // click.
        const std::string& page = headless.help.requests.back().page;
        const std::string_view end = c.opened;
        // Compares only the end of the path, as the start depends on the temporary folder. The
        // length is checked first, because the subtraction would wrap around for a shorter page.
        EXPECT_TRUE(page.size() >= end.size() && page.compare(page.size() - end.size(), end.size(), end) == 0)
            << c.language << ": " << page;
        // Ends the program before the next round; all rounds share one machine, where the next
        // start would be refused as a second instance.
        program.reset();
    }
}

}  // namespace
}  // namespace tarvolino
