// The folders of the Windows shell (desktop, autostart, start menu programs) as the
// current user's registry lists them.
#pragma once

#include "platform/registry.h"

#include <optional>
#include <string>
#include <string_view>

namespace tarvolino {

inline constexpr std::string_view ShellFoldersKey =
    "Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// The folder stored under `name` ("Desktop", "Startup", "Programs"); nothing when the
// value is missing or empty.
std::optional<std::string> ShellFolder(const Registry& registry, std::string_view name);

}  // namespace tarvolino
