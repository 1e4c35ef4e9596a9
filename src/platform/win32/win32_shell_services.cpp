/*
 * Turns narrow text and window handles into Win32 calls, and their results into bool or text.
 * Hotkeys and tray icons keep lasting state: each registration is recorded in presses_ or icons_,
 * and a message hook on the owner window looks the record up again when the system reports a press
 * or a mouse event. Several records can share one hook, so a record is removed or changed before
 * the check whether its hook can go. Help finds a page file and hands it to the shell opener; the
 * remaining classes keep nothing between calls.
 */
#include "platform/win32/win32_shell_services.h"

#include <shellapi.h>
#include <shlobj.h>

#include <string>

#include "platform/help_pages.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_windows.h"
#include "platform/win32/window_hooks.h"

namespace tarvolino {
namespace {

bool FileExists(std::string_view path)
{
    std::wstring wide = Wide(path);
    DWORD attributes = GetFileAttributesW(wide.c_str());
    // A directory counts as absent, so a folder named like a help page is not taken for one.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

template <std::size_t N>
void CopyTip(wchar_t (&target)[N], std::string_view tip)
{
    // The terminator goes to index wide.size(), so the widened text must not exceed N - 1 units.
    // Cutting the input to N - 1 bytes first ensures that, as long as widening gives no more units
    // than there were bytes.
    std::wstring wide = Wide(tip.substr(0, N - 1));
    wide.copy(target, N - 1);
    target[wide.size()] = L'\0';
}

}  // namespace

// ---------------------------------------------------------------- hotkeys

Win32Hotkeys::~Win32Hotkeys()
{
    while (!presses_.empty()) {
        // The key is copied out because Unregister erases the entry it comes from. It erases even
        // when the system call fails, so the loop always ends.
        auto [hwnd, id] = presses_.begin()->first;
        Unregister(ToHandle(hwnd), id);
    }
    if (own_window_ != nullptr) DestroyWindow(own_window_);
}

HWND Win32Hotkeys::Target(WindowHandle owner)
{
    if (owner != WindowHandle::None) return ToHwnd(owner);
    if (own_window_ == nullptr) own_window_ = CreateHookWindow();
    return own_window_;
}

bool Win32Hotkeys::Register(WindowHandle owner, int id, HotkeyCombination combination, std::function<void()> onPress)
{
    HWND hwnd = Target(owner);
    // One (window, id) pair holds one hotkey; a second Register with the same pair fails and
    // leaves the first in force.
    if (hwnd == nullptr || presses_.count({hwnd, id})) return false;
    // The modifier flags have the system's values.
    if (!RegisterHotKey(hwnd, id, combination.modifiers, combination.virtualKey)) return false;
    presses_[{hwnd, id}] = std::move(onPress);
    // All hotkeys of a window share this hook. Registering another one replaces it with an equal
    // hook, which finds the right callback by the id that WM_HOTKEY carries in wp.
    SetMessageHook(hwnd, WM_HOTKEY, [this, hwnd](WPARAM wp, LPARAM) -> LRESULT {
        auto found = presses_.find({hwnd, static_cast<int>(wp)});
        if (found != presses_.end() && found->second) {
            // The callback runs from a copy, since it may unregister its own hotkey and so destroy
            // the stored function.
            std::function<void()> press = found->second;
            press();
        }
        return 0;
    });
    return true;
}

bool Win32Hotkeys::Unregister(WindowHandle owner, int id)
{
    HWND hwnd = Target(owner);
    auto found = presses_.find({hwnd, id});
    if (found == presses_.end()) return false;
    presses_.erase(found);
    bool done = UnregisterHotKey(hwnd, id) != 0;
    // The hook stays while another id uses the window: with ids 1 and 2 registered, removing 1
    // keeps it and removing 2 then clears it.
    bool others = false;
    for (const auto& [key, press] : presses_) others = others || key.first == hwnd;
    if (!others) ClearMessageHook(hwnd, WM_HOTKEY);
    return done;
}

// ---------------------------------------------------------------- tray

Win32TrayIcons::~Win32TrayIcons()
{
    while (!icons_.empty()) Delete(icons_.front().owner, icons_.front().id);
}

bool Win32TrayIcons::Notify(DWORD action, const TrayIconData& icon)
{
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = ToHwnd(icon.owner);
    data.uID = icon.id;
    // The shell reads just the fields flagged here: callback message, icon and tip.
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = icon.callbackMessage;
    // LR_SHARED leaves the icon to the system, so there is no DestroyIcon to match this load.
    data.hIcon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(icon.iconResource),
                                               IMAGE_ICON, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                               LR_DEFAULTCOLOR | LR_SHARED));
    if (data.hIcon == nullptr) data.hIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512));  // IDI_APPLICATION
    CopyTip(data.szTip, icon.tip.substr(0, 63));
    return Shell_NotifyIconW(action, &data) != 0;
}

