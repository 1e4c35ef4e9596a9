/*
 * Checks the framing of the DDE byte stream in both directions: AppendDdeFrame adds frames to a
 * string, and DdeFrameReader gets them back from whatever pieces arrive. On the wire a frame is a
 * four-byte length, highest byte first, then a kind byte, then fields that each carry a four-byte
 * length of their own.
 */
#include "platform/posix/dde_frame.h"

#include <gtest/gtest.h>

namespace tarvolino {
namespace {

using Result = DdeFrameReader::Result;

TEST(DdeFrameTest, FramesSurviveAnySplitOfTheStreamByteExactly)
{
    std::string stream;
    static constexpr char raw[] = "100 \x80 M\xE4rz\r\n\0after";
    // The explicit size drops the closing zero of the literal but keeps the one in the middle.
    const std::string data(raw, sizeof raw - 1);
    ASSERT_TRUE(AppendDdeFrame(stream, DdeFrameKind::Poke, {"Filter", data}));
    // One empty field here and no field at all in the next frame: the reader has to tell the two
    // apart.
    ASSERT_TRUE(AppendDdeFrame(stream, DdeFrameKind::Request, {""}));
    ASSERT_TRUE(AppendDdeFrame(stream, DdeFrameKind::Reply, {}));
    for (std::size_t piece = 1; piece <= stream.size(); ++piece) {
        DdeFrameReader reader;
        std::vector<DdeFrame> frames;
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            reader.Append(std::string_view(stream).substr(at, piece));
            DdeFrame frame;
            // One piece can complete several frames, so the reader is emptied before the next
            // piece is added.
            Result result;
            while ((result = reader.Next(frame)) == Result::Frame) frames.push_back(frame);
            ASSERT_EQ(result, Result::NeedMore) << "piece " << piece;
        }
        ASSERT_EQ(frames.size(), 3u) << "piece " << piece;
        EXPECT_EQ(frames[0].kind, DdeFrameKind::Poke);
        EXPECT_EQ(frames[0].fields, (std::vector<std::string>{"Filter", data}));
        EXPECT_EQ(frames[1].fields, std::vector<std::string>{""});
        EXPECT_EQ(frames[2].kind, DdeFrameKind::Reply);
        EXPECT_TRUE(frames[2].fields.empty());
        EXPECT_EQ(reader.Buffered(), 0u);
    }
}

TEST(DdeFrameTest, MalformedStreamsAreToldAsSoonAsTheyShow)
{
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        // Only the length has arrived: an oversized frame is refused before its body.
        {"over the limit", std::string("\x00\x10\x00\x01", 4)},
        {"largest length", std::string("\xFF\xFF\xFF\xFF", 4)},
        {"empty frame", std::string("\x00\x00\x00\x00", 4)},
        {"unknown kind", std::string("\x00\x00\x00\x01\x42", 5)},
        {"field overruns the frame", std::string("\x00\x00\x00\x06\x03\x00\x00\x00\x09x", 10)},
        {"field length cut", std::string("\x00\x00\x00\x03\x03\x00\x00", 7)},
    };
    // In the overrun case the length 6 covers the kind, four length bytes and one byte of text,
    // while the field claims 9.
    for (const auto& c : cases) {
        DdeFrameReader reader;
        reader.Append(c.bytes);
        DdeFrame frame;
        EXPECT_EQ(reader.Next(frame), Result::Malformed) << c.name;
    }
}

TEST(DdeFrameTest, TheLimitHoldsForSending)
{
    std::string out;
    // One byte goes to the kind and four to the field length, so this frame is exactly as long as
    // allowed.
    const std::string biggest(kMaxDdeFrameBytes - 1 - 4, 'x');
    EXPECT_TRUE(AppendDdeFrame(out, DdeFrameKind::Execute, {biggest}));
    DdeFrameReader reader;
    reader.Append(out);
    DdeFrame frame;
    ASSERT_EQ(reader.Next(frame), Result::Frame);
    EXPECT_EQ(frame.fields[0].size(), biggest.size());

    std::string refused = "keep";
    EXPECT_FALSE(AppendDdeFrame(refused, DdeFrameKind::Execute, {biggest + "x"}));
    EXPECT_EQ(refused, "keep");
}

}  // namespace
}  // namespace tarvolino
