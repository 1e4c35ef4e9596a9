// setup.exe of the distribution folder as a user runs it: a full installation into the
// proposed directory with the X keyboard, an update over it, and the two-stage uninstall
// from the uninstall entry, which leaves nothing behind. Excel 97 is "installed" with
// another add-in in its "Open" value, which must survive. Screenshots of the setup window
// over its background: wine-artifacts/setup-install.png and setup-update.png.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "setup_driver.h"
#include "wine_support.h"

namespace tarvolino {
namespace {

using wine_test::Peer;
using namespace setup_driver;

const std::wstring kDist = L"..\\..\\dist\\Tarvolino\\";
const wchar_t kExcel8[] = L"Software\\Microsoft\\Office\\8.0\\Excel\\Microsoft Excel";
const wchar_t kUninstallKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarvolino";
const std::wstring kOtherAddIn = L"\"C:\\Office\\Makros\\Analyse32.XLL\"";

// With its trailing backslash.
std::wstring TempFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, path);
    return path;
}

// The file is among those the system deletes when it next starts.
bool DeletedAtRestart(const std::wstring& file)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"System\\CurrentControlSet\\Control\\Session Manager", 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return false;
    std::vector<wchar_t> names(32768);
    DWORD size = static_cast<DWORD>(names.size() * sizeof(wchar_t));
    const bool read = RegQueryValueExW(key, L"PendingFileRenameOperations", nullptr, nullptr,
                                       reinterpret_cast<BYTE*>(names.data()), &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    if (!read) return false;
    // Pairs of source and target, each "\??\" + path; an empty target deletes.
    for (const wchar_t* name = names.data(); *name != 0; name += wcslen(name) + 1)
        if (_wcsicmp(name, (L"\\??\\" + file).c_str()) == 0) return true;
    return false;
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
        EndSetups();
        RemoveEverything();
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Office\\8.0");
    }

    static void RemoveEverything()
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Tarvolino");
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, kUninstallKey);
        DeleteFileW(StatusFile().c_str());
        DeleteFileW((TempFolder() + L"uinst.exe").c_str());
        DeleteFileW((TempFolder() + L"i18n.dat").c_str());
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
        wine_test::PumpUntil([] { return false; }, 300);  // the window repaints where the result was
        EXPECT_TRUE(wine_test::SaveScreenshot(screenshot));
        PressKeys(form, L"Return");
        HWND done = WaitForMessageBox(60000);
        if (done == nullptr) wine_test::SaveScreenshot(L"setup-failed.png");
        EXPECT_NE(done, nullptr) << "setup showed no result";
        // Measured: Wine's virtual desktop raises a clicked window over the windows it owns,
        // so the click on the background there hides the dialog and its result; the close
        // requests are tried on the bare display only.
        const bool close = expectPreviousVersion && !wine_test::RunsInVirtualDesktop();
        if (done != nullptr) texts.push_back(AnswerAndCloseDuringTheGroup(done, form, close));
        EXPECT_EQ(setup.Wait(20000), 0) << "setup did not end";
        CloseGroupWindows(5000);
        if (!expectPreviousVersion) ShowTheGroup();
        return texts;
    }

    // The group as the shell shows it, in a window of its own: wine-artifacts/setup-group.png.
    static void ShowTheGroup()
    {
        std::wstring line = L"explorer.exe \"" + ShellFolder(CSIDL_PROGRAMS) + L"\\Tarvolino\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
            return;
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        HWND shown = wine_test::WaitForWindow(nullptr, L"Tarvolino", 10000);
        wine_test::PumpUntil([] { return false; }, 1000);
        EXPECT_TRUE(wine_test::SaveScreenshot(L"setup-group.png", shown));
        CloseGroupWindows(5000);
    }

    // The result's OK starts the group, which the Program Manager builds for a while; the
    // progress line says so (wine-artifacts/setup-group-phase.png). With `close`, Alt+F4 on
    // the background, which once ended setup with exit code 1 and half a group, is ignored:
    // pressed while the result is shown (the installation still runs) and again right
    // after the OK. Clicking the background raises it over the dialog, so the picture is
    // taken only without. Returns the result's text.
    static std::wstring AnswerAndCloseDuringTheGroup(HWND box, HWND form, bool close)
    {
        const std::wstring text = Text(GetDlgItem(box, kMessageTextId));
        HWND background = nullptr;
        for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, nullptr, L"Tarvolino Setup")) != nullptr;) {
            RECT r{};
            GetWindowRect(w, &r);
            if (w != form && r.right - r.left >= GetSystemMetrics(SM_CXSCREEN)) background = w;
        }
        EXPECT_NE(background, nullptr) << "no background window";
        if (background == nullptr) return text;
        RECT r{};
        GetWindowRect(background, &r);
        const std::wstring on_background = wine_test::MoveTo(background, r.right - r.left - 12, r.bottom - r.top - 12);
        std::wstring keys = wine_test::MoveTo(box, 4, 4) + L"click 1 sleep 0.5 key Return";
        if (close) {
            // Wine takes a moment to make the clicked background the active window.
            wine_test::XDoTool(on_background + L"click 1 sleep 1 key alt+F4");
            const bool hidden =
                wine_test::PumpUntil([&] { return !IsWindowVisible(background) || !IsWindowVisible(form); }, 3000);
            EXPECT_FALSE(hidden) << "a close request while setup installs was taken";
            // The group takes about a second here, so these keys may come after it.
            keys += L" sleep 0.1 " + on_background + L"click 1 sleep 0.3 key alt+F4";
        }
        wine_test::XDoTool(keys);
        HWND line = nullptr;
        wine_test::PumpUntil(
            [&] { return (line = wine_test::ChildWithText(form, L"Erstelle die Programmgruppe ...")) != nullptr; },
            10000);
        EXPECT_NE(line, nullptr) << "no progress line while the group is built";
        if (line == nullptr) {
            wine_test::SaveScreenshot(L"setup-no-group-line.png");
            return text;
        }
        if (!close) {
            wine_test::PumpUntil([] { return false; }, 200);  // the dialog repaints where the result was
            EXPECT_TRUE(wine_test::SaveScreenshot(L"setup-group-phase.png"));
        }
        // Both windows stay while the group is built; the line is read as it stands, shown
        // or not, and empties when the group is done.
        const DWORD start = GetTickCount();
        bool hidden_while_building = false;
        wine_test::PumpUntil(
            [&] {
                const bool building = IsWindow(line) && Text(line) == L"Erstelle die Programmgruppe ...";
                const bool hidden = !IsWindowVisible(background) || !IsWindowVisible(form);
                hidden_while_building = hidden_while_building || (hidden && building);
                return hidden || !building;
            },
            15000);
        std::printf("group phase: %s, %lu ms after the line appeared\n",
                    hidden_while_building ? "a window hidden" : "both windows kept",
                    static_cast<unsigned long>(GetTickCount() - start));
        EXPECT_FALSE(hidden_while_building) << "a close request during the group phase was taken";
        return text;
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
        // All three items, whichever way they came: Wine's Program Manager drops the
        // uninstall item ("...\\SETUP.EXE" /u).
        const std::wstring group = ShellFolder(CSIDL_PROGRAMS) + L"\\Tarvolino";
        for (const wchar_t* item : {L"Tarvolino", L"Tarvolino Hilfe", L"Tarvolino deinstallieren"})
            EXPECT_TRUE(Exists(group + L"\\" + item + L".lnk")) << Narrow(item);
        // The status file holds what setup writes and nothing else: the probe whether the
        // Windows directory takes it once left "Runs=".
        wchar_t keys[1024] = {};
        const DWORD length = GetPrivateProfileStringW(L"General", nullptr, L"", keys, 1024, StatusFile().c_str());
        std::vector<std::wstring> names;
        for (const wchar_t* key = keys; key < keys + length && *key != 0; key += wcslen(key) + 1) names.push_back(key);
        EXPECT_EQ(names, (std::vector<std::wstring>{L"LongPath", L"ShortPath"}));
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
    // The second stage's copy (3.7 MB) and its translation file stayed in the temporary
    // folder; now they go, the running copy at the latest when the system next starts.
    for (const std::wstring& file : {TempFolder() + L"uinst.exe", TempFolder() + L"i18n.dat"}) {
        const bool gone = wine_test::PumpUntil([&] { return !Exists(file); }, 5000);
        EXPECT_TRUE(gone || DeletedAtRestart(file)) << Narrow(file);
    }
}

}  // namespace
}  // namespace tarvolino
