/*
 * Checks the assembled headless platform: what programs on one simulated machine share, where its
 * folders and profile files lie, how Program Manager commands become links, and how a native
 * program keeps its settings. A HeadlessPlatform is built either from options, which gives it a
 * machine of its own, or from the machine of another, which makes the two behave like two running
 * programs. Tests reach the services through platform() and use the concrete members to look
 * behind them.
 */
#include "platform/headless/headless_platform.h"

#include "config/transfer_ini_file.h"
#include "platform/headless/headless_program_manager.h"
#include "platform/program_manager.h"
#include "platform/shell_folders.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tarvolino {
namespace {

using testing::TempDir;

TEST(HeadlessPlatform, ProgramsOnOneMachineShareItsStateButNotTheirBoxes)
{
    TempDir dir;
    HeadlessPlatform first(HeadlessOptions::InMemory(dir.Path()));
    // Joins the first program's machine instead of making one, so windows and clipboard are common
    // while loop and message boxes are its own.
    HeadlessPlatform second(first.machine, HeadlessMessageBoxes::Mode::Scripted);

    const auto own = first.platform().windows.Create("TApplication", "Tarvolino", {});
    const auto mine = second.platform().windows.Create("TApplication", "Tarvolino", {});
    // Both windows have the same class and title. Find returns the one created first, and passing
    // that one as the starting point continues with the next, which is how a second instance can
    // look past a window.
    EXPECT_EQ(second.platform().windows.Find("TApplication", "Tarvolino"), own);
    EXPECT_EQ(first.platform().windows.Find("TApplication", "Tarvolino", own), mine);

    // A message posted to the first program's window waits in the first program's loop.
    std::vector<unsigned> received;
    const auto form = first.platform().windows.Create("TDDEForm", "Tarvolino DDE Form", [&](const WindowMessage& m) {
        received.push_back(m.id);
        return std::intptr_t{0};
    });
    // No class is given, so the title alone decides.
    const auto target = second.platform().windows.Find(std::nullopt, "Tarvolino DDE Form");
    ASSERT_EQ(target, form);
    // Post only queues: the handler runs when the loop of the window's owner is processed, not the
    // sender's. WmUser is 1024, so the id received is 1024 + 11 = 1035.
    ASSERT_TRUE(second.platform().windows.Post(target, {WmUser + 11, 0, 0}));
    EXPECT_EQ(first.loop.PendingEvents(), 1u);
    EXPECT_EQ(second.loop.PendingEvents(), 0u);
    EXPECT_TRUE(received.empty());
    first.loop.ProcessPending();
    EXPECT_EQ(received, std::vector<unsigned>{1035});

    first.platform().clipboard.SetText("12,50 DM");
    EXPECT_EQ(second.platform().clipboard.GetText(), "12,50 DM");

    // Only the second program has an answer queued. If the box went to the first one, it would be
    // unscripted and fail.
    second.messageBoxes.Expect(IdOk);
    second.platform().messageBoxes.Show(WindowHandle::None, "läuft schon", "Tarvolino", MbOk);
    EXPECT_TRUE(first.messageBoxes.Shown().empty());
    EXPECT_EQ(second.messageBoxes.Shown().size(), 1u);
}

TEST(HeadlessPlatform, FoldersLieBelowTheRootAndTheShellFoldersAreInTheRegistry)
{
    TempDir dir;
    // In memory applies to the registry, not to the folders: they are really made on disk, as the
    // checks below show.
    HeadlessPlatform headless(HeadlessOptions::InMemory(dir.Path()));
    Platform& platform = headless.platform();
    EXPECT_EQ(platform.directories.WindowsDirectory(), dir.Path().string());
    EXPECT_EQ(platform.directories.TempDirectory(), (dir.Path() / "Temp").string());
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "Temp"));
    for (const char* name : {"Desktop", "Startup", "Programs"}) {
        // Looked up through the registry as a real program would do it, which proves that the
        // platform has entered the paths there.
        const auto folder = ShellFolder(platform.registry, name);
        ASSERT_TRUE(folder) << name;
        EXPECT_EQ(*folder, (dir.Path() / name).string());
        EXPECT_TRUE(std::filesystem::is_directory(*folder)) << name;
    }
    // A folder without an entry gives no value rather than a made-up path.
    EXPECT_EQ(ShellFolder(platform.registry, "Favorites"), std::nullopt);
    EXPECT_EQ(platform.os.Version().family, OsFamily::WindowsNt);
}

