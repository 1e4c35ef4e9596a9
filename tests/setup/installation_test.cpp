// Installations into a temporary machine: files, uninstall entry, links, status file,
// program group, and what a failed or cancelled copy still does.
#include "setup/installation.h"

#include "platform/program_manager.h"
#include "setup/file_copy.h"
#include "setup/program_group.h"
#include "setup_fixture.h"

namespace tarvolino {
namespace {

using testing::kQuelle;
using testing::kZiel;

class InstallationTest : public testing::SetupFixture {};

TEST_F(InstallationTest, ANewInstallationPutsEveryPieceInPlace)
{
    // This has to come before Run: with a Program Manager the group is made by commands, without
    // one it becomes a folder of links.
    StartProgramManager();
    TInstallationsOptionen options = Options();
    options.desktop = true;
    options.starten = true;
    // The expected text need only be part of the box's text: the box shown here continues with
    // AddInHinweis, as the check of Boxes() below proves.
    platform.messageBoxes.Expect(IdOk, Translate("InstallationOK"));
    TInstallation installation(env, options);
    EXPECT_EQ(installation.Run(), InstallationsErgebnis::Installiert);

    // A shipped file holds its own name as its content, so comparing the two shows that the right
    // file reached the right place, subfolders included.
    for (std::string_view name : {"Tarvoln.EXE", "I18N.DAT", "SETUP.EXE", "Tarvolino-Word.bas", "Tarvolino-Excel.bas",
                                  "Tarvoln.help\\index.html", "Tarvoln.help\\bilder\\logo.png"})
        EXPECT_EQ(ReadFile(JoinPath(kZiel, name)), name) << name;
    // What the distribution does not hold is skipped without a word.
    for (std::string_view name : {"Tarvoln.HLP", "Tarvoln.CNT", "Tarvoln5.XLA", "DEMO.DOC"})
        EXPECT_FALSE(Exists(JoinPath(kZiel, name))) << name;
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], Translate("InstallationOK") + "\r\r" + Translate("AddInHinweis"));

    EXPECT_EQ(Machine(kUninstallKey, "DisplayName"), "Tarvolino");
    // The quotes enclose the path alone; /u stands outside them, so it is passed as an argument.
    EXPECT_EQ(Machine(kUninstallKey, "UninstallString"), "\"C:\\Programme\\Tarvolino\\SETUP.EXE\" /u");
    EXPECT_EQ(StatusValue("LongPath"), kZiel);
    EXPECT_EQ(StatusValue("ShortPath"), kZiel);
    // The probe whether the Windows directory takes the status file once left "Runs=".
    Platform& p = platform.platform();
    EXPECT_EQ(p.profiles.KeyNames("General", WindowsStatusFile(p.directories)),
              (std::vector<std::string>{"LongPath", "ShortPath"}));

    // The link's working directory ends in a backslash, while the process started at the end of
    // the test gets the same folder without one. Both are compared exactly.
    const ShellLinkData expected{
        "C:\\Programme\\Tarvolino\\Tarvoln.EXE", "", "C:\\Programme\\Tarvolino\\", "Tarvolino", "", 0, 1};
    for (std::string_view folder : {"Startup", "Desktop"})
        EXPECT_EQ(platform.platform().shellLinks.Load(JoinPath(ShellFolderPath(folder), "Tarvolino.LNK")), expected)
            << folder;

