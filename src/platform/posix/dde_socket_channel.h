// The client end of one connection to a local DDE socket: a frame out, its reply back
// within a time-out, announcements that arrive in between handed to a sink.
#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/message_loop.h"
#include "platform/posix/dde_frame.h"
#include "platform/posix/local_socket.h"

namespace tarvolino {

class DdeSocketChannel {
public:
    using AdviseSink = std::function<void(std::string_view item, std::string_view data)>;
    struct Answer {
        bool ok = false;
        std::string text;  // the data, or why the server refused
    };

    // Connects to the socket and checks that this user's own process listens there.
    // nullopt with the reason otherwise; *nobody_listens tells a missing or dead server.
    static std::optional<DdeSocketChannel> Open(const std::filesystem::path& socket, std::string* error,
                                                bool* nobody_listens = nullptr);

    // Sends one frame and waits up to `timeout` for its reply. nullopt with the reason when
    // the server is gone or late; the channel is closed then, as a late reply would be taken
    // for the answer to the next frame.
    std::optional<Answer> Transact(DdeFrameKind kind, std::initializer_list<std::string_view> fields,
                                   Milliseconds timeout, const AdviseSink& on_advise, std::string* error);
    // Reads what has arrived, without waiting; false when the server ended the connection.
    bool Pump(const AdviseSink& on_advise);

    int fd() const { return fd_.get(); }
    bool Open() const { return static_cast<bool>(fd_); }

private:
    explicit DdeSocketChannel(FileDescriptor fd) : fd_(std::move(fd)) {}
    // Reads once; false on end of stream or failure. Waits up to `wait_ms` for data first.
    bool ReadSome(int wait_ms);
    // Hands out announcements; a reply is kept in *reply. False on a stream that makes no sense.
    bool TakeFrames(const AdviseSink& on_advise, std::optional<Answer>* reply);

    FileDescriptor fd_;
    DdeFrameReader reader_;
};

}  // namespace tarvolino
