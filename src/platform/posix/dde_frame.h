// The frames of the local DDE transport. A frame is a 4-byte big-endian length, then that
// many bytes: one byte of kind and the fields, each a 4-byte big-endian length and its
// bytes. Data fields are CF_TEXT bytes without the terminating zero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tarvolino {

// No peer may make the other side hold more than this for one frame.
inline constexpr std::size_t kMaxDdeFrameBytes = 1 << 20;

enum class DdeFrameKind : std::uint8_t {
    // Client to server; each one answered by exactly one Reply, in order.
    Connect = 1,      // service, topic
    Poke = 2,         // item, data
    Request = 3,      // item
    Execute = 4,      // command
    AdviseStart = 5,  // item
    AdviseStop = 6,   // item
    FindWindow = 7,   // has class (0/1), class, has title (0/1), title
    SendMessage = 8,  // title, message number, wparam, lparam (decimal texts)
    // Server to client.
    Reply = 0x81,       // "1" or "0", data or the reason of a refusal
    AdviseData = 0x82,  // item, data; sent whenever a linked item changes
};

struct DdeFrame {
    DdeFrameKind kind{};
    std::vector<std::string> fields;
};

// Appends one frame; false (nothing appended) when it would exceed kMaxDdeFrameBytes.
bool AppendDdeFrame(std::string& out, DdeFrameKind kind, std::initializer_list<std::string_view> fields);

// Collects bytes as they arrive and cuts them into frames.
class DdeFrameReader {
public:
    enum class Result { Frame, NeedMore, Malformed };

    void Append(std::string_view bytes);
    // Takes the next whole frame off the buffer. Malformed: a length over the limit (told as
    // soon as the length has arrived), an unknown kind or fields that overrun their frame;
    // the stream cannot be resynchronised after it.
    Result Next(DdeFrame& frame);
    std::size_t Buffered() const { return buffer_.size() - start_; }

private:
    std::string buffer_;
    std::size_t start_ = 0;  // consumed bytes at the front, dropped now and then
};

}  // namespace tarvolino