    const TProgrammgruppe items{
        {"C:\\Programme\\Tarvolino\\Tarvoln.EXE", "", Translate("SetupStartIcon")},
        {"C:\\Programme\\Tarvolino\\Tarvoln.help\\index.html", "", Translate("SetupHilfeIcon")},
        {"C:\\Programme\\Tarvolino\\SETUP.EXE", "/u", Translate("SetupDeinstallierenIcon")},
    };
    EXPECT_EQ(installation.Programmgruppe(), items);
    // The old group is deleted before the new one is created, so items of an earlier installation
    // cannot remain in it. The items follow in the order of Programmgruppe(), and the group is
    // shown last.
    std::vector<std::string> commands{"DeleteGroup(\"Tarvolino\")", "CreateGroup(\"Tarvolino\")"};
    for (const TGruppenEintrag& item : items) {
        const std::string command = AddItemBefehl(item);
        // AddItemBefehl returns the command in square brackets, but the recorded commands have
        // none. Taking size - 2 characters from index 1 drops both: the 12 characters of
        // [AddItem(x)] become the 10 of AddItem(x).
        commands.push_back(command.substr(1, command.size() - 2));
    }
    commands.push_back("ShowGroup(\"Tarvolino\")");
    EXPECT_EQ(programManager->Commands(), commands);
    EXPECT_EQ(platform.processes.started,
              (std::vector<ProcessStart>{{"C:\\Programme\\Tarvolino\\Tarvoln.EXE", "", "C:\\Programme\\Tarvolino"}}));
}

TEST_F(InstallationTest, AnItemWithoutArgumentsKeepsTheBlankBeforeTheComma)
{
    // The blank after the closing quote is written whether or not arguments follow, so empty
    // arguments give a blank and then the comma, while /u gives a blank, /u and the comma.
    EXPECT_EQ(AddItemBefehl({"C:\\T\\Tarvoln.EXE", "", "Tarvolino"}),
              "[AddItem(\"C:\\T\\Tarvoln.EXE\" ,\"Tarvolino\")]");
    EXPECT_EQ(AddItemBefehl({"C:\\T\\SETUP.EXE", "/u", "Weg"}), "[AddItem(\"C:\\T\\SETUP.EXE\" /u,\"Weg\")]");
}

// The previous installation's directory is updated without questions; any other
// directory asks before replacing a file, and No keeps the file.
TEST_F(InstallationTest, UpdateOverwritesSilentlyAnotherDirectoryAsks)
{
    struct Case {
        const char* name;
        std::string_view previous;
        std::string_view chosen;
        bool asks;
        InstallationsErgebnis result;
    };
    // Whether this is an update depends on comparing the previous directory with the chosen one. A
    // trailing backslash makes no difference, and an empty previous directory counts as no
    // installation, even though old files lie in the target.
    const Case cases[] = {
        {"update", "C:\\Alt", "C:\\Alt", false, InstallationsErgebnis::Aktualisiert},
        {"update, chosen with a trailing backslash", "C:\\Alt", "C:\\Alt\\", false,
         InstallationsErgebnis::Aktualisiert},
        {"another directory", "C:\\Woanders", "C:\\Alt", true, InstallationsErgebnis::Installiert},
        {"no previous installation", "", "C:\\Alt", true, InstallationsErgebnis::Installiert},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The round before replaced these files, so they are removed and written anew with old
        // contents.
        std::filesystem::remove_all(Host("C:\\Alt"));
        WriteFile("C:\\Alt\\Tarvoln.EXE", "old program");
        WriteFile("C:\\Alt\\I18N.DAT", "old translations");
        // A new recorder drops the boxes of earlier rounds; otherwise Shown()[0] below would be a
        // box from the first round.
        platform.messageBoxes = HeadlessMessageBoxes();
        if (c.asks) {
            // The two answers differ on purpose: No must keep the old translations while Yes
            // replaces the program, within the same run.
            platform.messageBoxes.Expect(IdNo, "C:\\Alt\\I18N.DAT");
            platform.messageBoxes.Expect(IdYes, "C:\\Alt\\Tarvoln.EXE");
        }
        platform.messageBoxes.Expect(IdOk, Translate(c.asks ? "InstallationOK" : "UpdateOk"));
        TInstallationsOptionen options = Options(c.chosen);
        options.altesVerzeichnis = std::string(c.previous);
        EXPECT_EQ(TInstallation(env, options).Run(), c.result);
        // No answer may be left over, which proves that both questions and the closing box really
        // appeared.
        EXPECT_EQ(platform.messageBoxes.PendingAnswers(), 0u);
        EXPECT_EQ(ReadFile("C:\\Alt\\Tarvoln.EXE"), "Tarvoln.EXE");
        // A file kept by answering No does not count as an error: the result is still Installiert
        // and the closing box still reports success.
        EXPECT_EQ(ReadFile("C:\\Alt\\I18N.DAT"), c.asks ? "old translations" : "I18N.DAT");
        // The status file gets the directory without the trailing backslash, even when it was
        // chosen with one.
        EXPECT_EQ(StatusValue("LongPath"), "C:\\Alt");
        if (c.asks) {
            const MessageBoxRecord& question = platform.messageBoxes.Shown()[0];
            // The second button of a Yes/No box is No, so pressing Enter without reading keeps the
            // existing file.
            EXPECT_EQ(question.flags, MbYesNo | MbIconQuestion | MbDefButton2);
            EXPECT_EQ(question.text,
                      Translate("DateiExistiertBereits1") + "C:\\Alt\\I18N.DAT" + Translate("DateExistiertBereits2"));
        }
    }
}

