// The client side of the shell's Program Manager DDE interface (service and topic
// "PROGMAN"), through which program groups are made and removed: "[CreateGroup("X")]",
// "[AddItem("path" args,"Name")]", "[ShowGroup("X",1)]", "[DeleteGroup("X")]".
#pragma once

#include "platform/dde.h"

#include <string>
#include <string_view>

namespace tarvolino {

inline constexpr std::string_view ProgmanName = "PROGMAN";

// Sends one command in a conversation of its own: the command and a carriage return and
// line feed, as one execute that is not waited for, then the conversation ends. False
// when no Program Manager answers the connect (error says why); what the Program
// Manager makes of the command is not known.
bool SendProgmanCommand(DdeClient& client, std::string_view command, std::string* error = nullptr);

}  // namespace tarvolino
