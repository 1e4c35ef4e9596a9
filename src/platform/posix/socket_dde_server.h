// The DDE server of the native programs: one Unix-domain socket per service name in the
// user's socket folder, served on the user-interface thread from the message loop's waits.
// It also delivers window messages to the program's windows by their title, for clients
// that address a window instead of a conversation.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/dde.h"
#include "platform/message_loop.h"
#include "platform/posix/poller.h"
#include "platform/top_level_windows.h"

namespace tarvolino {

struct SocketDdeLimits {
    std::size_t max_clients = 64;
    // Replies and announcements a client has not read yet; a client over it is dropped.
    std::size_t max_unread_bytes = 4 << 20;
};

class SocketDdeServer final : public DdeServer {
public:
    // `windows` are the program's own windows, which clients may send messages to.
    SocketDdeServer(Poller& poller, MessageLoop& loop, TopLevelWindows& windows, std::filesystem::path folder,
                    SocketDdeLimits limits = {});
    ~SocketDdeServer() override;

    // False when the folder cannot be made safe, the socket cannot be made, or another live
    // server holds the name; LastError tells which.
    bool Register(std::string_view service, DdeServerHandlers handlers) override;
    void Unregister() override;
    void PostAdvise(std::string_view topic, std::string_view item) override;

    std::string LastError() const;
    // The socket it listens at; empty while no service is registered.
    std::filesystem::path SocketPath() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace tarvolino