// A file of the program missing from the distribution: OK goes on (links and status file
// still made, no group, no start); Cancel stops at once. The uninstall entry stays.
TEST_F(InstallationTest, AMissingSourceFileWithOkAndWithCancel)
{
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "Cancel" : "OK");
        // Both rounds get a machine of their own instead of the fixture's, so files, links and
        // registry values of the OK round cannot make the Cancel round pass or fail.
        testing::TempDir other;
        HeadlessPlatform machine(HeadlessOptions::InMemory(other.Path()));
        SetupEnvironment on(machine.platform());
        // Tarvoln.EXE is left out of this list, which makes it the missing file.
        for (std::string_view name : {"I18N.DAT", "SETUP.EXE", "Tarvolino-Word.bas", "Tarvolino-Excel.bas"}) {
            const auto host = machine.machine->files.Paths().HostPath(JoinPath(kQuelle, name));
            std::filesystem::create_directories(host.parent_path());
            // The temporary stream closes at the end of the statement, so the content is on disk
            // before the installation reads it.
            std::ofstream(host) << name;
        }
        const std::string missing = std::string(kQuelle) + "\\Tarvoln.EXE";
        // The message wraps the reason between two fixed texts and ends with the source path, not
        // the destination.
        const std::string open_error = Translate("FehlerBeimOeffnenVon1") + Translate("DateiNichtGefunden") +
                                       Translate("FehlerBeimOeffnenVon2") + missing;
        machine.messageBoxes.Expect(cancel ? IdCancel : IdOk, open_error);
        machine.messageBoxes.Expect(IdOk, Translate(cancel ? "InstallationAbgebrochen" : "FehlerBeiDerInstallation"));
        TInstallationsOptionen options = Options();
        // A start is requested here so that the empty process list at the end proves that the
        // failure prevented it.
        options.starten = true;
        EXPECT_EQ(TInstallation(on, options).Run(),
                  cancel ? InstallationsErgebnis::Abgebrochen : InstallationsErgebnis::Fehlgeschlagen);
        EXPECT_EQ(machine.messageBoxes.Shown().at(0).flags, MbOkCancel | MbIconWarning);

        const auto& files = machine.machine->files;
        // These two files show the copy order: I18N.DAT is copied before the missing program, so
        // it is there in both rounds, while SETUP.EXE comes after it and arrives only if the user
        // went on with OK.
        EXPECT_TRUE(files.FileExists(JoinPath(kZiel, "I18N.DAT")));
        EXPECT_EQ(files.FileExists(JoinPath(kZiel, "SETUP.EXE")), !cancel);
        const std::string startup = *machine.registry.ReadString(RegistryRoot::CurrentUser, ShellFoldersKey, "Startup");
        EXPECT_EQ(machine.platform().shellLinks.Load(JoinPath(startup, "Tarvolino.LNK")).has_value(), !cancel);
        Platform& p = machine.platform();
        // After Cancel the status file names no directory, so reading LongPath gives an empty
        // string; after OK it holds the target in spite of the failure.
        EXPECT_EQ(TStatusFile(p.profiles, FindStatusFile(p.profiles, p.directories)).Read("LongPath", 255),
                  cancel ? "" : std::string(kZiel));
        EXPECT_TRUE(machine.registry.ReadString(RegistryRoot::LocalMachine, kUninstallKey, "UninstallString"));
        // No Program Manager runs on this machine, so a group would show up as a folder of links.
        // That the folder is missing means no group was made.
        EXPECT_FALSE(files.DirectoryExists(GruppenOrdner(machine.registry)));
        EXPECT_TRUE(machine.processes.started.empty());
    }
}

