/*
 * Holds the client side of DDE conversations over local sockets. Connect tries the candidate
 * sockets in turn and wraps the first channel whose server accepts in a conversation. From then on
 * its operations go through one private Transact, which turns the server's answer into a value or
 * an error text. Advise data reaches the handlers by one sink, used both inside transactions and
 * by a poller watch that exists only while there are links.
 */
#include "platform/posix/socket_dde_client.h"

#include <map>
#include <poll.h>

#include "base/text_utils.h"
#include "platform/posix/dde_socket_channel.h"
#include "platform/posix/dde_socket_folder.h"

namespace tarvolino {
namespace {

class SocketConversation final : public DdeConversation {
public:
    SocketConversation(Poller* poller, DdeSocketChannel channel, Milliseconds timeout, std::string topic)
        : poller_(poller), channel_(std::move(channel)), timeout_(timeout), topic_(std::move(topic))
    {}

    // The watch's callback holds this, so it has to go before the object does; the poller must
    // still exist while a watch runs.
    ~SocketConversation() override { StopWatching(); }

    bool Poke(std::string_view item, std::string_view data) override
    {
        return Transact(DdeFrameKind::Poke, {item, UpToZero(data)}).has_value();
    }

    std::optional<std::string> Request(std::string_view item) override
    {
        return Transact(DdeFrameKind::Request, {item});
    }

    bool Execute(std::string_view command) override
    {
        return Transact(DdeFrameKind::Execute, {UpToZero(command)}).has_value();
    }

    // The channel answers every frame in order, so the answer is read and dropped.
    bool ExecuteWithoutWaiting(std::string_view command) override
    {
        if (!channel_.Open()) return false;
        Execute(command);
        return true;
    }

    // The topic as asked; a wildcard connect does not learn which one the server chose.
    std::string Topic() const override { return topic_; }

    bool StartAdvise(std::string_view item, AdviseHandler on_data) override
    {
        // The handler is stored only once the server accepts, so a refused item adds no link.
        // "Price" and "PRICE" share one entry, where the later handler wins.
        if (!Transact(DdeFrameKind::AdviseStart, {item})) return false;
        links_[LowerCaseLatin1(item)] = std::move(on_data);
        Watch();
        return true;
    }

    bool StopAdvise(std::string_view item) override
    {
        // The local link goes even if the server refuses or does not answer: data still arriving
        // for the item then finds no handler and is dropped.
        const bool stopped = Transact(DdeFrameKind::AdviseStop, {item}).has_value();
        links_.erase(LowerCaseLatin1(item));
        if (links_.empty()) StopWatching();
        return stopped;
    }

    std::string LastError() const override { return last_error_; }

private:
    // "12\0xy" becomes "12"; without a zero, find gives npos and the whole text stays.
    static std::string_view UpToZero(std::string_view data) { return data.substr(0, data.find('\0')); }

    std::optional<std::string> Transact(DdeFrameKind kind, std::initializer_list<std::string_view> fields)
    {
        last_error_.clear();
        std::optional<DdeSocketChannel::Answer> answer =
            channel_.Transact(kind, fields, timeout_, Sink(), &last_error_);
        // The system can reuse a closed descriptor's number, so the watch must not outlive the
        // connection.
        if (!channel_.Open()) StopWatching();
        if (!answer) return std::nullopt;
        // A refusal is an answer too: its text becomes the error, while a missing answer leaves
        // what the channel wrote there.
        if (!answer->ok) {
            last_error_ = answer->text.empty() ? "not processed by the server" : answer->text;
            return std::nullopt;
        }
        return std::move(answer->text);
    }

    DdeSocketChannel::AdviseSink Sink()
    {
        return [this](std::string_view item, std::string_view data) {
            auto link = links_.find(LowerCaseLatin1(item));
            if (link == links_.end() || !link->second) return;
            AdviseHandler handler = link->second;  // a copy: the handler may stop its own link
            handler(item, data);
        };
    }

    void Watch()
    {
        if (!poller_ || watching_ || !channel_.Open()) return;
        watching_ = true;
        watched_fd_ = channel_.fd();
        poller_->Watch(watched_fd_, POLLIN, [this](short) {
            if (!channel_.Pump(Sink())) StopWatching();
        });
    }

    void StopWatching()
    {
        if (!watching_) return;
        watching_ = false;
        poller_->Unwatch(watched_fd_);
    }

    Poller* poller_;
    DdeSocketChannel channel_;
    Milliseconds timeout_;
    std::string topic_;
    std::map<std::string, AdviseHandler> links_;  // lower-cased item -> handler
    bool watching_ = false;
    int watched_fd_ = -1;  // the channel's descriptor may be closed before the watch ends
    std::string last_error_;
};

}  // namespace

std::unique_ptr<DdeConversation> SocketDdeClient::Connect(std::string_view service, std::string_view topic,
                                                          DdeConnectOptions options, std::string* error)
{
    // Passed afresh to each candidate, so a wildcard connect over three silent servers may take
    // three times as long.
    const Milliseconds timeout(options.timeout_ms);
    std::vector<std::filesystem::path> candidates;
    if (service.empty()) {
        candidates = DdeSockets(folder_);
    } else {
        candidates.push_back(DdeSocketPath(folder_, service));
    }
    std::string why = "no server answered on " + std::string(service) + "|" + std::string(topic);
    for (const auto& socket : candidates) {
        bool nobody = false;
        std::string reason;
        std::optional<DdeSocketChannel> channel = DdeSocketChannel::Open(socket, &reason, &nobody);
        if (!channel) {
            // Keeps the more telling reason: if one server refuses the topic and the next socket
            // has nobody listening, the refusal is reported.
            if (!nobody) why = reason;
            continue;
        }
        // No link can exist before the connect is accepted, so the sink is empty.
        std::optional<DdeSocketChannel::Answer> answer =
            channel->Transact(DdeFrameKind::Connect, {service, topic}, timeout, {}, &reason);
        if (!answer) {
            why = reason;
            continue;
        }
        if (!answer->ok) {
            why = answer->text;
            continue;
        }
        return std::make_unique<SocketConversation>(poller_, std::move(*channel), timeout, std::string(topic));
    }
    if (error) *error = why;
    return nullptr;
}

}  // namespace tarvolino
