// The dispatch conventions shared by the command sets of the DDE items: names matched
// without regard to case, the argument count checked first, the errors for unknown
// names and wrong counts, and "<NIL>" for a command that answered nothing.
#pragma once

#include "base/text_utils.h"
#include "server/dde_command_parser.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvolino {

inline constexpr std::string_view kDdeNil = "<NIL>";
inline constexpr std::string_view kDdeWrongArgumentCount = "ERROR. Invalid numer of arguments in call to function ";
inline constexpr std::string_view kDdeUnknownFunction = "ERROR. Unknown function for DDE-item ";
inline constexpr std::string_view kDdeInvalidArgument = "ERROR. Invalid argument in call to function ";

// True when count equals expected; otherwise the reply is the argument-count error.
bool CheckArgumentCount(std::size_t count, std::size_t expected, std::string_view name, std::string& reply);

// One command of an item's set; Run answers in the reply.
template <class Owner>
struct TDdeCommand {
    std::string_view Name;  // lower case
    std::size_t ArgumentCount;
    void (Owner::*Run)(const TDdeArguments& args, std::string& reply);
};

// The reply for a name that no command of the item has.
std::string UnknownFunctionReply(std::string_view item, std::string_view lower_name);

// Runs one parsed call of the item's set by the conventions above.
template <class Owner, std::size_t N>
void DispatchDdeCommand(const TDdeCommand<Owner> (&table)[N], std::string_view item, Owner& owner,
                        std::string_view name, const TDdeArguments& args, std::string& reply)
{
    const std::string lower = LowerCaseLatin1(name);
    reply.clear();
    for (const TDdeCommand<Owner>& command : table) {
        if (command.Name != lower) continue;
        if (!CheckArgumentCount(args.size(), command.ArgumentCount, lower, reply)) return;
        (owner.*command.Run)(args, reply);
        if (reply.empty()) reply = kDdeNil;
        return;
    }
    reply = UnknownFunctionReply(item, lower);
}

}  // namespace tarvolino
