// Client conversations with the local DDE sockets of this user's programs.
#pragma once

#include <filesystem>

#include "platform/dde.h"
#include "platform/posix/poller.h"

namespace tarvolino {

class SocketDdeClient final : public DdeClient {
public:
    // Announcements of advise links are read when they arrive while `poller` waits (the
    // thread's message loop) and during transactions; without a poller, only during
    // transactions.
    SocketDdeClient(Poller* poller, std::filesystem::path folder) : poller_(poller), folder_(std::move(folder)) {}

    // An empty service name tries every service in the folder, in name order.
    std::unique_ptr<DdeConversation> Connect(std::string_view service, std::string_view topic,
                                             DdeConnectOptions options, std::string* error) override;

private:
    Poller* poller_;
    std::filesystem::path folder_;
};

}  // namespace tarvolino
