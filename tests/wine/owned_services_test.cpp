// System services owned by a form of the toolkit: the tray icon, hotkeys and messages
// from other programs reach the services through the form's own window; the clipboard
// is written with an owner window and read by a program on the X side.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_peers.h"
#include "platform/win32/win32_platform.h"
#include "ui/application.h"
#include "ui/form.h"
#include "wine_support.h"

namespace tarvolino {
namespace {

using wine_test::PumpUntil;

// Starts a Linux command line through Wine (whose process handle does not tell when it
// ends) and waits until `file` exists; its bytes.
std::string RunUnixForFile(const std::wstring& command, const std::string& file, DWORD timeout_ms)
{
    std::wstring line = L"/bin/sh -c \"" + command + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        return "<cannot start /bin/sh>";
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::string wine_path = "Z:" + file;
    if (!PumpUntil([&] { return GetFileAttributesA(wine_path.c_str()) != INVALID_FILE_ATTRIBUTES; }, timeout_ms)) {
        return "<no output>";
    }
    std::ifstream in(wine_path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class OwnedServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form_.SetCaption("Tarvolino DDE Form");
        owner_ = form_.Handle();
    }

    Win32Platform win32_;
    Platform& p_ = win32_.platform();
    Win32PeerFactory peers_;
    TApplication app_{win32_.loop(), &peers_};
    TForm form_{"DDEForm"};
    WindowHandle owner_ = WindowHandle::None;
};

TEST_F(OwnedServicesTest, AHiddenFormHasAWindowThatOtherProgramsFind)
{
    ASSERT_NE(owner_, WindowHandle::None);
    EXPECT_TRUE(IsWindow(ToHwnd(owner_)));
    EXPECT_FALSE(IsWindowVisible(ToHwnd(owner_)));
    EXPECT_EQ(p_.windows.Find(std::nullopt, "tarvolino dde form"), owner_);

    // The status-file messages, sent as another program sends them.
    std::vector<unsigned> taken;
    for (unsigned message : {1034u, 1035u}) {
        p_.windows.SetMessageHandler(owner_, message, [&taken](const WindowMessage& m) {
            taken.push_back(m.id);
            return static_cast<std::intptr_t>(m.wparam + 1);
        });
    }
    EXPECT_EQ(SendMessageW(FindWindowW(nullptr, L"Tarvolino DDE Form"), 1034, 41, 0), 42);
    PostMessageW(ToHwnd(owner_), 1035, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return taken.size() == 2; }, 2000));
    EXPECT_EQ(taken, (std::vector<unsigned>{1034, 1035}));
}

