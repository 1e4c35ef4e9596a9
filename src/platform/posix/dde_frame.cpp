/*
 * Writes and parses length-prefixed frames in a byte stream. Sending builds a whole frame at the
 * end of the caller's string. Receiving goes through a buffer: Append adds bytes in whatever
 * pieces they come, and Next is called until it no longer returns Frame.
 */
#include "platform/posix/dde_frame.h"

namespace tarvolino {
namespace {

void AppendLength(std::string& out, std::size_t length)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((length >> shift) & 0xFF));
}

std::size_t ReadLength(std::string_view bytes)
{
    std::size_t length = 0;
    // The cast to unsigned char matters: where char is signed, a byte of 0x80 or more would
    // otherwise spread ones over the upper bits.
    for (int i = 0; i < 4; ++i) length = (length << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    return length;
}

bool KnownKind(std::uint8_t kind)
{
    // Has to list the same values as DdeFrameKind; a new kind missing here is refused as
    // Malformed.
    return (kind >= 1 && kind <= 8) || kind == 0x81 || kind == 0x82;
}

}  // namespace

bool AppendDdeFrame(std::string& out, DdeFrameKind kind, std::initializer_list<std::string_view> fields)
{
    // Starts at 1 for the kind byte: a Request for "abc" has payload 1 + 4 + 3 = 8 and takes 12
    // bytes with its length.
    std::size_t payload = 1;
    for (std::string_view field : fields) payload += 4 + field.size();
    if (payload > kMaxDdeFrameBytes) return false;
    out.reserve(out.size() + 4 + payload);
    AppendLength(out, payload);
    out.push_back(static_cast<char>(kind));
    for (std::string_view field : fields) {
        AppendLength(out, field.size());
        out.append(field);
    }
    return true;
}

void DdeFrameReader::Append(std::string_view bytes)
{
    // Drop what was consumed before the buffer grows again.
    if (start_ > 0 && start_ >= buffer_.size() / 2) {
        buffer_.erase(0, start_);
        start_ = 0;
    }
    buffer_.append(bytes);
}

DdeFrameReader::Result DdeFrameReader::Next(DdeFrame& frame)
{
    std::string_view rest(buffer_);
    rest.remove_prefix(start_);
    if (rest.size() < 4) return Result::NeedMore;
    const std::size_t length = ReadLength(rest);
    if (length == 0 || length > kMaxDdeFrameBytes) return Result::Malformed;
    if (rest.size() - 4 < length) return Result::NeedMore;
    std::string_view payload = rest.substr(4, length);
    const auto kind = static_cast<std::uint8_t>(payload[0]);
    if (!KnownKind(kind)) return Result::Malformed;
    payload.remove_prefix(1);
    frame.kind = static_cast<DdeFrameKind>(kind);
    frame.fields.clear();
    while (!payload.empty()) {
        if (payload.size() < 4) return Result::Malformed;
        const std::size_t field = ReadLength(payload);
        if (payload.size() - 4 < field) return Result::Malformed;
        frame.fields.emplace_back(payload.substr(4, field));
        payload.remove_prefix(4 + field);
    }
    // Consumed only once every field has parsed, so NeedMore leaves the partial frame in place for
    // the next call.
    start_ += 4 + length;
    if (start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    }
    return Result::Frame;
}

}  // namespace tarvolino
