// Dynamic data exchange: the server side (a service with topics and items) and client
// conversations. All data is CF_TEXT: Windows-1252 bytes; the terminating zero byte is
// added and stripped by the implementation, so data never holds it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvolino {

// What the server does with each transaction. Unset handlers refuse the transaction
// (connect, request, advise start) or answer "not processed" (poke, execute).
// Topic and item names arrive as the client wrote them; compare them as the service
// defines (the names of our service are compared without regard to case).
struct DdeServerHandlers {
    // A client asks for a conversation on a topic; true accepts it.
    std::function<bool(std::string_view topic)> connect;
    // Poke of CF_TEXT data (up to the first zero byte); true acknowledges it.
    std::function<bool(std::string_view topic, std::string_view item, std::string_view data)> poke;
    // Request in CF_TEXT, also used for the data of advise links; nullopt refuses it.
    std::function<std::optional<std::string>(std::string_view topic, std::string_view item)> request;
    // A client opens an advise link on an item; true accepts it.
    std::function<bool(std::string_view topic, std::string_view item)> advise_start;
    std::function<void(std::string_view topic, std::string_view item)> advise_stop;
    // Execute of a command text (up to the first zero byte); true acknowledges it.
    std::function<bool(std::string_view topic, std::string_view command)> execute;
    // The topics offered to a client that names no topic (a wildcard connect), each one
    // only when connect accepts it. A client that names a topic but no service is offered
    // that topic when connect accepts it.
    std::vector<std::string> topics;
};

class DdeServer {
public:
    virtual ~DdeServer() = default;
    // Registers the service name with the name service; false when that fails.
    // The handlers are called on the user-interface thread, from its message loop.
    virtual bool Register(std::string_view service, DdeServerHandlers handlers) = 0;
    // Withdraws the service name and ends every conversation. Also done by the destructor.
    virtual void Unregister() = 0;
    // Announces a changed item value to every advise link on it; call it after the change.
    // The value is read through the request handler. May be called from inside any
    // handler: the announcement is delivered after the current transaction has been
    // answered.
    virtual void PostAdvise(std::string_view topic, std::string_view item) = 0;
};

// One client conversation with a service on a topic. Synchronous transactions wait up
// to the conversation's time-out, processing the thread's messages meanwhile.
class DdeConversation {
public:
    virtual ~DdeConversation() = default;
    virtual bool Poke(std::string_view item, std::string_view data) = 0;
    virtual std::optional<std::string> Request(std::string_view item) = 0;
    virtual bool Execute(std::string_view command) = 0;
    // Sends the command without waiting for the server's answer; false only when it could
    // not be sent.
    virtual bool ExecuteWithoutWaiting(std::string_view command) = 0;
    // The topic of the conversation (the one the server chose when the client named none).
    virtual std::string Topic() const = 0;
    // Opens a hot link: on_data receives the item's new value whenever the server
    // announces it, while the thread's message loop runs.
    using AdviseHandler = std::function<void(std::string_view item, std::string_view data)>;
    virtual bool StartAdvise(std::string_view item, AdviseHandler on_data) = 0;
    virtual bool StopAdvise(std::string_view item) = 0;
    // Why the last failed transaction failed, for messages ("no answer within 5000 ms").
    virtual std::string LastError() const = 0;
};

struct DdeConnectOptions {
    // How long one synchronous transaction may take; a poke that opens a dialog on the
    // server side needs a long one.
    unsigned timeout_ms = 30000;
};

class DdeClient {
public:
    virtual ~DdeClient() = default;
    // nullptr when no server answers on that service and topic; error tells why. An empty
    // service or topic is a wildcard: the first server and topic that accept it.
    virtual std::unique_ptr<DdeConversation> Connect(std::string_view service, std::string_view topic,
                                                     DdeConnectOptions options, std::string* error) = 0;
};

}  // namespace tarvolino