TEST_F(OwnedServicesTest, TrayIconOfAFormReportsItsMouseMessages)
{
    std::vector<unsigned> mouse;
    ASSERT_TRUE(p_.trayIcons.Add({owner_, 1, 1025, 1, "Tarvolino \x80", [&](unsigned m) { mouse.push_back(m); }}));
    // What the shell sends when the icon is clicked.
    PostMessageW(ToHwnd(owner_), 1025, 1, WM_RBUTTONUP);
    PostMessageW(ToHwnd(owner_), 1025, 1, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(PumpUntil([&] { return mouse.size() == 2; }, 2000)) << mouse.size();
    EXPECT_EQ(mouse, (std::vector<unsigned>{WmRButtonUp, WmLButtonDblClk}));
    EXPECT_TRUE(p_.trayIcons.Delete(owner_, 1));
}

TEST_F(OwnedServicesTest, HotkeyOfAFormIsPressedThroughTheKeyboard)
{
    int presses = 0;
    ASSERT_TRUE(p_.hotkeys.Register(owner_, 1, HotkeyFromKeyCode(0x6000 | VK_F8), [&] { ++presses; }));
    wine_test::Peer keyboard(L"input_peer.exe", L"11 10 77");  // Ctrl, Shift, F8
    EXPECT_EQ(keyboard.Wait(10000), 0);
    EXPECT_TRUE(PumpUntil([&] { return presses == 1; }, 5000)) << presses;
    EXPECT_TRUE(p_.hotkeys.Unregister(owner_, 1));
}

TEST_F(OwnedServicesTest, ClipboardTextIsOursAndReadOnTheXSide)
{
    const std::string out = wine_test::BuildDir() + "/wine-run/clipboard.txt";
    DeleteFileA(("Z:" + out).c_str());
    ASSERT_TRUE(p_.clipboard.SetText("100 \x80 = 195,58 DM \xE4"));
    // Written with an owner window of this program, as the system requires.
    HWND owner = GetClipboardOwner();
    ASSERT_NE(owner, nullptr);
    DWORD process = 0;
    GetWindowThreadProcessId(owner, &process);
    EXPECT_EQ(process, GetCurrentProcessId());

    std::wstring file(out.begin(), out.end());
    std::string read = RunUnixForFile(
        L"xclip -o -selection clipboard > " + file + L".part && mv " + file + L".part " + file, out, 10000);
    EXPECT_EQ(read, "100 \xE2\x82\xAC = 195,58 DM \xC3\xA4");  // UTF-8 on the X side
}

// ---------------------------------------------------------------- installer services

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Some text and binary bytes to install.
std::string InstallerContent()
{
    std::string content;
    for (int i = 0; i < 600; ++i) content += "Tarvolino \x80 M\xE4rz " + std::to_string(i % 13) + "\r\n";
    for (int i = 0; i < 3000; ++i) content += static_cast<char>((i * 7919) % 251);
    return content;
}

// Writes LZTEST.TXT into a folder below the build folder (its relative Unix path) and
// packs it there with the Windows file compressor (mscompress on the Linux side) into
// LZTEST.TX_; the packed file's Windows path.
std::string PackedFile(const std::string& relative, const std::string& content)
{
    const std::string folder = wine_test::BuildDir() + "/" + relative;
    const std::string wine_folder = wine_test::WindowsBuildPath(relative);
    const std::string plain = wine_folder + "\\LZTEST.TXT";
    {
        std::ofstream(plain, std::ios::binary | std::ios::trunc) << content;
    }
    const std::string packed = wine_folder + "\\LZTEST.TX_";
    DeleteFileA(packed.c_str());
    std::wstring unix_folder(folder.begin(), folder.end());
    RunUnixForFile(L"cd '" + unix_folder + L"' && mscompress LZTEST.TXT && mv LZTEST.TXT_ LZTEST.TX_",
                   folder + "/LZTEST.TX_", 10000);
    DeleteFileA(plain.c_str());
    return packed;
}

// A file packed by the Windows file compressor comes out of the expansion routines byte
// for byte.
TEST(InstallerServices, ExpandingCopyOfACompressedFile)
{
    Win32FileSystem files;
    const std::string wine_folder = wine_test::WindowsBuildPath("wine-run/lz");
    ASSERT_TRUE(files.CreateDirectories(wine_folder + "\\Ziel\\Tief"));
    const std::string content = InstallerContent();
    const std::string packed = PackedFile("wine-run/lz", content);
    ASSERT_NE(ReadWhole(packed).substr(0, 4), "") << "mscompress made nothing";
    ASSERT_EQ(ReadWhole(packed).substr(0, 4), "SZDD");

    ExpandingOpen opened = files.OpenExpanding(packed);
    ASSERT_NE(opened.source, nullptr) << opened.dosError;
    const std::string target = wine_folder + "\\Ziel\\Tief\\LZTEST.TXT";
    ASSERT_TRUE(opened.source->CopyTo(target));
    opened.source.reset();
    EXPECT_EQ(ReadWhole(target), content);

    // A failed open names its DOS error, as the installer's message shows it.
    EXPECT_EQ(files.OpenExpanding(wine_folder + "\\Fehlt.EXE").dosError, DosFileNotFound);
    // A missing folder: Windows says "path not found", Wine "file not found".
    const int missing_folder = files.OpenExpanding(wine_folder + "\\Fehlt\\Tarvoln.EXE").dosError;
    EXPECT_TRUE(missing_folder == DosPathNotFound || missing_folder == DosFileNotFound) << missing_folder;

    EXPECT_TRUE(files.FileExists(target));
    EXPECT_FALSE(files.FileExists(wine_folder + "\\Ziel"));
    EXPECT_TRUE(files.ClearAttributes(target));
    EXPECT_FALSE(files.RemoveEmptyDirectory(wine_folder + "\\Ziel\\Tief"));
    EXPECT_TRUE(files.Delete(target));
    EXPECT_TRUE(files.RemoveEmptyDirectory(wine_folder + "\\Ziel\\Tief"));
    EXPECT_FALSE(files.DirectoryExists(wine_folder + "\\Ziel\\Tief"));
}

// The LZ open routine took paths of at most 128 characters: a distribution unpacked
// below a long folder failed at its first copy with "Fehler Nr. 13". Plain and packed
// sources of about 200 characters now copy into a destination as long.
TEST(InstallerServices, LongSourceAndDestinationPaths)
{
    Win32FileSystem files;
    const std::string name(50, 'l');
    const std::string relative = "wine-run/lang/Verteilung-" + name + "/Tarvolino-" + name;
    const std::string source = wine_test::WindowsBuildPath(relative);
    const std::string destination = wine_test::WindowsBuildPath("wine-run/lang/Ziel-" + name + "/Tarvolino-" + name);
    ASSERT_TRUE(files.CreateDirectories(source));
    ASSERT_TRUE(files.CreateDirectories(destination));
    const std::string content = InstallerContent();
    const std::string packed = PackedFile(relative, content);
    const std::string plain = source + "\\Tarvoln.EXE";
    {
        std::ofstream(plain, std::ios::binary | std::ios::trunc) << content;
    }
    ASSERT_GT(plain.size(), 150u);
    ASSERT_GT(destination.size() + 12, 150u);
    ASSERT_LT(destination.size() + 12, static_cast<std::size_t>(MAX_PATH));
    for (const std::string& from : {plain, packed}) {
        SCOPED_TRACE(from);
        ExpandingOpen opened = files.OpenExpanding(from);
        ASSERT_NE(opened.source, nullptr) << opened.dosError;
        const std::string target = destination + "\\Tarvoln.EXE";
        ASSERT_TRUE(opened.source->CopyTo(target));
        opened.source.reset();
        EXPECT_EQ(ReadWhole(target), content);
        EXPECT_TRUE(files.Delete(target));
    }
}

// A folder where the file is to go: the LZ routines wrote "Tarvoln.EX_" beside it and
// called that success. Now the copy fails and writes no other name.
TEST(InstallerServices, AFolderInTheDestinationsPlaceFailsTheCopy)
{
    Win32FileSystem files;
    const std::string folder = wine_test::WindowsBuildPath("wine-run/ordner");
    ASSERT_TRUE(files.CreateDirectories(folder + "\\Ziel\\Tarvoln.EXE"));
    const std::string source = folder + "\\Tarvoln.EXE";
    {
        std::ofstream(source, std::ios::binary | std::ios::trunc) << "MZ";
    }
    ExpandingOpen opened = files.OpenExpanding(source);
    ASSERT_NE(opened.source, nullptr) << opened.dosError;
    EXPECT_FALSE(opened.source->CopyTo(folder + "\\Ziel\\Tarvoln.EXE"));
    opened.source.reset();
    EXPECT_EQ(files.Files(folder + "\\Ziel"), std::vector<std::string>{});
    EXPECT_TRUE(files.DirectoryExists(folder + "\\Ziel\\Tarvoln.EXE"));
}

// One folder whatever the spelling; the installer refuses its own folder by this.
TEST(InstallerServices, SameDirectoryWhateverTheSpelling)
{
    Win32FileSystem files;
    const std::string folder = wine_test::WindowsBuildPath("wine-run/Gleicher Ordner");
    ASSERT_TRUE(files.CreateDirectories(folder + "\\Unter"));
    ASSERT_TRUE(files.CreateDirectories(folder + " 2"));
    const std::string short_form = files.ShortPath(folder);
    ASSERT_NE(short_form, folder) << "no short name to test with";
    std::string lower = folder;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string slashes = folder;
    std::replace(slashes.begin(), slashes.end(), '\\', '/');
    for (const std::string& spelling :
         {folder, folder + "\\", lower, short_form, folder + "\\.", folder + "\\Unter\\..", slashes}) {
        EXPECT_TRUE(files.SameDirectory(spelling, folder)) << spelling;
    }
    for (const std::string& other : {folder + " 2", folder + "\\Unter", folder + "\\Fehlt", std::string()}) {
        EXPECT_FALSE(files.SameDirectory(other, folder)) << other;
    }
}

TEST(InstallerServices, ShortPathsDrivesAndFolders)
{
    Win32FileSystem files;
    const std::string short_form = files.ShortPath("C:\\Program Files");
    EXPECT_NE(short_form.find('~'), std::string::npos) << short_form;
    EXPECT_EQ(files.ShortPath("C:\\Fehlt\\Nirgends"), "C:\\Fehlt\\Nirgends");
    std::vector<char> drives = files.Drives();
    EXPECT_NE(std::find(drives.begin(), drives.end(), 'C'), drives.end());
    std::vector<std::string> folders = files.Subdirectories("C:\\");
    bool windows = false;
    for (const std::string& name : folders) windows = windows || _stricmp(name.c_str(), "windows") == 0;
    EXPECT_TRUE(windows);
}

}  // namespace
}  // namespace tarvolino
