// Tarvoln.exe started for a test with a profile of its own, and its windows found as a
// person finds them: by title, among the visible windows of the program's process.
#pragma once

#include <windows.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "config/status_file.h"
#include "platform/win32/win32_private_profile.h"
#include "platform/win32/win32_shell_services.h"
#include "wine_support.h"

namespace tarvolino::wine_test {

// The confirmation dialog's title, without the mode after it.
inline constexpr const wchar_t* kConfirmation = L"Tarvolino Umrechnung";

inline void StoreSetting(const std::string& section, const char* key, const char* value)
{
    const std::string path = "Software\\Tarvolino\\" + section;
    RegSetKeyValueA(HKEY_CURRENT_USER, path.c_str(), key, REG_SZ, value, static_cast<DWORD>(std::strlen(value) + 1));
}

// A value of the program's status file.
inline std::string Status(const char* key)
{
    static Win32PrivateProfile profiles;
    static Win32SystemDirectories directories;
    return profiles.ReadString("General", key, "<missing>", 512, FindStatusFile(profiles, directories));
}

inline std::string Narrow(const std::wstring& text)
{
    std::string narrow;
    for (wchar_t c : text) narrow += static_cast<char>(c < 256 ? c : '?');
    return narrow;
}

inline std::wstring Title(HWND hwnd)
{
    wchar_t text[256] = {};
    GetWindowTextW(hwnd, text, 256);
    return text;
}

// A visible top-level window of the process that fulfils the condition.
inline HWND VisibleWindowWhere(DWORD process_id, const std::function<bool(HWND)>& condition)
{
    struct Search {
        DWORD process_id;
        const std::function<bool(HWND)>& condition;
        HWND found;
    } search{process_id, condition, nullptr};
    EnumWindows(
        [](HWND hwnd, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD pid = 0;
            GetWindowThreadProcessId(hwnd, &pid);
            if (pid == s->process_id && IsWindowVisible(hwnd) && s->condition(hwnd)) {
                s->found = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A visible top-level window of the process whose title begins with the text given.
inline HWND VisibleWindow(const wchar_t* title, DWORD process_id)
{
    return VisibleWindowWhere(process_id, [&](HWND hwnd) { return Title(hwnd).starts_with(title); });
}

// The window that has the keyboard focus now, in whichever process.
inline HWND FocusWindow()
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(0, &info) ? info.hwndFocus : nullptr;
}

// Another program's copy as a person makes it, in a Linux program: xclip owns the X
// clipboard with the UTF-8 text, and Wine passes it on to its programs.
inline bool CopyInLinux(const std::string& utf8)
{
    const std::string file = WindowsBuildPath("wine-run\\copied.txt");
    HANDLE out = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    WriteFile(out, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
    CloseHandle(out);
    return written == utf8.size() &&
           StartLinuxProgram(L"/usr/bin/xclip -selection clipboard -i " + WideBuildDir() + L"/wine-run/copied.txt");
}

// Waits the time a person leaves between looking and the next key.
inline void Pause(DWORD ms)
{
    PumpUntil([] { return false; }, ms);
}

// The program with a profile of the test's own ("Fenster"), which goes with the test.
class TarvolnProgramTest : public ::testing::Test {
protected:
    static constexpr const char* kProfile = "Fenster";

    // The settings stored for the test's own profile before the program starts.
    static void StoreProfile(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        const std::string section = std::string("Profile ") + kProfile;
        RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\Tarvolino\\" + section).c_str());
        StoreSetting("General", "DefaultProfile", kProfile);
        StoreSetting("General", "EntriesValid", "1");
        for (const auto& [key, value] : values) StoreSetting(section, key, value);
    }

    void Start()
    {
        program_ = std::make_unique<Peer>(L"..\\..\\Tarvoln.exe", L"");
        ASSERT_TRUE(program_->started());
        server_ = WaitForWindow(L"TDDEForm", L"Tarvolino DDE Form", 20000, program_->process_id());
        ASSERT_NE(server_, nullptr) << "Tarvoln showed no server window";
        ASSERT_TRUE(PumpUntil([] { return Status("DDEStatus") == "OK"; }, 20000))
            << "DDEStatus is " << Status("DDEStatus");
    }
    // Ends the program as "Beenden" does; the test may start it again.
    void Stop()
    {
        if (!program_) return;
        if (HWND application = FindWindowW(L"TApplication", L"Tarvolino")) PostMessageW(application, WM_CLOSE, 0, 0);
        program_->Wait(10000);
        program_.reset();
    }
    void TearDown() override
    {
        Stop();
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

    // A visible window of the program, waited for; null when none.
    HWND WaitForVisible(const wchar_t* title, DWORD timeout_ms = 10000)
    {
        HWND found = nullptr;
        PumpUntil([&] { return (found = VisibleWindow(title, Pid())) != nullptr; }, timeout_ms);
        return found;
    }

    // The confirmation dialog once it asks (its Ja button shows); null when it does not
    // within the time.
    HWND WaitForConfirmation(DWORD timeout_ms = 10000)
    {
        HWND dialog = nullptr;
        PumpUntil(
            [&] {
                dialog = VisibleWindow(kConfirmation, Pid());
                return dialog != nullptr && ChildWithText(dialog, L"Ja") != nullptr;
            },
            timeout_ms);
        return dialog != nullptr && ChildWithText(dialog, L"Ja") != nullptr ? dialog : nullptr;
    }

    std::unique_ptr<Peer> program_;
    HWND server_ = nullptr;
};

}  // namespace tarvolino::wine_test
