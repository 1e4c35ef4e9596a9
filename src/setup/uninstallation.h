// The uninstall in two stages: "/u" copies the running program and the translation
// file into the temporary directory and starts that copy with "/ui", which can then
// delete the installed program file and removes every installed piece.
#pragma once

#include "setup/setup_environment.h"

#include <string_view>

namespace tarvolino {

inline constexpr std::string_view kUninstallCopy = "uinst.exe";

// Stage "/u".
void DeinstallationVorbereiten(SetupEnvironment& env, std::string_view programFile, std::string_view programDirectory);
// Stage "/ui".
void Deinstallieren(SetupEnvironment& env);
// After stage "/ui": when the running program is that stage's copy in the temporary
// directory, it and the translation file beside it are deleted, or, where they cannot be
// (a running program cannot delete itself), deleted when the system next starts.
void DeinstallationsKopieEntfernen(SetupEnvironment& env, std::string_view programFile,
                                   std::string_view programDirectory);

// Deletes the file if it exists; a file that stays is reported and the uninstall goes on.
void DateiLoeschen(SetupEnvironment& env, std::string_view path);

}  // namespace tarvolino
