// Every service of the headless backend. A HeadlessMachine holds what all programs on one
// machine share (registry, windows, clipboard, hotkeys, tray, DDE, folders); each
// HeadlessPlatform is one program on it, with its own message loop, message boxes and DDE
// ends; messages posted to a program's windows wait in its loop. Tests
// build one per test on a temporary folder; the native programs use ForNativeProgram.
#pragma once

#include "platform/headless/headless_clipboard.h"
#include "platform/headless/headless_dde.h"
#include "platform/headless/headless_file_system.h"
#include "platform/headless/headless_hotkeys.h"
#include "platform/headless/headless_launchers.h"
#include "platform/headless/headless_message_boxes.h"
#include "platform/headless/headless_message_loop.h"
#include "platform/headless/headless_private_profile.h"
#include "platform/headless/headless_registry.h"
#include "platform/headless/headless_shell_links.h"
#include "platform/headless/headless_system.h"
#include "platform/headless/headless_tray_icons.h"
#include "platform/headless/headless_windows.h"
#include "platform/headless/locale_regional_settings.h"
#include "platform/platform.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace tarvolino {

struct HeadlessOptions {
    // The Windows directory; the temporary folder and the shell folders lie in it.
    std::filesystem::path root;
    // Where the registry is kept; none: in memory only.
    std::optional<std::filesystem::path> registryFile;
    RegistrySaving registrySaving = RegistrySaving::EveryChange;
    HeadlessMessageBoxes::Mode messageBoxes = HeadlessMessageBoxes::Mode::Scripted;
    std::string localeName = "C";

    // For tests: the registry in memory, folders below `root` (a temporary folder), boxes
    // from a script, the neutral locale.
    static HeadlessOptions InMemory(std::filesystem::path root);
    // $XDG_CONFIG_HOME/tarvolino (else ~/.config/tarvolino), made and kept owner-only, as
    // the Windows directory, the registry in registry.reg there, message boxes on stderr,
    // the locale of the environment.
    static HeadlessOptions ForNativeProgram();
};

// The folder where the native programs keep their state.
std::filesystem::path NativeStateFolder();

struct HeadlessMachine {
    explicit HeadlessMachine(const HeadlessOptions& options);

    HeadlessRegistry registry;
    HeadlessWindows windows;
    HeadlessClipboard clipboard{windows};
    HeadlessHotkeys hotkeys;
    HeadlessTrayIcons trayIcons;
    HeadlessHelpViewer help;
    HeadlessShellOpener shell;
    HeadlessShellLinks shellLinks;
    HeadlessProcessLauncher processes;
    HeadlessSystemDirectories directories;
    HeadlessOsInfo os;
    LocaleRegionalSettings regional;
    HeadlessPrivateProfile profiles;
    HeadlessDdeBroker dde;
    HeadlessCursor cursor;
    HeadlessFileSystem files;
};

class HeadlessPlatform {
public:
    // The first program on a new machine.
    explicit HeadlessPlatform(const HeadlessOptions& options);
    // Another program on the same machine.
    HeadlessPlatform(std::shared_ptr<HeadlessMachine> machine, HeadlessMessageBoxes::Mode messageBoxes);
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;
    ~HeadlessPlatform();

    Platform& platform() { return platform_; }

    const std::shared_ptr<HeadlessMachine> machine;
    HeadlessMessageLoop loop;
    HeadlessMessageBoxes messageBoxes;
    // Shortcuts into the machine.
    HeadlessRegistry& registry;
    HeadlessWindows& windows;
    HeadlessClipboard& clipboard;
    HeadlessHotkeys& hotkeys;
    HeadlessTrayIcons& trayIcons;
    HeadlessHelpViewer& help;
    HeadlessShellOpener& shell;
    HeadlessProcessLauncher& processes;
    HeadlessOsInfo& os;

private:
    class ProgramWindows;
    std::unique_ptr<ProgramWindows> programWindows_;
    std::unique_ptr<DdeServer> ddeServer_;
    std::unique_ptr<DdeClient> ddeClient_;
    bool schedulesSaves_ = false;
    Platform platform_;
};

}  // namespace tarvolino
