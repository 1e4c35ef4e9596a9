// setup.exe of the distribution folder as a user runs it: a full installation into the
// proposed directory with the X keyboard, an update over it, and the two-stage uninstall
// from the uninstall entry, which leaves nothing behind. Excel 97 is "installed" with
// another add-in in its "Open" value, which must survive. Screenshots of the setup window
// over its background: wine-artifacts/setup-install.png and setup-update.png.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <memory>
#include <string>
#include <vector>

#include "wine_support.h"

namespace tarvolino {
namespace {

using wine_test::Peer;

const std::wstring kDist = L"..\\..\\dist\\Tarvolino\\";
const wchar_t kExcel8[] = L"Software\\Microsoft\\Office\\8.0\\Excel\\Microsoft Excel";
const wchar_t kUninstallKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarvolino";
const std::wstring kOtherAddIn = L"\"C:\\Office\\Makros\\Analyse32.XLL\"";
const int kMessageTextId = 0xFFFF;  // the static text of a message box

std::wstring ShellFolder(int csidl)
{
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

std::wstring WindowsDirectory()
{
    wchar_t path[MAX_PATH] = {};
    GetWindowsDirectoryW(path, MAX_PATH);
    return path;
}

std::wstring StatusFile()
{
    return WindowsDirectory() + L"\\TARVOLN.INI";
}

std::wstring InstallDirectory()
{
    return ShellFolder(CSIDL_PROGRAM_FILES) + L"\\Tarvolino";
}

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::optional<std::wstring> RegistryValue(HKEY root, const wchar_t* key, const wchar_t* name)
{
    wchar_t value[1024] = {};
    DWORD size = sizeof value;
    if (RegGetValueW(root, key, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) return std::nullopt;
    return std::wstring(value);
}

bool KeyExists(HKEY root, const wchar_t* key)
{
    HKEY handle = nullptr;
    if (RegOpenKeyExW(root, key, 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
    RegCloseKey(handle);
    return true;
}

std::wstring Status(const wchar_t* key)
{
    wchar_t value[MAX_PATH] = {};
    GetPrivateProfileStringW(L"General", key, L"<missing>", value, MAX_PATH, StatusFile().c_str());
    return value;
}

std::wstring Text(HWND window)
{
    wchar_t buffer[1024] = {};
    GetWindowTextW(window, buffer, 1024);
    return buffer;
}

std::string Narrow(const std::wstring& text)
{
    std::string narrow;
    for (wchar_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
    return narrow;
}

std::vector<std::wstring> FolderEntries(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        std::wstring name = data.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

// The setup window: of the two windows titled "Tarvolino Setup", the one that is not the
// background behind it.
HWND WaitForSetupWindow(DWORD process_id, DWORD timeout_ms)
{
    HWND found = nullptr;
    wine_test::PumpUntil(
        [&] {
            for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, nullptr, L"Tarvolino Setup")) != nullptr;) {
                DWORD owner = 0;
                GetWindowThreadProcessId(w, &owner);
                RECT r{};
                GetWindowRect(w, &r);
                // The dialog is the window with the directory field.
                if (owner == process_id && IsWindowVisible(w) && !IsIconic(w) && r.right - r.left > 100 &&
                    r.right - r.left < GetSystemMetrics(SM_CXSCREEN) && FindWindowExW(w, nullptr, L"Edit", nullptr))
                    found = w;
            }
            return found != nullptr;
        },
        timeout_ms);
    return found;
}

// Wine's Program Manager shows each group it makes in an explorer window, which stays;
// it appears a little after setup has ended.
void CloseGroupWindows(DWORD wait_ms)
{
    const auto close = [] {
        bool closed = false;
        for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, nullptr, L"Tarvolino")) != nullptr;) {
            wchar_t name[64] = {};
            GetClassNameW(w, name, 64);
            if (std::wstring(name) == L"#32770" || std::wstring(name) == L"TApplication") continue;
            PostMessageW(w, WM_CLOSE, 0, 0);
            closed = true;
        }
        return closed;
    };
    wine_test::PumpUntil(close, wait_ms);
}

// A message box of setup ("Tarvolino" in its title bar), of any process.
HWND WaitForMessageBox(DWORD timeout_ms)
{
    HWND found = nullptr;
    wine_test::PumpUntil(
        [&] {
            for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, nullptr, L"Tarvolino")) != nullptr;) {
                wchar_t name[64] = {};
                GetClassNameW(w, name, 64);
                if (std::wstring(name) == L"#32770" && IsWindowVisible(w)) found = w;
            }
            return found != nullptr;
        },
        timeout_ms);
    return found;
}

