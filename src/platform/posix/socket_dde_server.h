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
    // Connections at once; a new client then takes the place of the longest idle one
    // without a transaction or an advise link, or is refused with a reason.
    std::size_t max_clients = 64;
    // Replies and announcements a client has not read yet; a client over it is dropped.
    std::size_t max_unread_bytes = 4 << 20;
    // A client that owes a frame this long (none since it connected, or one begun and not
    // finished) is dropped.
    Milliseconds frame_timeout{10000};
    // Transactions of other clients that may begin inside running ones while those only let
    // pending work through; the rest wait until the running ones have answered.
    int nested_transactions = 2;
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
    // Reads the value at once (call it after the change) and sends it to the links of that
    // moment once the current transaction has been answered: every change reaches every
    // link, in order.
    void PostAdvise(std::string_view topic, std::string_view item) override;

    std::string LastError() const;
    // Whether the last Register failed because another live server holds the name.
    bool NameTaken() const;
    // The socket it listens at; empty while no service is registered.
    std::filesystem::path SocketPath() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace tarvolino
