// Hotkeys, the tray icon, help, shell open, process start, directories and the OS
// version on the Windows API.
#pragma once

#include <windows.h>

#include <map>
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

// WinHelp where the help file exists and the system has the viewer; otherwise HTML
// pages beside it: for "dir\Name.hlp" the folder "dir\Name.help" with "index.html" for
// the contents and "<topic number>.html" for each topic.
class Win32HelpViewer final : public HelpViewer {
public:
    bool ShowContents(std::string_view helpFile) override;
    bool ShowTopic(std::string_view helpFile, long topic) override;
    bool Quit(std::string_view helpFile) override;

private:
    bool WinHelpCall(std::string_view helpFile, UINT command, ULONG_PTR data);
    bool OpenPage(std::string_view helpFile, std::string_view page);
    HWND window_ = nullptr;
    bool winhelp_used_ = false;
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

// The page that stands in for a help topic when WinHelp is not there.
std::string HtmlHelpPage(std::string_view helpFile, std::string_view page);

}  // namespace tarvolino