// As on Windows, a profile file named without a folder is the one in the Windows
// directory, whoever names it; a drive path lies below the root.
TEST(HeadlessPlatform, BareProfileNamesMeanTheWindowsDirectory)
{
    TempDir dir;
    HeadlessPlatform headless(HeadlessOptions::InMemory(dir.Path()));
    PrivateProfile& profiles = headless.platform().profiles;
    ASSERT_TRUE(profiles.WriteString("General", "Runs", "1", "TARVOLN.INI"));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.Path() / "TARVOLN.INI"));
    // Joins the host folder and a Windows-style name with a backslash, and changes the case of the
    // file name. Section and key are read back in other case too.
    const std::string full = headless.platform().directories.WindowsDirectory() + "\\Tarvoln.ini";
    EXPECT_EQ(profiles.ReadString("general", "runs", "", 10, full), "1");  // same file, other spelling

    ASSERT_TRUE(headless.platform().files.CreateDirectories("C:\\Office"));
    ASSERT_TRUE(profiles.WriteString("Microsoft Excel", "Open", "x", "C:\\Office\\Excel5.ini"));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.Path() / "drive_c" / "Office" / "Excel5.ini"));
}

// The shell's Program Manager as the installer talks to it: each command in a
// conversation of its own, groups as folders of links in the start menu.
TEST(HeadlessPlatform, ProgramManagerCommandsBuildAndRemoveAGroup)
{
    TempDir dir;
    HeadlessPlatform headless(HeadlessOptions::InMemory(dir.Path()));
    Platform& platform = headless.platform();
    std::string error;
    // No server is running yet, so the command must fail and say why.
    EXPECT_FALSE(SendProgmanCommand(platform.ddeClient, "[CreateGroup(\"Tarvolino\")]", &error));
    EXPECT_FALSE(error.empty());

    // Registers on the same machine's DDE, which is how the client finds it, and must live as long
    // as commands are sent.
    HeadlessProgramManager progman(headless.machine->dde.MakeServer(), platform.registry, platform.shellLinks,
                                   HeadlessPaths(dir.Path()));
    // Deleting first works although the group does not exist yet. A true result means that the
    // command was delivered, not that it had an effect: the last one returns true and still shows
    // nothing. The /u stands outside the quotes and therefore becomes the link's arguments.
    for (const char* command :
         {"[DeleteGroup(\"Tarvolino\")]", "[CreateGroup(\"Tarvolino\")]",
          "[AddItem(\"C:\\Programme\\Tarvolino\\Tarvoln.EXE\" ,\"Tarvolino \x80\")]",
          "[AddItem(\"C:\\Programme\\Tarvolino\\SETUP.EXE\" /u,\"Deinstallieren\")]", "[ShowGroup(\"Tarvolino\")]"})
        EXPECT_TRUE(SendProgmanCommand(platform.ddeClient, command, &error)) << command << ": " << error;

    const std::filesystem::path group = dir.Path() / "Programs" / "Tarvolino";
    EXPECT_TRUE(std::filesystem::is_directory(group));
    const auto start = platform.shellLinks.Load((group / "Tarvolino \x80.lnk").string());
    ASSERT_TRUE(start);
    EXPECT_EQ(start->target, "C:\\Programme\\Tarvolino\\Tarvoln.EXE");
    EXPECT_EQ(start->arguments, "");
    const auto uninstall = platform.shellLinks.Load((group / "Deinstallieren.lnk").string());
    ASSERT_TRUE(uninstall);
    EXPECT_EQ(uninstall->arguments, "/u");
    // The command names no working directory; it is the folder of the target.
    EXPECT_EQ(uninstall->workingDirectory, "C:\\Programme\\Tarvolino");
    // The one-argument form of ShowGroup fails in the shell; it was received all the same.
    EXPECT_TRUE(progman.Shown().empty());
    // The CreateGroup sent before the server existed is not among the five.
    EXPECT_EQ(progman.Commands().size(), 5u);

    EXPECT_TRUE(SendProgmanCommand(platform.ddeClient, "[DeleteGroup(\"Tarvolino\")]"));
    // The folder goes together with the two links in it.
    EXPECT_FALSE(std::filesystem::exists(group));
}

TEST(HeadlessPlatform, ANativeProgramKeepsItsRegistryInTheConfigFolder)
{
    TempDir dir;
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied before the variable is changed, since setenv may invalidate the pointer. Afterwards
    // the pointer only tells whether the variable was set at all, so an unset one is not restored
    // as empty.
    const std::string savedValue = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
    // The variable is read in this call and restored right after, so the options must already hold
    // the finished path.
    auto options = HeadlessOptions::ForNativeProgram();
    if (saved)
        setenv("XDG_CONFIG_HOME", savedValue.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");

    EXPECT_EQ(options.root, dir.Path() / "tarvolino");
    EXPECT_EQ(options.messageBoxes, HeadlessMessageBoxes::Mode::Native);
    {
        // The inner block ends this program before the next one starts on the same root, so the
        // value read below has passed through the file.
        HeadlessPlatform program(options);
        TTransferIniFile store(program.platform().registry, "Software\\Tarvolino");
        EXPECT_TRUE(store.WriteString("General", "DefaultProfile", "Büro"));
    }
    HeadlessPlatform again(options);
    EXPECT_TRUE(again.registry.LoadProblems().empty());
    EXPECT_EQ(
        TTransferIniFile(again.platform().registry, "Software\\Tarvolino").ReadString("General", "DefaultProfile", ""),
        "Büro");
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "tarvolino" / "registry.reg"));
}

}  // namespace
}  // namespace tarvolino
