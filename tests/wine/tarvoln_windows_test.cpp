// Tarvoln.exe's windows as a person uses them with the X mouse and keyboard: the
// clipboard's write-back, the windows opened from the tray menu and the about box.
// Screenshots for a person to look at in wine-artifacts/tarvoln_windows_*.png.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/win32_clipboard.h"
#include "platform/win32/win32_private_profile.h"
#include "platform/win32/win32_shell_services.h"
#include "server/status_file.h"
#include "tray_driver.h"
#include "wine_support.h"

namespace tarvolino {
namespace {

using wine_test::Peer;

constexpr const char* kProfile = "Fenster";
constexpr const wchar_t* kConfirmation = L"Tarvolino Umrechnung";

void StoreSetting(const std::string& section, const char* key, const char* value)
{
    const std::string path = "Software\\Tarvolino\\" + section;
    RegSetKeyValueA(HKEY_CURRENT_USER, path.c_str(), key, REG_SZ, value, static_cast<DWORD>(strlen(value) + 1));
}

std::string Status(const char* key)
{
    static Win32PrivateProfile profiles;
    static Win32SystemDirectories directories;
    return profiles.ReadString("General", key, "<missing>", 512, FindStatusFile(profiles, directories));
}

// A visible top-level window of the process whose title begins with the text given.
HWND VisibleWindow(const wchar_t* title, DWORD process_id)
{
    struct Search {
        std::wstring_view title;
        DWORD process_id;
        HWND found;
    } search{title, process_id, nullptr};
    EnumWindows(
        [](HWND hwnd, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            wchar_t text[256] = {};
            GetWindowTextW(hwnd, text, 256);
            DWORD pid = 0;
            GetWindowThreadProcessId(hwnd, &pid);
            if (pid == s->process_id && std::wstring_view(text).starts_with(s->title) && IsWindowVisible(hwnd)) {
                s->found = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string DescribeChildren(HWND parent)
{
    std::string all;
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) -> BOOL {
            wchar_t text[128] = {};
            GetWindowTextW(child, text, 128);
            auto& out = *reinterpret_cast<std::string*>(data);
            for (const wchar_t* c = text; *c; ++c) out += static_cast<char>(*c < 128 ? *c : '?');
            out += IsWindowVisible(child) ? "|" : "(hidden)|";
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    return all;
}

// Another program's copy as a person makes it, in a Linux program: xclip owns the X
// clipboard with the UTF-8 text, and Wine passes it on to its programs.
bool CopyInLinux(const std::string& utf8)
{
    const std::string file = wine_test::WindowsBuildPath("wine-run\\copied.txt");
    HANDLE out = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    WriteFile(out, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
    CloseHandle(out);
    return written == utf8.size() &&
           wine_test::StartLinuxProgram(L"/usr/bin/xclip -selection clipboard -i " + wine_test::WideBuildDir() +
                                        L"/wine-run/copied.txt");
}

class TarvolnWindowsTest : public ::testing::Test {
protected:
    // The settings stored for the test's own profile before the program starts.
    static bool StoreProfile(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        const std::string section = std::string("Profile ") + kProfile;
        RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\Tarvolino\\" + section).c_str());
        StoreSetting("General", "DefaultProfile", kProfile);
        StoreSetting("General", "EntriesValid", "1");
        for (const auto& [key, value] : values) StoreSetting(section, key, value);
        return true;
    }

    void Start()
    {
        program_ = std::make_unique<Peer>(L"..\\..\\Tarvoln.exe", L"");
        ASSERT_TRUE(program_->started());
        server_ = wine_test::WaitForWindow(L"TDDEForm", L"Tarvolino DDE Form", 20000, program_->process_id());
        ASSERT_NE(server_, nullptr) << "Tarvoln showed no server window";
        ASSERT_TRUE(wine_test::PumpUntil([] { return Status("DDEStatus") == "OK"; }, 20000))
            << "DDEStatus is " << Status("DDEStatus");
    }
    void TearDown() override
    {
        if (program_) {
            if (HWND application = FindWindowW(L"TApplication", L"Tarvolino")) PostMessageW(application, WM_CLOSE, 0, 0);
            program_->Wait(10000);
        }
        RegDeleteTreeA(HKEY_CURRENT_USER, (std::string("Software\\Tarvolino\\Profile ") + kProfile).c_str());
        RegDeleteKeyValueA(HKEY_CURRENT_USER, "Software\\Tarvolino\\General", "DefaultProfile");
    }
    DWORD Pid() const { return program_->process_id(); }

    // The server has handled the messages sent to it before: a message sent now waits
    // behind them.
    bool ServerSettled()
    {
        DWORD_PTR ignored = 0;
        return SendMessageTimeoutW(server_, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored) != 0;
    }

    std::unique_ptr<Peer> program_;
    HWND server_ = nullptr;
};

// With "contains", convert and confirm: another program's sentence with an amount asks
// once; the answer Ja writes the euro amount, and that write asks nothing more.
TEST_F(TarvolnWindowsTest, ClipboardWriteBackStartsNoSecondSearch)
{
    StoreProfile({{"ClipboardSearch", "1"},
                  {"ClipboardAsAWhole", "0"},
                  {"ClipboardReplace", "1"},
                  {"ClipboardConfirmChanges", "1"},
                  {"ClipboardDisplayInCalculator", "0"}});
    Start();
    Win32Clipboard clipboard;
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(CopyInLinux("Der Preis betr\xC3\xA4gt 250,00 DM"));
        // The dialog asks once its Ja button shows.
        HWND dialog = nullptr, ja = nullptr;
        ASSERT_TRUE(wine_test::PumpUntil(
            [&] {
                dialog = VisibleWindow(kConfirmation, Pid());
                ja = dialog ? wine_test::ChildWithText(dialog, L"Ja") : nullptr;
                return ja != nullptr;
            },
            10000))
            << "no confirmation dialog asks: " << (dialog ? DescribeChildren(dialog) : "none");
        if (round == 1) {
            wine_test::PumpUntil([] { return false; }, 300);
            EXPECT_TRUE(wine_test::SaveScreenshot(L"tarvoln_windows_clipboard_confirm.png", dialog));
        }
        ASSERT_TRUE(wine_test::XDoTool(wine_test::MoveToCentre(ja) + L"click 1"));
        ASSERT_TRUE(wine_test::PumpUntil([&] { return clipboard.GetText().value_or("").starts_with("\x80 127"); }, 10000))
            << "the clipboard holds \"" << clipboard.GetText().value_or("<no text>") << "\"";
        ASSERT_TRUE(ServerSettled());
        wine_test::PumpUntil([] { return false; }, 100);
        ASSERT_TRUE(ServerSettled());
        if (VisibleWindow(kConfirmation, Pid()) != nullptr) {
            wine_test::SaveScreenshot(L"tarvoln_windows_clipboard_asked_again.png");
            FAIL() << "the write-back asked again";
        }
        wine_test::PumpUntil([&] { return VisibleWindow(kConfirmation, Pid()) == nullptr; }, 5000);
    }
}

}  // namespace
}  // namespace tarvolino
