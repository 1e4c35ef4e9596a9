// setup's dialog under Wine, driven by the X keyboard: it shows over its background,
// refuses an empty directory with its message, and Esc ends it without installing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wine_support.h"

namespace tarvolino::wine_test {
namespace {

struct Found {
    DWORD process;
    std::vector<HWND> windows;
};

BOOL CALLBACK Collect(HWND window, LPARAM data)
{
    auto* found = reinterpret_cast<Found*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == found->process && IsWindowVisible(window)) found->windows.push_back(window);
    return TRUE;
}

std::vector<HWND> VisibleWindows(DWORD process)
{
    Found found{process, {}};
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&found));
    return found.windows;
}

// The visible window of the process with that title whose width is below the screen's
// (the dialog, not its background), with a child of the class given if any, waiting up to
// the time given.
HWND WaitForDialog(DWORD process, const std::wstring& title, bool small, DWORD timeout_ms,
                   const wchar_t* child_class = nullptr)
{
    HWND result = nullptr;
    PumpUntil(
        [&] {
            for (HWND w : VisibleWindows(process)) {
                RECT r;
                GetWindowRect(w, &r);
                const bool is_small = r.right - r.left < GetSystemMetrics(SM_CXSCREEN);
                const bool has_child = child_class == nullptr || FindWindowExW(w, nullptr, child_class, nullptr);
                if (ControlText(w) == title && is_small == small && has_child) result = w;
            }
            return result != nullptr;
        },
        timeout_ms);
    return result;
}

class SetupDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dist_ = ProgramDir() + L"setup-dist";
        CreateDirectoryW(dist_.c_str(), nullptr);
        ASSERT_TRUE(CopyFileW(WideWindowsBuildPath(L"setup.exe").c_str(), (dist_ + L"\\SETUP.EXE").c_str(), FALSE));
        ASSERT_TRUE(CopyFileW(WideWindowsBuildPath(L"i18n.dat").c_str(), (dist_ + L"\\I18N.DAT").c_str(), FALSE));
        const std::wstring program = dist_ + L"\\SETUP.EXE";
        std::wstring command = L"\"" + program + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        ASSERT_TRUE(CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, dist_.c_str(),
                                   &startup, &process_));
    }
    void TearDown() override
    {
        if (process_.hProcess == nullptr) return;
        if (WaitForSingleObject(process_.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(process_.hProcess, 1);
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
    }

    std::wstring dist_;
    PROCESS_INFORMATION process_{};
};

TEST_F(SetupDialogTest, AnEmptyDirectoryIsRefusedAndEscEndsWithoutInstalling)
{
    // The dialog is the window with the directory field.
    HWND dialog = WaitForDialog(process_.dwProcessId, L"Tarvolino Setup", true, 15000, L"Edit");
    ASSERT_NE(dialog, nullptr) << "the setup window did not appear";
    ASSERT_NE(WaitForDialog(process_.dwProcessId, L"Tarvolino Setup", false, 5000), nullptr)
        << "the background did not cover the screen";
    HWND edit = FindWindowExW(dialog, nullptr, L"Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    const std::wstring proposed = ControlText(edit);
    EXPECT_EQ(proposed, L"C:\\Program Files\\Tarvolino");
    EXPECT_TRUE(SaveScreenshot(L"setup-dialog.png"));

    // Empty the directory with the keyboard and press Enter: the default button answers.
    ASSERT_TRUE(XDoTool(MoveToCentre(edit) + L"click 1 sleep 0.3 key End shift+Home BackSpace sleep 0.3 key Return"));
    HWND box = WaitForDialog(process_.dwProcessId, L"Tarvolino", true, 10000);
    ASSERT_NE(box, nullptr) << "no message about the missing directory";
    wchar_t text[512] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 512);
    EXPECT_EQ(std::wstring(text), L"Bitte geben Sie ein Installationsverzeichnis an.");
    EXPECT_TRUE(SaveScreenshot(L"setup-no-directory.png"));
    ASSERT_TRUE(XDoTool(L"key Return"));
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(box); }, 5000)) << "the message stayed";

    // Esc closes the dialog and the program ends; nothing was installed.
    ASSERT_TRUE(XDoTool(MoveToCentre(dialog) + L"click 1 sleep 0.3 key Escape"));
    ASSERT_EQ(WaitForSingleObject(process_.hProcess, 10000), WAIT_OBJECT_0) << "setup did not end";
    EXPECT_EQ(GetFileAttributesW(proposed.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace tarvolino::wine_test
