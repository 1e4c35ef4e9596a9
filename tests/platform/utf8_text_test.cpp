#include "platform/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvolino {
namespace {

// UTF-8 read in pieces of every size decodes as it does whole: the same text, the same
// kept characters at the same offsets, the same first invalid byte.
TEST(Utf8Decoder, PiecesDecodeAsTheWholeDoes)
{
    const std::string valid = "Preis \xE2\x82\xAC 5, \xC3\xB6S 12, \xE2\x98\x83 und \xF0\x9F\x98\x80 Ende";
    const struct {
        std::string bytes;
        bool ok;
    } cases[] = {
        {valid, true},
        {valid + "\xFF" + valid, false},  // a byte no character begins with
        {valid + "\xE2\x41\x41", false},  // a bad continuation
        {valid + "\xE2\x82", false},      // cut off at the end
        {"\xE0\x80\x80" + valid, false},  // overlong
    };
    for (const auto& c : cases) {
        TDecodeError whole_error{};
        const std::optional<TDecodedText> whole = DecodeUtf8(c.bytes, &whole_error);
        ASSERT_EQ(whole.has_value(), c.ok);
        for (std::size_t piece = 1; piece <= 5; ++piece) {
            TUtf8Decoder decoder;
            std::string raw, text;
            TDecodeError error{};
            bool ok = true;
            for (std::size_t at = 0; ok && at < c.bytes.size(); at += piece) {
                raw += c.bytes.substr(at, piece);
                ok = decoder.Decode(raw, at + piece >= c.bytes.size(), text, &error);
            }
            ASSERT_EQ(ok, c.ok) << "pieces of " << piece;
            if (!ok) {
                EXPECT_EQ(error.ByteOffset, whole_error.ByteOffset) << "pieces of " << piece;
                continue;
            }
            EXPECT_EQ(text, whole->Text);
            ASSERT_EQ(decoder.KeptCharacters().size(), whole->KeptCharacters.size());
            for (std::size_t k = 0; k < whole->KeptCharacters.size(); ++k) {
                EXPECT_EQ(decoder.KeptCharacters()[k].Offset, whole->KeptCharacters[k].Offset);
                EXPECT_EQ(decoder.KeptCharacters()[k].Original, whole->KeptCharacters[k].Original);
            }
            // A slice written back by its offset in the whole text, after the kept
            // characters before it were let go.
            const std::size_t from = 12;
            decoder.ForgetBefore(from);
            std::string back;
            AppendUtf8Span(std::string_view(text).substr(from), from, decoder.KeptCharacters(), back);
            std::string expected;
            AppendUtf8Span(*whole, from, whole->Text.size(), expected);
            EXPECT_EQ(back, expected);
        }
    }
}

}  // namespace
}  // namespace tarvolino
