// The command line of tarvoln-dde: options, then commands that run in order on one
// conversation. Arguments are Windows-1252 texts here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvolino {

struct DdeToolCommand {
    enum class Kind { Request, Poke, Execute, Advise, Message };
    Kind kind;
    std::string first;    // item, command text or window title
    std::string second;   // poked text
    unsigned number = 0;  // updates to print, or the message number
};

struct DdeInvocation {
    std::string service = "Tarvoln";
    std::string topic = "System";
    unsigned timeout_ms = 30000;
    bool raw = false;
    bool help = false;
    std::vector<DdeToolCommand> commands;
};

extern const char kDdeToolUsage[];

// False with the reason for bad usage.
bool ParseDdeInvocation(const std::vector<std::string>& args, DdeInvocation& invocation, std::string* error);

}  // namespace tarvolino