// A file packed by the Windows file compressor is installed expanded under its own name; a
// damaged one is a failed copy.
TEST_F(InstallationTest, CompressedSourcesAreExpanded)
{
    // The literal is split before the A because a hex escape takes in every hex digit that
    // follows: \x33A would be read as one escape. The length 30 has to be passed since the data
    // contains zero bytes, and without it the string would end at the first of them.
    const std::string packed("SZDD\x88\xF0\x27\x33"
                             "A\0\x18\0\0\0\xBFhello \xF0\xF9w\x1Forld\n",
                             30);
    WriteFile(JoinPath(kQuelle, "I18N.DAT"), packed);
    // This copy keeps 20 of the 30 bytes, so it still begins like a packed file but breaks off in
    // the middle of its data.
    WriteFile(JoinPath(kQuelle, "SETUP.EXE"), packed.substr(0, 20));
    // A failed copy names the destination file, unlike the failure to open a source, which names
    // the source.
    platform.messageBoxes.Expect(IdOk, Translate("FehlerBeimKopierenNach") + "C:\\Programme\\Tarvolino\\SETUP.EXE");
    platform.messageBoxes.Expect(IdOk, Translate("FehlerBeiDerInstallation"));
    EXPECT_EQ(TInstallation(env, Options()).Run(), InstallationsErgebnis::Fehlgeschlagen);
    EXPECT_EQ(platform.messageBoxes.Shown().at(0).flags, MbOkCancel | MbIconWarning);
    // The installed file holds the expanded text, although its name in the distribution gives no
    // hint that it is packed.
    EXPECT_EQ(ReadFile(JoinPath(kZiel, "I18N.DAT")), "hello hello hello world\n");
    // OK after the damaged file lets the rest stand: a source that is not packed is copied byte
    // for byte.
    EXPECT_EQ(ReadFile(JoinPath(kZiel, "Tarvoln.EXE")), "Tarvoln.EXE");
}

TEST_F(InstallationTest, ErrorCodeTexts)
{
    const std::pair<int, std::string> cases[] = {
        {2, Translate("DateiNichtGefunden")},   {3, Translate("PfadNichtGefunden")},
        {5, Translate("ZugriffVerweigert")},    {19, Translate("Schreibschutzfehler")},
        {29, Translate("FehlerBeimSchreiben")}, {30, Translate("FehlerBeimLesen")},
        {32, Translate("FehlerNr") + "32"},
    };
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(FehlercodeText(code), text) << code;
        // Both sides of the comparison come from Translate, so an empty translation would match
        // itself; this check catches that.
        EXPECT_FALSE(text.empty()) << code;
    }
}

TEST_F(InstallationTest, ADirectoryThatCannotBeMadeFailsTheInstallation)
{
    // A plain file already has the name of the parent folder, so the directory below it cannot be
    // created.
    WriteFile("C:\\Datei", "a file where the folder should be");
    platform.messageBoxes.Expect(IdOk, Translate("FehlerBeiMakedir") + "C:\\Datei\\Tarvolino");
    platform.messageBoxes.Expect(IdOk, Translate("FehlerBeiDerInstallation"));
    EXPECT_EQ(TInstallation(env, Options("C:\\Datei\\Tarvolino")).Run(), InstallationsErgebnis::Fehlgeschlagen);
    // The directory is needed before anything is recorded. Unlike a missing source file, which
    // leaves the uninstall entry in place, this failure writes neither that entry nor the status
    // file's path.
    EXPECT_FALSE(Machine(kUninstallKey, "DisplayName"));
    EXPECT_EQ(StatusValue("LongPath"), "");
}

