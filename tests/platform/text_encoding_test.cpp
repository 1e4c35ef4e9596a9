#include "platform/text_encoding.h"

#include <gtest/gtest.h>

namespace tarvolino {
namespace {

TEST(TextEncodingTest, EveryByteSurvivesTheRoundTrip) {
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

TEST(TextEncodingTest, MapsTheWindowsCharacters) {
  const Mapping cases[] = {
      {"€", u"\u20AC"},                 // 0x80
      {"ä Ö ü ß", u"\u00E4 \u00D6 \u00FC \u00DF"},
      {"\x8A\x9F", u"\u0160\u0178"},     // Š Ÿ
      {"\x85\x96\x99", u"\u2026\u2013\u2122"},  // … – ™
      {"\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},  // undefined: kept
      {"", u""},
  };
  for (const Mapping& m : cases) {
    EXPECT_EQ(Cp1252ToUtf16(m.bytes), m.wide) << m.bytes;
    EXPECT_EQ(Utf16ToCp1252(m.wide), m.bytes) << m.bytes;
  }
}

TEST(TextEncodingTest, UnmappableCharactersBecomeOneQuestionMarkEach) {
  const std::pair<std::u16string, std::string> cases[] = {
      {u"\u0100x", "?x"},                       // Ā
      {u"\u0080", "?"},                         // C1 control that 0x80 does not stand for
      {u"a\U0001F600b", "a?b"},                 // surrogate pair: one character
      {std::u16string(1, u'\xD800') + u"z", "?z"},  // lone high surrogate
      {std::u16string(1, u'\xDC00'), "?"},          // lone low surrogate
  };
  for (const auto& [wide, bytes] : cases) EXPECT_EQ(Utf16ToCp1252(wide), bytes);
}

}  // namespace
}  // namespace tarvolino
