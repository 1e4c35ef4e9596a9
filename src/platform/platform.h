// Every system service the programs use, gathered once at the entry point (WinMain,
// the native main, a test fixture) and handed down by reference. Nothing below the entry
// points knows which backend stands behind it.
#pragma once

#include "platform/clipboard.h"
#include "platform/cursor.h"
#include "platform/dde.h"
#include "platform/file_system.h"
#include "platform/help_viewer.h"
#include "platform/hotkeys.h"
#include "platform/message_box.h"
#include "platform/message_loop.h"
#include "platform/os_version.h"
#include "platform/private_profile.h"
#include "platform/process_launcher.h"
#include "platform/regional_settings.h"
#include "platform/registry.h"
#include "platform/shell_links.h"
#include "platform/shell_open.h"
#include "platform/system_directories.h"
#include "platform/top_level_windows.h"
#include "platform/tray_icon.h"

namespace tarvolino {

struct Platform {
    Registry& registry;
    MessageBoxService& messageBoxes;
    TopLevelWindows& windows;
    Clipboard& clipboard;
    Hotkeys& hotkeys;
    TrayIcons& trayIcons;
    HelpViewer& help;
    ShellOpener& shell;
    ShellLinks& shellLinks;
    ProcessLauncher& processes;
    SystemDirectories& directories;
    OsInfo& os;
    RegionalSettings& regional;
    PrivateProfile& profiles;
    DdeServer& ddeServer;
    DdeClient& ddeClient;
    MessageLoop& loop;
    Cursor& cursor;
    FileSystem& files;
};

}  // namespace tarvolino
