// The uninstall: the first stage hands over to a copy in the temporary directory, the
// second removes every piece the installation made.
#include "setup/uninstallation.h"

#include "setup/installation.h"
#include "setup/program_group.h"
#include "setup_fixture.h"

namespace tarvolino {
namespace {

using testing::kQuelle;
using testing::kZiel;

class UninstallationTest : public testing::SetupFixture {
protected:
    // Makes a complete installation for the tests to remove, mixed with things that belong to
    // others. An ASSERT that fails here leaves only this method, not the calling test, which then
    // goes on with a half-prepared machine.
    void Install(bool withProgramManager)
    {
        for (std::string_view name : {"Tarvoln8.XLA", "Tarvoln8.DOT", "DEMO.XLS"}) Ship(name);
        // Keeps Word's start-up directory from being empty after the add-in is gone; the uninstall
        // must leave both the file and the directory.
        WriteFile("C:\\Office97\\Start\\Normal.dot", "Word's own");
        if (withProgramManager) StartProgramManager();
        // Another add-in already holds the "Open" value, so the uninstall has to take out its own
        // entry and keep this one.
        platform.registry.WriteString(RegistryRoot::CurrentUser, kExcel8Open, "Open", "\"C:\\Andere\\Mappe.XLA\"");
        platform.registry.WriteString(RegistryRoot::CurrentUser, "Software\\Microsoft\\Office\\8.0\\Word\\Options",
                                      "STARTUP-PATH", "C:\\Office97\\Start");
        // A key two levels below Software\Tarvolino: removing the program's settings must reach
        // nested keys, not just direct values.
        platform.registry.WriteString(RegistryRoot::CurrentUser, "Software\\Tarvolino\\Profile A\\Tiefer", "X", "1");
        TInstallationsOptionen options = Options();
        options.word.wordStartpfad8 = "C:\\Office97\\Start";
        options.word8 = options.excel8 = options.desktop = true;
        platform.messageBoxes.Expect(IdOk, Translate("InstallationOK"));
        ASSERT_EQ(TInstallation(env, options).Run(), InstallationsErgebnis::Installiert);
        ASSERT_TRUE(Exists("C:\\Office97\\Start\\Tarvoln8.DOT"));
        ASSERT_TRUE(Exists(GruppenOrdner(platform.registry)));
        // Starts with empty records, so that index 0 in the tests is the first box of the
        // uninstall and not the installation's closing message.
        platform.messageBoxes = HeadlessMessageBoxes();
    }

