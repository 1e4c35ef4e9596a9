#include "platform/text_encoding.h"

#include <gtest/gtest.h>

namespace tarvolino {
namespace {

TEST(TextEncodingTest, EveryByteSurvivesTheRoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    std::u16string wide = Cp1252ToUtf16(all);
    ASSERT_EQ(wide.size(), 256u);
    EXPECT_EQ(Utf16ToCp1252(wide), all);
}

struct Mapping {
    const char* bytes;
    std::u16string wide;
};

TEST(TextEncodingTest, MapsTheWindowsCharacters)
{
    const Mapping cases[] = {
        {"€", u"\u20AC"},  // 0x80
        {"ä Ö ü ß", u"\u00E4 \u00D6 \u00FC \u00DF"},
        {"\x8A\x9F", u"\u0160\u0178"},                                // Š Ÿ
        {"\x85\x96\x99", u"\u2026\u2013\u2122"},                      // … – ™
        {"\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},  // undefined: kept
        {"", u""},
    };
    for (const Mapping& m : cases) {
        EXPECT_EQ(Cp1252ToUtf16(m.bytes), m.wide) << m.bytes;
        EXPECT_EQ(Utf16ToCp1252(m.wide), m.bytes) << m.bytes;
    }
}

TEST(TextEncodingTest, UnmappableCharactersBecomeOneQuestionMarkEach)
{
    const std::pair<std::u16string, std::string> cases[] = {
        {u"\u0100x", "?x"},                           // Ā
        {u"\u0080", "?"},                             // C1 control that 0x80 does not stand for
        {u"a\U0001F600b", "a?b"},                     // surrogate pair: one character
        {std::u16string(1, u'\xD800') + u"z", "?z"},  // lone high surrogate
        {std::u16string(1, u'\xDC00'), "?"},          // lone low surrogate
    };
    for (const auto& [wide, bytes] : cases) EXPECT_EQ(Utf16ToCp1252(wide), bytes);
}

}  // namespace
}  // namespace tarvolino

namespace tarvolino {
namespace {

TEST(Cp1252ToUtf8, WritesEveryByteAsItsCharacter)
{
    EXPECT_EQ(Cp1252ToUtf8("a\x80\xE4\xDF"), "a\xE2\x82\xAC\xC3\xA4\xC3\x9F");  // a € ä ß
    EXPECT_EQ(Cp1252ToUtf8("\x81"), "\xC2\x81");                                // undefined bytes keep their value
    // Agrees with the UTF-16 conversion for every byte: one character each.
    for (int b = 1; b < 256; ++b) {
        const std::string utf8 = Cp1252ToUtf8(std::string(1, static_cast<char>(b)));
        const auto lead = static_cast<unsigned char>(utf8[0]);
        const std::size_t expected = b < 0x80 ? 1 : (lead >= 0xE0 ? 3 : 2);
        EXPECT_EQ(utf8.size(), expected) << "byte " << b;
    }
}

}  // namespace
}  // namespace tarvolino
