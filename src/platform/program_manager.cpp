/*
 * Sends one command over a DDE conversation that ends when the call returns; true tells only that
 * the connect succeeded.
 */
#include "platform/program_manager.h"

namespace tarvolino {

bool SendProgmanCommand(DdeClient& client, std::string_view command, std::string* error)
{
    std::unique_ptr<DdeConversation> conversation = client.Connect(ProgmanName, ProgmanName, {}, error);
    if (!conversation) return false;
    std::string text(command);
    text += "\r\n";
    conversation->ExecuteWithoutWaiting(text);
    return true;
}

}  // namespace tarvolino
