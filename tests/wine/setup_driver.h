// Driving setup under Wine as a user does: its windows and message boxes found by title,
// keys on the X keyboard, and the places an installation writes to.
#pragma once

#include <windows.h>
#include <shlobj.h>

#include <optional>
#include <string>
#include <vector>

#include "wine_support.h"

namespace tarvolino::setup_driver {

inline const int kMessageTextId = 0xFFFF;  // the static text of a message box

inline std::wstring ShellFolder(int csidl)
{
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

inline std::wstring WindowsDirectory()
{
    wchar_t path[MAX_PATH] = {};
    GetWindowsDirectoryW(path, MAX_PATH);
    return path;
}

inline std::wstring StatusFile()
{
    return WindowsDirectory() + L"\\TARVOLN.INI";
}

inline std::wstring InstallDirectory()
{
    return ShellFolder(CSIDL_PROGRAM_FILES) + L"\\Tarvolino";
}

inline bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline std::optional<std::wstring> RegistryValue(HKEY root, const wchar_t* key, const wchar_t* name)
{
    wchar_t value[1024] = {};
    DWORD size = sizeof value;
    if (RegGetValueW(root, key, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) return std::nullopt;
    return std::wstring(value);
}

inline bool KeyExists(HKEY root, const wchar_t* key)
{
    HKEY handle = nullptr;
    if (RegOpenKeyExW(root, key, 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
    RegCloseKey(handle);
    return true;
}

inline std::wstring Status(const wchar_t* key)
{
    wchar_t value[MAX_PATH] = {};
    GetPrivateProfileStringW(L"General", key, L"<missing>", value, MAX_PATH, StatusFile().c_str());
    return value;
}

inline std::wstring Text(HWND window)
{
    wchar_t buffer[1024] = {};
    GetWindowTextW(window, buffer, 1024);
    return buffer;
}

inline std::string Narrow(const std::wstring& text)
{
    std::string narrow;
    for (wchar_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
    return narrow;
}

inline std::vector<std::wstring> FolderEntries(const std::wstring& folder)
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
inline HWND WaitForSetupWindow(DWORD process_id, DWORD timeout_ms)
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
inline void CloseGroupWindows(DWORD wait_ms)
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
inline HWND WaitForMessageBox(DWORD timeout_ms)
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
inline void PressKeys(HWND window, const std::wstring& keys)
{
    // Into the client area: without a window manager the frame is not drawn by X.
    wine_test::XDoTool(wine_test::MoveTo(window, 4, 4) + L"click 1 sleep 0.5 key " + keys);
}

// Answers a message box as a user does, with a key; returns the box's text.
inline std::wstring AnswerMessageBox(HWND box, const wchar_t* keys)
{
    std::wstring text = Text(GetDlgItem(box, kMessageTextId));
    PressKeys(box, keys);
    wine_test::PumpUntil([&] { return !IsWindow(box); }, 10000);
    return text;
}

inline void KillProcessOf(HWND window)
{
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id)) {
        TerminateProcess(process, 99);
        WaitForSingleObject(process, 3000);
        CloseHandle(process);
    }
}

// Ends every setup still running (a failed test's, with its windows or boxes), so that
// nothing waits for a person, and closes the group windows.
inline void EndSetups()
{
    for (int i = 0; i < 5; ++i) {
        HWND box = FindWindowW(L"#32770", L"Tarvolino");
        HWND form = FindWindowW(nullptr, L"Tarvolino Setup");
        if (box == nullptr && form == nullptr) break;
        KillProcessOf(box != nullptr ? box : form);
    }
    CloseGroupWindows(0);
}

}  // namespace tarvolino::setup_driver