    static constexpr std::string_view kExcel8Open = "Software\\Microsoft\\Office\\8.0\\Excel\\Microsoft Excel";
};

TEST_F(UninstallationTest, TheSecondStageLeavesNothingBehind)
{
    // The second pass installs again on the machine the first has just cleaned, so it also shows
    // that a removed installation can be repeated.
    for (const bool withProgramManager : {true, false}) {
        SCOPED_TRACE(withProgramManager ? "with Program Manager" : "without Program Manager");
        Install(withProgramManager);
        platform.messageBoxes.Expect(IdYes, Translate("UninstallBestaetigen1") + "Tarvolino");
        platform.messageBoxes.Expect(IdOk, Translate("UninstallFertig"));
        Deinstallieren(env);
        // The second of the buttons Yes, No and Cancel is the default, so a careless Enter answers
        // No.
        EXPECT_EQ(platform.messageBoxes.Shown().at(0).flags, MbYesNoCancel | MbIconQuestion | MbDefButton2);
        EXPECT_EQ(platform.messageBoxes.PendingAnswers(), 0u);

        EXPECT_FALSE(Exists(kZiel));
        EXPECT_FALSE(Exists("C:\\Office97\\Start\\Tarvoln8.DOT"));
        // Containers outlive their content: this directory, the Programs folder and the Uninstall
        // key belong to the system or to Office, and only the entries below them go.
        EXPECT_TRUE(Exists("C:\\Office97\\Start"));
        for (std::string_view folder : {"Startup", "Desktop"})
            EXPECT_FALSE(Exists(JoinPath(ShellFolderPath(folder), "Tarvolino.LNK"))) << folder;
        EXPECT_FALSE(Exists(GruppenOrdner(platform.registry)));
        EXPECT_TRUE(Exists(ShellFolderPath("Programs")));
        EXPECT_FALSE(platform.registry.KeyExists(RegistryRoot::CurrentUser, "Software\\Tarvolino"));
        EXPECT_FALSE(platform.registry.KeyExists(RegistryRoot::LocalMachine, kUninstallKey));
        EXPECT_TRUE(platform.registry.KeyExists(RegistryRoot::LocalMachine,
                                                "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall"));
        // The other add-in survives, though rewritten: its path comes back in lower case, with a
        // blank after the closing quote.
        EXPECT_EQ(User(kExcel8Open, "Open"), "\"c:\\andere\\mappe.xla\" ");
        EXPECT_FALSE(std::filesystem::exists(WindowsStatusFile(platform.platform().directories)));
        // Null in the second pass, where the shortcut folder must disappear without Program
        // Manager. In the first, deleting the group has to be its last command.
        if (programManager) {
            EXPECT_EQ(programManager->Commands().back(), "DeleteGroup(\"Tarvolino\")");
        }
        // Takes Program Manager off the machine, since Install(false) does not remove one that is
        // still there.
        programManager.reset();
    }
}

TEST_F(UninstallationTest, ADirectoryHoldingOtherFilesStays)
{
    Install(true);
    // The only file in the directory that the installation did not put there. It keeps kZiel
    // alive, but all the rest must go, including the help folder with its "bilder" subfolder.
    WriteFile(JoinPath(kZiel, "Notizen.txt"), "mine");
    platform.messageBoxes.Expect(IdYes);
    platform.messageBoxes.Expect(IdOk, Translate("UninstallFertig"));
    Deinstallieren(env);
    EXPECT_EQ(ReadFile(JoinPath(kZiel, "Notizen.txt")), "mine");
    EXPECT_EQ(platform.machine->files.Files(kZiel), std::vector<std::string>{"Notizen.txt"});
    EXPECT_TRUE(platform.machine->files.Subdirectories(kZiel).empty());
}

TEST_F(UninstallationTest, AnythingButYesChangesNothing)
{
    Install(true);
    // Both answers are tried on one installation. The second round makes sense only because the
    // first left everything in place.
    for (const int answer : {IdNo, IdCancel}) {
        platform.messageBoxes.Expect(answer, Translate("UninstallBestaetigen2"));
        Deinstallieren(env);
        EXPECT_TRUE(Exists(JoinPath(kZiel, "Tarvoln.EXE")));
        EXPECT_TRUE(platform.registry.KeyExists(RegistryRoot::LocalMachine, kUninstallKey));
        EXPECT_EQ(StatusValue("LongPath"), kZiel);
    }
}

TEST_F(UninstallationTest, WithoutAnInstallationDirectoryNothingChanges)
{
    // Install is not called, so nothing on this machine names an installation directory. The key
    // stands in for user settings that must survive.
    platform.registry.WriteString(RegistryRoot::CurrentUser, "Software\\Tarvolino\\General", "X", "1");
    platform.messageBoxes.Expect(IdOk, Translate("VerweisFehlt"));
    Deinstallieren(env);
    // A single box means that the user was not even asked for confirmation.
    EXPECT_EQ(platform.messageBoxes.Shown().size(), 1u);
    EXPECT_EQ(platform.messageBoxes.Shown()[0].flags, MbOk | MbIconWarning);
    EXPECT_TRUE(platform.registry.KeyExists(RegistryRoot::CurrentUser, "Software\\Tarvolino\\General"));
}

TEST_F(UninstallationTest, TheFirstStageStartsACopyInTheTemporaryDirectory)
{
    WriteFile("C:\\Programme\\Tarvolino\\SETUP.EXE", "setup program");
    WriteFile("C:\\Programme\\Tarvolino\\i18n.dat", "translations");
    DeinstallationVorbereiten(env, "C:\\Programme\\Tarvolino\\SETUP.EXE", "C:\\Programme\\Tarvolino");
    // The copy is read as "uinst.exe" but started as "UINST.EXE"; both spellings find the same
    // file on this machine.
    EXPECT_EQ(ReadFile(JoinPath(env.tempDirectory, "uinst.exe")), "setup program");
    EXPECT_EQ(ReadFile(JoinPath(env.tempDirectory, "i18n.dat")), "translations");
    // "/ui" is the argument that selects the uninstalling role, so the started copy goes on with
    // the second stage.
    EXPECT_EQ(platform.processes.started,
              (std::vector<ProcessStart>{{JoinPath(env.tempDirectory, "UINST.EXE"), "/ui", env.tempDirectory}}));
}

// The second stage's copy and its translation file stayed in the temporary directory.
// Now they go; a copy run from elsewhere (the distribution's own SETUP.EXE with "/ui")
// deletes nothing of its folder.
TEST_F(UninstallationTest, TheSecondStageRemovesItsCopyFromTheTemporaryDirectory)
{
    WriteFile("C:\\Programme\\Tarvolino\\SETUP.EXE", "setup program");
    WriteFile("C:\\Programme\\Tarvolino\\i18n.dat", "translations");
    DeinstallationVorbereiten(env, "C:\\Programme\\Tarvolino\\SETUP.EXE", "C:\\Programme\\Tarvolino");
    const std::string copy = JoinPath(env.tempDirectory, "UINST.EXE");
    ASSERT_TRUE(Exists(copy));

    // Neither call may delete anything, as kQuelle is not the temporary directory. The second even
    // names an existing file there, so a check of the folder alone, and not of whether the file
    // exists, protects it.
    DeinstallationsKopieEntfernen(env, JoinPath(kQuelle, "uinst.exe"), kQuelle);
    DeinstallationsKopieEntfernen(env, JoinPath(kQuelle, "I18N.DAT"), kQuelle);
    EXPECT_EQ(ReadFile(JoinPath(kQuelle, "I18N.DAT")), "I18N.DAT");

    // The directory is passed with a trailing backslash, which must not keep it from being
    // recognised as the temporary one. The translation file beside the copy goes too.
    DeinstallationsKopieEntfernen(env, copy, env.tempDirectory + "\\");
    EXPECT_FALSE(Exists(copy));
    EXPECT_FALSE(Exists(JoinPath(env.tempDirectory, "i18n.dat")));
    // Both files went at once; nothing was put off until the next restart.
    EXPECT_TRUE(platform.machine->files.DeletedAtRestart().empty());
}

}  // namespace
}  // namespace tarvolino
