/*
 * Builds the error replies for the command dispatcher; a matching argument count leaves the reply
 * untouched for the command to fill.
 */
#include "server/dde_dispatch.h"

namespace tarvolino {

bool CheckArgumentCount(std::size_t count, std::size_t expected, std::string_view name, std::string& reply)
{
    if (count == expected) return true;
    reply = std::string(kDdeWrongArgumentCount) + std::string(name);
    return false;
}

std::string UnknownFunctionReply(std::string_view item, std::string_view lower_name)
{
    return std::string(kDdeUnknownFunction) + '"' + std::string(item) + "\": " + std::string(lower_name);
}

}  // namespace tarvolino