// Templates, add-ins and demos of a distribution that holds them, registered for the
// versions chosen; the group gets the demos only with a chosen application.
TEST_F(InstallationTest, AddInsAndDemosOfAFullDistribution)
{
    for (std::string_view name :
         {"Tarvoln5.XLA", "Tarvoln8.XLA", "Tarvoln6.DOT", "Tarvoln8.DOT", "DEMO.XLS", "DEMO.DOC"})
        Ship(name);
    platform.registry.WriteString(RegistryRoot::CurrentUser, "Software\\Microsoft\\Office\\8.0\\Excel\\Microsoft Excel",
                                  "Open", "\"C:\\Andere\\Mappe.XLA\"");
    // Excel 5 keeps its entry in an INI file, and there an existing value is replaced: C:\\ALT.XLA
    // is gone afterwards and our path stands alone without quotes. In the registry of Excel 8 our
    // entry is appended to the others instead.
    platform.platform().profiles.WriteString("Microsoft Excel", "Open", "C:\\ALT.XLA", "Excel5.ini");
    TInstallationsOptionen options = Options();
    options.word.wordStartpfad6 = "C:\\Word6\\Start";
    options.word.wordStartpfad8 = "C:\\Office97\\Start";
    options.word6 = options.word8 = options.excel5 = options.excel8 = true;
    // The dummy files bring the two Word start folders into being, so the templates have somewhere
    // to go.
    WriteFile("C:\\Word6\\Start\\x", "");
    WriteFile("C:\\Office97\\Start\\x", "");
    platform.messageBoxes.Expect(IdOk, Translate("InstallationOK"));
    TInstallation installation(env, options);
    EXPECT_EQ(installation.Run(), InstallationsErgebnis::Installiert);

    EXPECT_EQ(ReadFile("C:\\Word6\\Start\\Tarvoln6.DOT"), "Tarvoln6.DOT");
    EXPECT_EQ(ReadFile("C:\\Office97\\Start\\Tarvoln8.DOT"), "Tarvoln8.DOT");
    EXPECT_EQ(ReadFile(JoinPath(kZiel, "DEMO.DOC")), "DEMO.DOC");
    EXPECT_EQ(platform.platform().profiles.ReadString("Microsoft Excel", "Open", "", 255, "Excel5.ini"),
              "C:\\Programme\\Tarvolino\\Tarvoln5.XLA");
    EXPECT_EQ(User("Software\\Microsoft\\Office\\8.0\\Excel\\Microsoft Excel", "Open"),
              "\"c:\\andere\\mappe.xla\" \"C:\\Programme\\Tarvolino\\Tarvoln8.XLA\"");
    // Excel 7 was not chosen, so its key must not receive an entry, although the add-in file for
    // Excel 5 was installed.
    EXPECT_FALSE(User("Software\\Microsoft\\Excel\\7.0\\Microsoft Excel", "Open"));
    const TProgrammgruppe& items = installation.Programmgruppe();
    ASSERT_EQ(items.size(), 5u);
    // The three standard items come first, then the Excel demo and the Word demo. The items spell
    // the names Demo.XLS and Demo.DOC while the files were shipped in capitals, which works
    // because Windows ignores case in file names.
    EXPECT_EQ(items[3], (TGruppenEintrag{"C:\\Programme\\Tarvolino\\Demo.XLS", "", Translate("SetupExcelDemoIcon")}));
    EXPECT_EQ(items[4], (TGruppenEintrag{"C:\\Programme\\Tarvolino\\Demo.DOC", "", Translate("SetupWordDemoIcon")}));
}

