// What every step of the installer and uninstaller works with: the platform's services,
// the system folders, the owner of its message boxes and the progress line.
#pragma once

#include "base/windows_path.h"
#include "platform/platform.h"

#include <functional>
#include <string>
#include <string_view>

namespace tarvolino {

inline constexpr std::string_view kSetupCaption = "Tarvolino";

struct SetupEnvironment {
    explicit SetupEnvironment(Platform& on);

    Platform& platform;
    // Without trailing backslashes.
    std::string tempDirectory;
    std::string windowsDirectory;
    WindowHandle owner = WindowHandle::None;
    // Shows a progress text (empty: clears it) and lets pending messages through.
    std::function<void(std::string_view)> status;

    // A message box captioned "Tarvolino"; the button pressed.
    int Message(std::string_view text, unsigned flags);
    void Status(std::string_view text);
};

// The path without any trailing backslash (a drive root "C:\" keeps its own).
std::string WithoutTrailingBackslashes(std::string_view path);
// The path without one trailing backslash.
std::string_view WithoutOneTrailingBackslash(std::string_view path);
// The text in double quotes.
std::string Quoted(std::string_view text);
// The folder part of a path with its trailing backslash ("C:\A\b.exe" -> "C:\A\").
std::string FolderOf(std::string_view path);

}  // namespace tarvolino
