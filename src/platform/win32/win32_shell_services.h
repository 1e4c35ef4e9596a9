// Hotkeys, the tray icon, help, shell open, process start, directories and the OS
// version on the Windows API.
#pragma once

#include <windows.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/help_viewer.h"
#include "platform/hotkeys.h"
#include "platform/os_version.h"
#include "platform/process_launcher.h"
#include "platform/shell_open.h"
#include "platform/system_directories.h"
#include "platform/tray_icon.h"

namespace tarvolino {

// WM_HOTKEY reaches the owner window; the service listens there. Without an owner it
// uses a window of its own.
class Win32Hotkeys final : public Hotkeys {
public:
    ~Win32Hotkeys() override;
    bool Register(WindowHandle owner, int id, HotkeyCombination combination, std::function<void()> onPress) override;
    bool Unregister(WindowHandle owner, int id) override;

private:
    HWND Target(WindowHandle owner);
    HWND own_window_ = nullptr;
    std::map<std::pair<HWND, int>, std::function<void()>> presses_;
};

// The icon's callback message reaches the owner window; the service listens there. The
// icons are added again when the shell restarts (the "TaskbarCreated" message).
class Win32TrayIcons final : public TrayIcons {
public:
    ~Win32TrayIcons() override;
    bool Add(const TrayIconData& icon) override;
    bool Modify(const TrayIconData& icon) override;
    bool Delete(WindowHandle owner, unsigned id) override;

private:
    bool Notify(DWORD action, const TrayIconData& icon);
    void Listen(HWND owner, unsigned callback_message);
    void Unlisten(HWND owner, unsigned callback_message);
    std::vector<TrayIconData> icons_;
};

// The help as HTML pages in the system's browser (see platform/help_pages.h); WinHelp is
// gone from current Windows.
class Win32HelpViewer final : public HelpViewer {
public:
    bool ShowContents(std::string_view helpFile) override;
    bool ShowTopic(std::string_view helpFile, long topic) override;
    bool Quit(std::string_view helpFile) override;
    void SetLanguage(std::string_view language) override;

private:
    bool OpenPage(std::string_view helpFile, std::optional<long> topic) const;

    std::string language_;
};

class Win32ShellOpener final : public ShellOpener {
public:
    bool Open(std::string_view address) override;
};

class Win32ProcessLauncher final : public ProcessLauncher {
public:
    bool Start(std::string_view program, std::string_view arguments, std::string_view workingDirectory) override;
};

class Win32SystemDirectories final : public SystemDirectories {
public:
    std::string TempDirectory() const override;
    std::string WindowsDirectory() const override;
    std::string UserDataDirectory() const override;
};

class Win32OsInfo final : public OsInfo {
public:
    OsVersion Version() const override;
};

}  // namespace tarvolino