// Keys on the X keyboard for a window. They go to the Wine window that has the X input
// focus; without a window manager a click of the X mouse into the window gives it that
// focus. One xdotool call, so that the click comes first.
void PressKeys(HWND window, const std::wstring& keys)
{
    // Into the client area: without a window manager the frame is not drawn by X.
    wine_test::XDoTool(wine_test::MoveTo(window, 4, 4) + L"click 1 sleep 0.5 key " + keys);
}

// Answers a message box as a user does, with a key; returns the box's text.
std::wstring AnswerMessageBox(HWND box, const wchar_t* keys)
{
    std::wstring text = Text(GetDlgItem(box, kMessageTextId));
    PressKeys(box, keys);
    wine_test::PumpUntil([&] { return !IsWindow(box); }, 10000);
    return text;
}

void KillProcessOf(HWND window)
{
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id)) {
        TerminateProcess(process, 99);
        WaitForSingleObject(process, 3000);
        CloseHandle(process);
    }
}

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RemoveEverything();
        HKEY excel = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kExcel8, 0, nullptr, 0, KEY_WRITE, nullptr, &excel, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(excel, L"Open", 0, REG_SZ, reinterpret_cast<const BYTE*>(kOtherAddIn.c_str()),
                       static_cast<DWORD>((kOtherAddIn.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(excel);
    }

    void TearDown() override
    {
        // Nothing of a failed run may wait for a person.
        for (int i = 0; i < 5; ++i) {
            HWND box = FindWindowW(L"#32770", L"Tarvolino");
            HWND form = FindWindowW(nullptr, L"Tarvolino Setup");
            if (box == nullptr && form == nullptr) break;
            KillProcessOf(box != nullptr ? box : form);
        }
        CloseGroupWindows(0);
        RemoveEverything();
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Office\\8.0");
    }

    static void RemoveEverything()
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Tarvolino");
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, kUninstallKey);
        DeleteFileW(StatusFile().c_str());
        for (const std::wstring& folder : {InstallDirectory() + L"\\Tarvoln.help", InstallDirectory(),
                                           ShellFolder(CSIDL_PROGRAMS) + L"\\Tarvolino"}) {
            for (const std::wstring& name : FolderEntries(folder)) DeleteFileW((folder + L"\\" + name).c_str());
            RemoveDirectoryW(folder.c_str());
        }
        DeleteFileW((ShellFolder(CSIDL_STARTUP) + L"\\Tarvolino.lnk").c_str());
        DeleteFileW((ShellFolder(CSIDL_DESKTOPDIRECTORY) + L"\\Tarvolino.lnk").c_str());
    }

    // Runs setup from the distribution folder and presses its "&Ok" on the X keyboard,
    // answering the message boxes before and after with Return; the boxes' texts in order.
    std::vector<std::wstring> InstallWithKeyboard(const wchar_t* screenshot, bool expectPreviousVersion)
    {
        std::vector<std::wstring> texts;
        Peer setup(kDist + L"SETUP.EXE", L"");
        EXPECT_TRUE(setup.started()) << "no SETUP.EXE in the distribution folder";
        if (!setup.started()) return texts;
        if (expectPreviousVersion) {
            HWND box = WaitForMessageBox(20000);
            EXPECT_NE(box, nullptr) << "no message about the previous installation";
            if (box == nullptr) return texts;
            texts.push_back(AnswerMessageBox(box, L"Return"));
        }
        HWND form = WaitForSetupWindow(setup.process_id(), 20000);
        EXPECT_NE(form, nullptr) << "setup showed no window";
        if (form == nullptr) return texts;
        wine_test::PumpUntil([] { return false; }, 800);  // the window paints over its background
        EXPECT_TRUE(wine_test::SaveScreenshot(screenshot));
        PressKeys(form, L"Return");
        HWND done = WaitForMessageBox(60000);
        if (done == nullptr) wine_test::SaveScreenshot(L"setup-failed.png");
        EXPECT_NE(done, nullptr) << "setup showed no result";
        if (done != nullptr) texts.push_back(AnswerMessageBox(done, L"Return"));
        EXPECT_EQ(setup.Wait(20000), 0) << "setup did not end";
        CloseGroupWindows(5000);
        return texts;
    }

    void ExpectInstalled()
    {
        const std::wstring dir = InstallDirectory();
        for (const wchar_t* file :
             {L"Tarvoln.EXE", L"SETUP.EXE", L"I18N.DAT", L"Tarvolino-Word.bas", L"Tarvolino-Excel.bas",
              L"Tarvoln.help\\index.html", L"Tarvoln.help\\1010.html", L"Tarvoln.help\\tarvoln.css"}) {
            EXPECT_TRUE(Exists(dir + L"\\" + file)) << Narrow(file);
        }
        EXPECT_EQ(RegistryValue(HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayName"), L"Tarvolino");
        EXPECT_EQ(RegistryValue(HKEY_LOCAL_MACHINE, kUninstallKey, L"UninstallString"),
                  L"\"" + dir + L"\\SETUP.EXE\" /u");
        EXPECT_EQ(Status(L"LongPath"), dir);
        wchar_t short_path[MAX_PATH] = {};
        GetShortPathNameW(dir.c_str(), short_path, MAX_PATH);
        EXPECT_EQ(Status(L"ShortPath"), short_path);
        EXPECT_TRUE(Exists(ShellFolder(CSIDL_STARTUP) + L"\\Tarvolino.lnk"));
        EXPECT_FALSE(Exists(ShellFolder(CSIDL_DESKTOPDIRECTORY) + L"\\Tarvolino.lnk"));
        EXPECT_FALSE(FolderEntries(ShellFolder(CSIDL_PROGRAMS) + L"\\Tarvolino").empty()) << "no program group";
        // No add-in of ours is in the distribution, so Excel 97 was offered nothing.
        EXPECT_EQ(RegistryValue(HKEY_CURRENT_USER, kExcel8, L"Open"), kOtherAddIn);
    }
};

TEST_F(InstallTest, InstallUpdateAndUninstallLeaveNothingBehind)
{
    // 1. A new installation into the proposed directory.
    std::vector<std::wstring> texts = InstallWithKeyboard(L"setup-install.png", false);
    ASSERT_EQ(texts.size(), 1u);
    ExpectInstalled();

    // 2. An update: the previous installation is found and every file is overwritten
    // without a question.
    const std::wstring dat = InstallDirectory() + L"\\I18N.DAT";
    HANDLE spoiled = CreateFileW(dat.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(spoiled, INVALID_HANDLE_VALUE);
    CloseHandle(spoiled);
    texts = InstallWithKeyboard(L"setup-update.png", true);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find(InstallDirectory()), std::wstring::npos) << Narrow(texts[0]);
    ExpectInstalled();
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExW(dat.c_str(), GetFileExInfoStandard, &data));
    EXPECT_GT(data.nFileSizeLow, 0u) << "the update did not overwrite I18N.DAT";

    // 3. The uninstall as the system starts it: the entry's command line.
    std::optional<std::wstring> command = RegistryValue(HKEY_LOCAL_MACHINE, kUninstallKey, L"UninstallString");
    ASSERT_TRUE(command);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring line = *command;
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
    CloseHandle(process.hThread);
    // The first stage ends at once, having started its copy in the temporary directory.
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 20000), WAIT_OBJECT_0);
    CloseHandle(process.hProcess);
    HWND question = WaitForMessageBox(20000);
    ASSERT_NE(question, nullptr) << "the second stage asked nothing";
    EXPECT_TRUE(wine_test::SaveScreenshot(L"setup-uninstall.png"));
    AnswerMessageBox(question, L"y");  // the question's default is No
    HWND finished = WaitForMessageBox(30000);
    ASSERT_NE(finished, nullptr) << "the uninstall did not say it was done";
    AnswerMessageBox(finished, L"Return");
    wine_test::PumpUntil([] { return FindWindowW(L"#32770", L"Tarvolino") == nullptr; }, 5000);

    EXPECT_FALSE(Exists(InstallDirectory())) << "left: " << FolderEntries(InstallDirectory()).size() << " entries";
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, L"Software\\Tarvolino"));
    EXPECT_FALSE(Exists(StatusFile()));
    EXPECT_FALSE(Exists(ShellFolder(CSIDL_STARTUP) + L"\\Tarvolino.lnk"));
    EXPECT_FALSE(Exists(ShellFolder(CSIDL_DESKTOPDIRECTORY) + L"\\Tarvolino.lnk"));
    EXPECT_FALSE(Exists(ShellFolder(CSIDL_PROGRAMS) + L"\\Tarvolino"));
    // The other add-in stays, in lower case as the removal of ours leaves it.
    EXPECT_EQ(RegistryValue(HKEY_CURRENT_USER, kExcel8, L"Open"), L"\"c:\\office\\makros\\analyse32.xll\"");
}

}  // namespace
}  // namespace tarvolino
