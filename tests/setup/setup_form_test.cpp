// The installer's dialog: what it offers, what it proposes, what it refuses, and the
// three roles of the program.
#include "setup/setup_form.h"

#include "setup/setup_program.h"
#include "setup_fixture.h"
#include "ui/simulate.h"
#include "test_paths.h"

namespace tarvolino {
namespace {

using testing::kQuelle;
using testing::kZiel;

class SetupFormTest : public testing::SetupFixture {
protected:
    void SetWord(std::string_view key, std::string_view path)
    {
        platform.registry.WriteString(RegistryRoot::CurrentUser, key, "STARTUP-PATH", path);
    }
    void SetWord6(std::string_view path)
    {
        platform.platform().profiles.WriteString("Microsoft Word", "STARTUP-PATH", path, "Winword6.ini");
    }
};

TEST_F(SetupFormTest, EveryCaptionComesFromTheTranslationFile)
{
    // Both windows must exist before the missing keys are asked for, since a key counts as missing
    // only once a window has looked it up in vain. The exact captions then show that the texts
    // landed on the right controls.
    TSetupForm form(env);
    TForm1 background(form);
    EXPECT_EQ(MissingTranslationKeys(), "");
    EXPECT_EQ(form.Caption(), "Tarvolino Setup");
    EXPECT_EQ(form.WillkommenLabel.Caption(), "Willkommen bei Tarvolino!");
    EXPECT_EQ(form.DesktopCheckBox.Caption(), "Verküpfung auf dem Desktop erstellen");
    EXPECT_EQ(form.Word7CheckBox.Caption(), "Microsoft Word 95 / 7.0 ");
    EXPECT_EQ(form.WeiterButton.Caption(), Translate("OkButton"));
    EXPECT_EQ(background.Label1.Caption(), "Tarvolino Setup");
    EXPECT_EQ(background.Color(), RGBColor(0, 0, 48));
    EXPECT_EQ(background.WindowState(), TWindowState::Maximized);
    EXPECT_EQ(form.ClientWidth(), 513);
    EXPECT_EQ(form.ClientHeight(), 352);
}

// Only the versions found whose add-in is shipped are offered, and those preselected;
// Word 95 sharing Word 6's start-up directory is not.
TEST_F(SetupFormTest, TheVersionsFoundAreOfferedAndChecked)
{
    // An empty Word path means that version is not installed; Excel needs only a yes or no. The
    // offered array follows the order of the boxes array in the loop below.
    struct Case {
        const char* name;
        std::string_view word6, word7, word8;
        bool excel5, excel7, excel8;
        bool shipped;
        std::array<bool, 6> offered;  // Word 6, 7, 8, Excel 5, 7, 8
    };
    // With Word 6 and Word 95 both on C:\Word\Start only index 0 is true; with C:\Word95\Start for
    // the latter, indexes 0 and 1 are. An empty {} makes all six false, as in the last case, where
    // every version is found but no add-in is shipped.
    const Case cases[] = {
        {"nothing installed", "", "", "", false, false, false, true, {}},
        {"Word 95 shares Word 6's directory",
         "C:\\Word\\Start",
         "C:\\Word\\Start",
         "",
         false,
         false,
         false,
         true,
         {true, false, false, false, false, false}},
        {"Word 95 has its own",
         "C:\\Word\\Start",
         "C:\\Word95\\Start",
         "",
         false,
         false,
         false,
         true,
         {true, true, false, false, false, false}},
        {"everything", "C:\\W6", "C:\\W7", "C:\\W8", true, true, true, true, {true, true, true, true, true, true}},
        {"everything, but no add-ins shipped", "C:\\W6", "C:\\W7", "C:\\W8", true, true, true, false, {}},
    };
    // Each case gets its own machine, because entries left in the registry or the profiles by one
    // case would make the next find versions it does not have. The directory is declared before
    // the machine so that it outlives it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir other;
        HeadlessPlatform machine(HeadlessOptions::InMemory(other.Path()));
        Platform& p = machine.platform();
        // The versions leave their traces in two places: Word 6 and Excel 5 in INI files, the
        // later ones in the registry. For Excel 7 and 8 the bare key is enough, without a value in
        // it.
        if (!c.word6.empty()) p.profiles.WriteString("Microsoft Word", "STARTUP-PATH", c.word6, "Winword6.ini");
        if (!c.word7.empty())
            p.registry.WriteString(RegistryRoot::CurrentUser, kWord7OptionsKey, "STARTUP-PATH", c.word7);
        if (!c.word8.empty())
            p.registry.WriteString(RegistryRoot::CurrentUser, kWord8OptionsKey, "STARTUP-PATH", c.word8);
        if (c.excel5) p.profiles.WriteString("Microsoft Excel", "Options", "1", "Excel5.ini");
        if (c.excel7)
            p.registry.CreateKey(RegistryRoot::CurrentUser, "Software\\Microsoft\\Excel\\7.0\\Microsoft Excel");
        if (c.excel8)
            p.registry.CreateKey(RegistryRoot::CurrentUser, "Software\\Microsoft\\Office\\8.0\\Excel\\Microsoft Excel");
        // Four files serve six boxes. The fixture ships none of them, and this machine starts
        // without a distribution folder, so the parent folder is created here too.
        if (c.shipped)
            for (std::string_view name : {"Tarvoln6.DOT", "Tarvoln8.DOT", "Tarvoln5.XLA", "Tarvoln8.XLA"}) {
                const auto host = machine.machine->files.Paths().HostPath(JoinPath(kQuelle, name));
                std::filesystem::create_directories(host.parent_path());
                std::ofstream(host) << name;
            }
        // The form works on this case's machine, while its captions still come from the
        // translations the fixture started.
        SetupEnvironment on(p);
        TSetupForm form(on);
        form.Vorbereiten(kQuelle);
        const TCheckBox* boxes[] = {&form.Word6CheckBox,  &form.Word7CheckBox,  &form.Word8CheckBox,
                                    &form.Excel5CheckBox, &form.Excel7CheckBox, &form.Excel8CheckBox};
        // Offered and preselected go together: a box that can't be used must not be left checked,
        // or the installation would be asked for an add-in it can't place.
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(boxes[i]->Enabled(), c.offered[i]) << boxes[i]->Name();
            EXPECT_EQ(boxes[i]->Checked(), c.offered[i]) << boxes[i]->Name();
        }
        // These three do not depend on the versions found, so they are the same in every case.
        EXPECT_TRUE(form.AutostartCheckBox.Checked());
        EXPECT_FALSE(form.DesktopCheckBox.Checked());
        EXPECT_FALSE(form.StartenCheckBox.Checked());
    }
}