void Win32TrayIcons::Listen(HWND owner, unsigned callback_message)
{
    SetMessageHook(owner, callback_message, [this, owner, callback_message](WPARAM wp, LPARAM lp) -> LRESULT {
        for (const TrayIconData& icon : icons_) {
            if (ToHwnd(icon.owner) == owner && icon.id == wp && icon.callbackMessage == callback_message &&
                icon.onMouse) {
                // The callback may add or delete icons, which would invalidate both the loop and
                // the stored function. Hence the copy, and the break right after the call.
                std::function<void(unsigned)> on_mouse = icon.onMouse;
                on_mouse(static_cast<unsigned>(lp));
                break;
            }
        }
        return 0;
    });
    // The shell broadcasts this registered message to top-level windows when it creates its
    // taskbar. The icons of the old taskbar are gone by then, so each icon recorded for this owner
    // is added anew.
    static const UINT taskbar_created = RegisterWindowMessageW(L"TaskbarCreated");
    SetMessageHook(owner, taskbar_created, [this, owner](WPARAM, LPARAM) -> LRESULT {
        for (const TrayIconData& icon : icons_) {
            if (ToHwnd(icon.owner) == owner) Notify(NIM_ADD, icon);
        }
        return 0;
    });
}

void Win32TrayIcons::Unlisten(HWND owner, unsigned callback_message)
{
    // Icons of one owner may share a callback message. The caller must have removed or updated its
    // own record first, or that record would keep the hook alive.
    for (const TrayIconData& icon : icons_) {
        if (ToHwnd(icon.owner) == owner && icon.callbackMessage == callback_message) return;
    }
    ClearMessageHook(owner, callback_message);
}

bool Win32TrayIcons::Add(const TrayIconData& icon)
{
    for (const TrayIconData& existing : icons_) {
        if (existing.owner == icon.owner && existing.id == icon.id) return false;
    }
    // The shell may not be up yet right after logon: try again a few times.
    bool added = false;
    // Each failed try is followed by a 100 ms sleep, so a call that fails all five times blocks
    // its thread for about half a second.
    for (int attempt = 0; attempt < 5 && !added; ++attempt) {
        added = Notify(NIM_ADD, icon);
        if (!added) Sleep(100);
    }
    if (!added) return false;
    // Recorded only after the shell has accepted it, so a failed icon does not turn up later when
    // the taskbar is created again.
    icons_.push_back(icon);
    Listen(ToHwnd(icon.owner), icon.callbackMessage);
    return true;
}

bool Win32TrayIcons::Modify(const TrayIconData& icon)
{
    for (TrayIconData& existing : icons_) {
        if (existing.owner == icon.owner && existing.id == icon.id) {
            unsigned old_message = existing.callbackMessage;
            // The shell is asked first; if it refuses, the old record and its hook stay as they
            // were.
            if (!Notify(NIM_MODIFY, icon)) return false;
            existing = icon;
            // The record already holds the new message here. If the message is unchanged, Unlisten
            // finds it in use and keeps the hook; if it changed, the old hook goes unless another
            // icon of the owner needs it.
            Unlisten(ToHwnd(icon.owner), old_message);
            Listen(ToHwnd(icon.owner), icon.callbackMessage);
            return true;
        }
    }
    return false;
}

bool Win32TrayIcons::Delete(WindowHandle owner, unsigned id)
{
    for (auto it = icons_.begin(); it != icons_.end(); ++it) {
        if (it->owner == owner && it->id == id) {
            // Copied because the callback message is still needed after the erase. The record goes
            // whatever the shell answers, so a new taskbar does not bring the icon back.
            TrayIconData icon = *it;
            icons_.erase(it);
            Unlisten(ToHwnd(owner), icon.callbackMessage);
            NOTIFYICONDATAW data{};
            data.cbSize = sizeof data;
            data.hWnd = ToHwnd(owner);
            data.uID = id;
            return Shell_NotifyIconW(NIM_DELETE, &data) != 0;
        }
    }
    return false;
}

