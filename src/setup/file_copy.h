// Copying one file of the distribution, through the system's expansion routines so that
// compressed and plain sources install alike, with the installer's questions and errors.
#pragma once

#include "setup/setup_environment.h"

#include <string>
#include <string_view>

namespace tarvolino {

struct CopyOutcome {
    bool failed = false;
    bool cancelled = false;  // the user chose Cancel in an error message
};

// The text of a DOS error code of a failed open ("DateiNichtGefunden" ...; any other
// code: "FehlerNr" and the number).
std::string FehlercodeText(int dosError);

// Copies source directory + "\" + name to destination directory + "\" + name. An
// existing destination is replaced without asking when `overwrite`; otherwise the user
// is asked, and No skips the file without an error.
CopyOutcome DateiKopieren(SetupEnvironment& env, std::string_view name, std::string_view sourceDirectory,
                          std::string_view destinationDirectory, bool overwrite);

}  // namespace tarvolino
