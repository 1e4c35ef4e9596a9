// Starting another program without waiting for it.
#pragma once

#include <string_view>

namespace tarvolino {

class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // Starts `program` (a path, quoted on the command line since it may contain blanks)
    // with the argument text in a normal window; an empty working directory keeps the
    // caller's. True when the process was started.
    virtual bool Start(std::string_view program, std::string_view arguments, std::string_view workingDirectory) = 0;
};

}  // namespace tarvolino
