// What a Windows entry point learns about its own program.
#pragma once

#include <string>
#include <vector>

namespace tarvolino {

// The full path of the running program file, Windows-1252.
std::string ProgramFilePath();
// Its directory, without a trailing separator.
std::string ProgramDirectory();
// The command-line arguments after the program name, Windows-1252.
std::vector<std::string> CommandLineArguments();

}  // namespace tarvolino