// ---------------------------------------------------------------- help

bool Win32HelpViewer::OpenPage(std::string_view helpFile, std::optional<long> topic) const
{
    // The search for a page gets FileExists as its test for candidates. Without a page nothing is
    // opened and the result is false.
    std::optional<std::string> page =
        HelpPageToOpen(helpFile, topic, language_, [](const std::string& path) { return FileExists(path); });
    return page && Win32ShellOpener().Open(*page);
}

void Win32HelpViewer::SetLanguage(std::string_view language)
{
    language_ = language;
}

bool Win32HelpViewer::ShowContents(std::string_view helpFile)
{
    return OpenPage(helpFile, std::nullopt);
}

bool Win32HelpViewer::ShowTopic(std::string_view helpFile, long topic)
{
    return OpenPage(helpFile, topic);
}

bool Win32HelpViewer::Quit(std::string_view)
{
    return true;  // the browser's window is the user's to close
}

// ---------------------------------------------------------------- shell and processes

bool Win32ShellOpener::Open(std::string_view address)
{
    std::wstring wide = Wide(address);
    auto result =
        reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW returns a number dressed as a handle: values above 32 mean success, the rest
    // are error codes.
    return result > 32;
}

bool Win32ProcessLauncher::Start(std::string_view program, std::string_view arguments,
                                 std::string_view workingDirectory)
{
    std::wstring wide_program = Wide(program);
    // The quotes keep a path with spaces together as the child's first argument: C:\My Games\a.exe
    // with -x becomes "C:\My Games\a.exe" -x.
    std::wstring command_line = L"\"" + wide_program + L"\"";
    if (!arguments.empty()) command_line += L" " + Wide(arguments);
    std::wstring directory = Wide(workingDirectory);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, so it gets the string's own mutable buffer.
    // An empty working directory is passed as null, and the child then starts in ours.
    if (!CreateProcessW(wide_program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        directory.empty() ? nullptr : directory.c_str(), &startup, &process)) {
        return false;
    }
    // Closing the handles does not end the child. Start reports that the process was created and
    // does not wait for it.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

std::string Win32SystemDirectories::TempDirectory() const
{
    wchar_t buffer[MAX_PATH + 2] = {};
    DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
    // GetTempPathW returns the length without the terminator, 0 on failure, or the size it needs
    // when the buffer is too small. The last two give an empty string. A path that fits ends in a
    // backslash.
    return Narrow(std::wstring_view(buffer, n <= MAX_PATH + 1 ? n : 0));
}

std::string Win32SystemDirectories::WindowsDirectory() const
{
    wchar_t buffer[MAX_PATH + 1] = {};
    UINT n = GetWindowsDirectoryW(buffer, MAX_PATH + 1);
    return Narrow(std::wstring_view(buffer, n <= MAX_PATH ? n : 0));
}

std::string Win32SystemDirectories::UserDataDirectory() const
{
    wchar_t buffer[MAX_PATH + 1] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, buffer))) return {};
    return Narrow(buffer);
}

// RtlGetVersion tells the truth; GetVersionEx answers what the manifest promises.
OsVersion Win32OsInfo::Version() const
{
    OsVersion version;
    RTL_OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    using RtlGetVersionFn = LONG(WINAPI*)(RTL_OSVERSIONINFOW*);
    auto rtl_get_version = reinterpret_cast<RtlGetVersionFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
    // On failure the caller gets a default-constructed OsVersion. RtlGetVersion reports success as
    // 0.
    if (rtl_get_version == nullptr || rtl_get_version(&info) != 0) return version;
    version.family = info.dwPlatformId == VER_PLATFORM_WIN32_NT ? OsFamily::WindowsNt : OsFamily::Windows9x;
    version.major = info.dwMajorVersion;
    version.minor = info.dwMinorVersion;
    version.build = info.dwBuildNumber;
    version.servicePack = Narrow(info.szCSDVersion);
    return version;
}

}  // namespace tarvolino