// Without a Program Manager the group is a folder of links in the start menu, in the
// items' order, and no warning is shown.
TEST_F(InstallationTest, WithoutProgramManagerTheGroupIsAFolderOfLinks)
{
    const std::string group = GruppenOrdner(platform.registry);
    // This link belongs to an item that the present installation does not make, as no application
    // is chosen. It must disappear, so the folder cannot simply be added to.
    WriteFile(JoinPath(group, Translate("SetupWordDemoIcon") + ".LNK"), "a link of an older installation");
    platform.messageBoxes.Expect(IdOk, Translate("InstallationOK"));
    TInstallation installation(env, Options());
    installation.Run();
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_FALSE(Exists(JoinPath(group, Translate("SetupWordDemoIcon") + ".LNK")));
    for (const TGruppenEintrag& item : installation.Programmgruppe()) {
        const auto link = platform.platform().shellLinks.Load(JoinPath(group, item.Bezeichnung + ".LNK"));
        // The assertion stops the test here, because the lines below would otherwise dereference
        // an empty optional.
        ASSERT_TRUE(link) << item.Bezeichnung;
        EXPECT_EQ(link->target, item.Befehl);
        EXPECT_EQ(link->arguments, item.Argumente);
        EXPECT_EQ(link->description, item.Bezeichnung);
        EXPECT_EQ(link->workingDirectory, FolderOf(item.Befehl));
    }
    // Three links for three items: nothing old is left and nothing was written twice.
    EXPECT_EQ(platform.machine->files.Files(group).size(), 3u);
}

// Wine's Program Manager drops the uninstall item ("..." /u): the group it built lacked
// it, while the folder made directly had all three. An item the Program Manager did not
// make is now written directly.
TEST_F(InstallationTest, AnItemTheProgramManagerDropsIsWrittenDirectly)
{
    StartProgramManager();
    // The pattern is the closing quote, the blank, the argument and the comma as AddItemBefehl
    // writes them, so it fits the uninstall item alone; the other items have nothing between blank
    // and comma.
    programManager->Refuse("\" /u,");
    platform.messageBoxes.Expect(IdOk, Translate("InstallationOK"));
    TInstallation installation(env, Options());
    installation.Run();
    const std::string group = GruppenOrdner(platform.registry);
    const TProgrammgruppe& items = installation.Programmgruppe();
    ASSERT_EQ(items.size(), 3u);
    // The six are DeleteGroup, CreateGroup, three AddItem commands and ShowGroup. A refused item
    // does not end the sequence.
    EXPECT_EQ(programManager->Commands().size(), 6u) << "every command was sent, the refused one too";
    for (const TGruppenEintrag& item : items) {
        const auto link = platform.platform().shellLinks.Load(JoinPath(group, item.Bezeichnung + ".LNK"));
        ASSERT_TRUE(link) << item.Bezeichnung;
        EXPECT_EQ(link->target, item.Befehl);
        EXPECT_EQ(link->arguments, item.Argumente);
    }
    // The item written directly joins the two others in the same folder, without a second link for
    // those.
    EXPECT_EQ(platform.machine->files.Files(group).size(), 3u);
    EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(InstallationTest, AProgramManagerCommandWithoutProgramManagerWarns)
{
    platform.messageBoxes.Expect(IdOk, "OpenLink: " + Translate("KeineProgrammmanagerVerbindung"));
    EXPECT_FALSE(ProgmanBefehl(env, "[ShowGroup(\"Tarvolino\")]"));
    EXPECT_EQ(platform.messageBoxes.Shown().at(0).flags, MbOk | MbIconWarning);
    // The Program Manager starts after a failed attempt, and the next command reaches it, so the
    // failure must not be remembered between calls.
    StartProgramManager();
    EXPECT_TRUE(ProgmanBefehl(env, "[CreateGroup(\"Tarvolino\")]"));
    EXPECT_EQ(programManager->Commands(), std::vector<std::string>{"CreateGroup(\"Tarvolino\")"});
}

}  // namespace
}  // namespace tarvolino