// The four blocks share one machine and build on each other, so their order counts. The second
// removes ProgramFilesDir, which is why the last falls back to C:\Tarvolino, and the last reuses
// the status file written by the third.
TEST_F(SetupFormTest, TheProposedDirectory)
{
    {
        SCOPED_TRACE("below the program files");
        TSetupForm form(env);
        form.Vorbereiten(kQuelle);
        EXPECT_EQ(form.InstallPfadEdit.Text(),
                  JoinPath(*Machine("Software\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir"), "Tarvolino"));
        EXPECT_EQ(form.AltesVerzeichnis(), "");
    }
    {
        SCOPED_TRACE("no program files named");
        platform.registry.DeleteValue(RegistryRoot::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion",
                                      "ProgramFilesDir");
        TSetupForm form(env);
        form.Vorbereiten(kQuelle);
        EXPECT_EQ(form.InstallPfadEdit.Text(), "C:\\Tarvolino");
    }
    {
        SCOPED_TRACE("the previous installation, named with a trailing backslash");
        // The program file is what makes D:\Euro count as a previous installation; the last block
        // takes just this file away.
        WriteFile("D:\\Euro\\Tarvoln.EXE", "program");
        Platform& p = platform.platform();
        ASSERT_TRUE(TStatusFile(p.profiles, ChooseStatusFile(p.profiles, p.directories)).Write("LongPath", "D:\\Euro\\"));
        // Vorbereiten itself shows this box, so the answer must be queued before the call. The
        // directory appears in it already without the backslash: "D:\Euro\" in the status file
        // becomes "D:\Euro" in the text, the edit field and the list.
        platform.messageBoxes.Expect(IdOk, Translate("AlteVersionGefunden1") + "D:\\Euro" +
                                               Translate("AlteVersionGefunden2"));
        TSetupForm form(env);
        form.Vorbereiten(kQuelle);
        EXPECT_EQ(form.AltesVerzeichnis(), "D:\\Euro");
        EXPECT_EQ(form.InstallPfadEdit.Text(), "D:\\Euro");
        EXPECT_EQ(form.DirectoryListBox1.Directory(), "D:\\Euro");
        EXPECT_EQ(form.DriveComboBox1.Drive(), 'D');
    }
    {
        SCOPED_TRACE("a previous directory without the program is none");
        std::filesystem::remove(Host("D:\\Euro\\Tarvoln.EXE"));
        TSetupForm form(env);
        form.Vorbereiten(kQuelle);
        EXPECT_EQ(form.AltesVerzeichnis(), "");
        EXPECT_EQ(form.InstallPfadEdit.Text(), "C:\\Tarvolino");
    }
}

