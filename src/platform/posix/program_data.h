// Where a native program finds its data (the translation file and the help pages): an
// installation keeps them in share/tarvolino beside the bin folder; a build folder keeps
// them beside the executables.
#pragma once

#include <filesystem>
#include <string_view>

namespace tarvolino {

// The running executable (/proc/self/exe); empty when the system does not say.
std::filesystem::path RunningProgramFile();

// The data folder of the program at `program_file`: "../share/tarvolino" from its folder
// when that holds `data_file` (a file every installation has), else the program's own
// folder.
std::filesystem::path ProgramDataFolder(const std::filesystem::path& program_file, std::string_view data_file);

}  // namespace tarvolino
