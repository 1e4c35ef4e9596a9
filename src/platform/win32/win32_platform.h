// Every service on the real Windows API, gathered for an entry point.
#pragma once

#include "platform/platform.h"
#include <memory>

#include "platform/win32/win32_clipboard.h"
#include "platform/win32/win32_dde.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_message_loop.h"
#include "platform/win32/win32_private_profile.h"
#include "platform/win32/win32_regional_settings.h"
#include "platform/win32/win32_registry.h"
#include "platform/win32/win32_shell_links.h"
#include "platform/win32/win32_shell_services.h"
#include "platform/win32/win32_windows.h"

namespace tarvolino {

// Owns the service objects and hands them out bundled in one Platform, while the link and loop
// accessors give direct access to two of the same objects the bundle is built from. The accessors
// return references to members, so this object has to outlive whatever uses them. The unique_ptr
// members make it non-copyable.
class Win32Platform {
public:
    Platform& platform() { return platform_; }
    ShellLinks& shellLinks() { return shell_links_; }
    Win32MessageLoop& loop() { return loop_; }

private:
    Win32Registry registry_;
    Win32MessageBoxes message_boxes_;
    Win32TopLevelWindows windows_;
    Win32Clipboard clipboard_;
    Win32Hotkeys hotkeys_;
    Win32TrayIcons tray_icons_;
    Win32HelpViewer help_;
    Win32ShellOpener shell_;
    Win32ProcessLauncher processes_;
    Win32SystemDirectories directories_;
    Win32OsInfo os_;
    Win32RegionalSettings regional_;
    Win32PrivateProfile profiles_;
    Win32ShellLinks shell_links_;
    Win32MessageLoop loop_;
    Win32Cursor cursor_;
    Win32FileSystem files_;
    std::unique_ptr<DdeServer> dde_server_ = MakeWin32DdeServer();
    std::unique_ptr<DdeClient> dde_client_ = MakeWin32DdeClient();
    // Has to stay the last member: members are constructed in declaration order, and this
    // initializer dereferences dde_server_ and dde_client_, so both must already be set and
    // non-null. Being last, it is also destroyed before the services.
    Platform platform_{registry_,    message_boxes_, windows_,   clipboard_,   hotkeys_, tray_icons_, help_,
                       shell_,       shell_links_,   processes_, directories_, os_,      regional_,   profiles_,
                       *dde_server_, *dde_client_,   loop_,      cursor_,      files_};
};

}  // namespace tarvolino