TEST_F(SetupFormTest, OkRefusesNoDirectoryAndTheSourceDirectory)
{
    // One form serves all cases, which works only because a refusal leaves it open with its
    // buttons enabled.
    TSetupForm form(env);
    form.Vorbereiten(kQuelle);
    form.Show();
    const std::pair<std::string_view, std::string> cases[] = {
        {"", Translate("KeinVerzeichnisAngegeben")},
        {"   ", Translate("KeinVerzeichnisAngegeben")},
        {"C:\\Quelle", Translate("AktuellesVerzeichnisNichtErlaubt")},
        {"C:\\Quelle\\", Translate("AktuellesVerzeichnisNichtErlaubt")},
        // Other spellings of the same folder: once let through, the copies truncated the
        // distribution's own I18N.DAT.
        {"c:\\quelle", Translate("AktuellesVerzeichnisNichtErlaubt")},
        {"C:\\QUELLE\\.\\", Translate("AktuellesVerzeichnisNichtErlaubt")},
        {"C:\\Programme\\..\\Quelle", Translate("AktuellesVerzeichnisNichtErlaubt")},
        {"C:/Quelle/", Translate("AktuellesVerzeichnisNichtErlaubt")},
        {"C:\\Verweis", Translate("AktuellesVerzeichnisNichtErlaubt")},
    };
    std::filesystem::create_directories(Host("C:\\Programme"));
    // C:\Verweis shares no spelling with C:\Quelle, so comparing texts, however normalised, can't
    // catch it; the link has to be resolved. C:\Programme is created so that
    // "C:\Programme\..\Quelle" steps out of a folder that exists.
    std::filesystem::create_directory_symlink(Host(kQuelle), Host("C:\\Verweis"));
    for (const auto& [text, message] : cases) {
        form.InstallPfadEdit.SetText(text);
        platform.messageBoxes.Expect(IdOk, message);
        ASSERT_TRUE(user::Click(form.WeiterButton)) << text;
        // The queued answer is used up only if the box was really shown; zero left proves the
        // refusal spoke up.
        EXPECT_EQ(platform.messageBoxes.PendingAnswers(), 0u);
        EXPECT_EQ(platform.messageBoxes.Shown().back().flags, MbOk | MbIconInformation);
        EXPECT_TRUE(form.Visible());
        EXPECT_TRUE(form.WeiterButton.Enabled());
        EXPECT_TRUE(form.AbbrechenButton.Enabled());
    }
    // No refused attempt may leave a trace: no subfolder in the source, and I18N.DAT with its full
    // content.
    EXPECT_FALSE(Exists(JoinPath(kQuelle, "Tarvolino")));
    EXPECT_EQ(ReadFile(JoinPath(kQuelle, "I18N.DAT")), "I18N.DAT");
}

TEST_F(SetupFormTest, OkInstallsIntoTheTypedDirectoryAndCloses)
{
    TSetupForm form(env);
    form.Vorbereiten(kQuelle);
    form.Show();
    // The trailing backslash is deliberate: the files are looked for under kZiel, which has none.
    form.InstallPfadEdit.SetText("C:\\Programme\\Tarvolino\\");
    form.DesktopCheckBox.SetChecked(true);
    std::vector<std::string> progress;
    // Set on env after the form was built, so the test relies on the form working with this very
    // object and not with a copy of it.
    env.status = [&](std::string_view line) { progress.emplace_back(line); };
    platform.messageBoxes.Expect(IdOk, Translate("InstallationOK"));
    ASSERT_TRUE(user::Click(form.WeiterButton));
    EXPECT_FALSE(form.Visible());
    EXPECT_TRUE(app.Terminated());
    EXPECT_EQ(ReadFile(JoinPath(kZiel, "Tarvoln.EXE")), "Tarvoln.EXE");
    EXPECT_TRUE(Exists(JoinPath(ShellFolderPath("Desktop"), "Tarvolino.LNK")));
    ASSERT_FALSE(progress.empty());
    // I18N.DAT is the first file copied. The closing empty line is what clears the progress text,
    // so the label ends empty as well.
    EXPECT_EQ(progress.front(), Translate("Kopiere") + "I18N.DAT");
    EXPECT_EQ(progress.back(), "");
    EXPECT_EQ(form.StatusLabel.Caption(), "");
}

// Alt+F4 on the background while the group was built ended setup midway. While the
// installation runs, the progress line says what happens and both windows ignore a close.
TEST_F(SetupFormTest, WhileTheGroupIsBuiltTheLineSaysSoAndACloseIsIgnored)
{
    // Needed before the click: the callback below asks programManager for its commands, and
    // building a group takes a server that answers.
    StartProgramManager();
    TSetupForm form(env);
    TForm1 background(form);
    background.Show();
    form.Vorbereiten(kQuelle);
    form.Show();
    bool closeTried = false;
    env.status = [&](std::string_view line) {
        // The callback runs in the middle of the click, once for each progress line. Lines for
        // other steps are passed over, and after the first line for the group closeTried keeps the
        // closing from being repeated.
        if (line != Translate("ErstelleProgrammgruppe") || closeTried) return;
        EXPECT_TRUE(programManager->Commands().empty()) << "the line comes before the group";
        background.Close();
        form.Close();
        // Checked again after the click. If the line for the group did not come, the expectations
        // in the callback would not run and the test would pass without having tried a close.
        closeTried = true;
        EXPECT_TRUE(background.Visible());
        EXPECT_TRUE(form.Visible());
        EXPECT_FALSE(app.Terminated());
    };
    platform.messageBoxes.Expect(IdOk, Translate("InstallationOK"));
    ASSERT_TRUE(user::Click(form.WeiterButton));
    EXPECT_TRUE(closeTried) << "no progress line for the group";
    EXPECT_FALSE(programManager->Commands().empty());
    EXPECT_EQ(form.StatusLabel.Caption(), "");
    // The refusal lasts only as long as the installation: once it is done, the form closes by
    // itself and ends the application.
    EXPECT_FALSE(form.Visible());
    EXPECT_TRUE(app.Terminated());
}

TEST_F(SetupFormTest, AbbrechenClosesWithoutInstalling)
{
    TSetupForm form(env);
    form.Vorbereiten(kQuelle);
    form.Show();
    // Escape is pressed on the form, not on a button, so this also checks that the key leads to
    // cancelling.
    ASSERT_TRUE(user::PressKey(form, vk::Escape));
    EXPECT_FALSE(form.Visible());
    EXPECT_TRUE(app.Terminated());
    EXPECT_FALSE(Exists(kZiel));
}

TEST_F(SetupFormTest, APressInTheDirectoryTreeTakesItsDirectory)
{
    WriteFile("C:\\Programme\\Office\\x", "");
    TSetupForm form(env);
    form.Vorbereiten(kQuelle);
    form.Show();
    ASSERT_TRUE(form.DirectoryListBox1.SetDirectory("C:\\Programme"));
    // Set after SetDirectory, so that the path expected below can come only from the press and not
    // from the change of directory before it.
    form.InstallPfadEdit.SetText("anything");
    ASSERT_TRUE(user::Click(form.DirectoryListBox1));
    EXPECT_EQ(form.InstallPfadEdit.Text(), "C:\\Programme");
}

// Needs no fixture, as the role depends on the arguments alone. Case is ignored and the whole
// argument counts: "/ui" is not taken for "/u". Only the first is looked at, so an empty one
// followed by "/u" still installs, as does an unknown switch.
TEST(SetupRolle, TheFirstArgumentChoosesTheRole)
{
    const std::pair<std::vector<std::string>, SetupRolle> cases[] = {
        {{}, SetupRolle::Installieren},
        {{"/u"}, SetupRolle::Vorbereiten},
        {{"/U"}, SetupRolle::Vorbereiten},
        {{"/ui"}, SetupRolle::Deinstallieren},
        {{"/UI", "x"}, SetupRolle::Deinstallieren},
        {{"/x"}, SetupRolle::Installieren},
        {{"", "/u"}, SetupRolle::Installieren},
    };
    for (const auto& [arguments, role] : cases) EXPECT_EQ(RolleAus(arguments), role);
}

TEST_F(SetupFormTest, WhileTarvolnRunsSetupRefusesInEveryRole)
{
    // RunSetup works with a translation file in its own program directory, so the fixture's
    // translations end first and a copy is placed there. While they are off Translate can't supply
    // the expected text, hence the literal message below.
    EndTranslations();
    WriteFile(JoinPath(kQuelle, "i18n.dat"), ReadFile(test_paths::Source("data/i18n.dat")));
    // This window, with its class and title, is all that stands for the running program; no
    // process is started.
    const WindowHandle running = platform.windows.Create("TApplication", "Tarvolino", {});
    // The empty string stands for a start without arguments, the installing role; it is filtered
    // out below rather than passed on as an argument.
    for (const char* role : {"", "/u", "/ui"}) {
        TSetupStart start(platform.platform());
        start.programDirectory = std::string(kQuelle);
        start.programFile = JoinPath(kQuelle, "SETUP.EXE");
        if (*role) start.arguments = {role};
        platform.messageBoxes.Expect(IdOk, "Tarvolino läuft noch");
        EXPECT_EQ(RunSetup(std::move(start)), 2) << role;
    }
    // "/u" would otherwise have started its copy in the temporary directory, so an empty list
    // shows that the refusal comes before any work.
    EXPECT_TRUE(platform.processes.started.empty());
    platform.windows.Destroy(running);
    // The fixture's destructor ends the translations, so they must be running again when the test
    // is over.
    StartTranslationsFromFile(platform.platform().profiles, test_paths::Source("data/i18n.dat"));
}

}  // namespace
}  // namespace tarvolino
