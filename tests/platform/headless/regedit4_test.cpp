/*
 * Checks the writer and the reader of the REGEDIT4 text form against each other and against fixed
 * text. FormatRegedit4 turns a list of keys into plain ASCII, and ParseRegedit4 returns the keys
 * it could read along with a list of problems, each with its line number and message. Reading goes
 * on after a damaged line, so tests look at both lists. Key names and quoted strings have
 * different escapes: percent codes in the former, backslash codes in the latter.
 */
#include "platform/headless/regedit4.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace tarvolino {
namespace {

// Gives the bytes 1 to 255 in order, so byte b stands at index b - 1; the substr cuts below rely
// on that.
std::string EveryByteButNul()
{
    std::string text;
    for (int c = 1; c < 256; ++c) text += static_cast<char>(c);
    return text;
}

TEST(Regedit4, WritesTheKnownFormWithItsEscapes)
{
    const std::vector<Regedit4Key> keys{
        {{"HKEY_CURRENT_USER", "Software", "Tarvolino", "General"},
         {{"DefaultProfile", "Währung"}, {"", "a\"b\\c"}, {"Lines", "1\r\n2"}}},
        {{"HKEY_CURRENT_USER", "Software", "Tarvolino", "Profile 100% ]=["}, {}},
    };
    // The value with the empty name becomes "@". CR and LF turn into \x0D\x0A, so a value stays on
    // one line. In the key name only the percent sign is escaped, as %25, while its brackets stay
    // bare, so a reader cannot end the name at the first "]". A key without values still gets its
    // header line.
    EXPECT_EQ(FormatRegedit4(keys), "REGEDIT4\n\n"
                                    "[HKEY_CURRENT_USER\\Software\\Tarvolino\\General]\n"
                                    "\"DefaultProfile\"=\"W\\xE4hrung\"\n"
                                    "@=\"a\\\"b\\\\c\"\n"
                                    "\"Lines\"=\"1\\x0D\\x0A2\"\n"
                                    "\n"
                                    "[HKEY_CURRENT_USER\\Software\\Tarvolino\\Profile 100%25 ]=[]\n"
                                    "\n");
}

TEST(Regedit4, NastyNamesAndValuesRoundTripExactly)
{
    const std::string everyByte = EveryByteButNul();
    std::string longValue;
    // 7 and 255 have no common factor, so the index passes through all 255 bytes before it
    // repeats, and neighbouring bytes differ from the plain sequence.
    for (int i = 0; i < 300000; ++i) longValue += everyByte[(i * 7) % everyByte.size()];
    // The two names cut from everyByte stop after byte 91 and resume at byte 93, leaving out byte
    // 92, the backslash that separates key names. A value named "@" has to stay distinct from the
    // default value, whose name is empty. "%41" is a plain name inside quotes, whereas the key
    // "%25" must not come back as "%".
    const std::vector<Regedit4Key> keys{
        {{"HKEY_CURRENT_USER", "Software", "Tarvolino", "General"},
         {{"every byte", everyByte},
          {"long", longValue},
          {"quotes", "\"\"\"x\"\"\""},
          {"backslashes", "\\\\server\\share\\"},
          {"line breaks", "\r\n\n\r\r\n"},
          {"trailing blanks", "  x  "},
          {"empty", ""},
          {"", "default value"},
          {everyByte, "name of every byte"},
          {"@", "not the default"},
          {"%41", "percent is plain in quotes"}}},
        {{"HKEY_CURRENT_USER", "Software", "Tarvolino", "Profile a]b=c[d]"}, {{"k", "v"}}},
        {{"HKEY_CURRENT_USER", "Software", "Tarvolino", "Profile " + everyByte.substr(0, 91)}, {}},
        {{"HKEY_CURRENT_USER", "Software", "Tarvolino", everyByte.substr(92)}, {}},
        {{"HKEY_LOCAL_MACHINE", " lead and trail ", "%25", "]"}, {{"x", "]"}}},
    };
    const std::string text = FormatRegedit4(keys);
    EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) {
        return c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F);
    })) << "the file must be plain ASCII";

    const auto document = ParseRegedit4(text);
    // The message reads problems.front() although the list should be empty. That is allowed
    // because the streamed part is evaluated only when the expectation fails, and then there is a
    // problem to show.
    EXPECT_TRUE(document.problems.empty())
        << document.problems.front().line << ": " << document.problems.front().message;
    // Must stop the test on a mismatch, since the loop indexes both lists by the same number.
    ASSERT_EQ(document.keys.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(document.keys[i], keys[i]) << "key " << i;
}

// Regression (found by fuzzing): a backslash read inside a key name ("%5C") was written
// back bare and read again as two names.
TEST(Regedit4, ABackslashInsideAKeyNameSurvives)
{
    const std::vector<Regedit4Key> keys{{{"HKEY_CURRENT_USER", "a\\b", "\\", "c%d"}, {{"n", "v"}}}};
    const std::string text = FormatRegedit4(keys);
    // Bare backslashes here separate names, and %5C is one inside a name: the second name is a\b
    // and the third a single backslash.
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\a%5Cb\\%5C\\c%25d]"), std::string::npos) << text;
    const auto document = ParseRegedit4(text);
    EXPECT_TRUE(document.problems.empty());
    EXPECT_EQ(document.keys, keys);
    // The path has to be split at its backslashes before the percent codes are decoded; the other
    // way round a%5Cb would give two names.
    EXPECT_EQ(ParseRegedit4("REGEDIT4\n[HKEY_CURRENT_USER\\a%5Cb]\n").keys.at(0).path,
              (std::vector<std::string>{"HKEY_CURRENT_USER", "a\\b"}));
}

// Regression (found by fuzzing): a first key name beginning with "-" (read from "%2D")
// was written "[-...]", which reads as a key deletion.
TEST(Regedit4, AFirstKeyNameBeginningWithAMinusSurvives)
{
    const std::vector<Regedit4Key> keys{{{"-", "-x"}, {{"n", "v"}}}, {{"-root"}, {}}};
    const std::string text = FormatRegedit4(keys);
    // Only the minus right after the bracket is escaped, because that is where it would mean a
    // deletion. The one starting the second name stays as it is.
    EXPECT_NE(text.find("[%2D\\-x]"), std::string::npos) << text;
    const auto document = ParseRegedit4(text);
    EXPECT_TRUE(document.problems.empty());
    EXPECT_EQ(document.keys, keys);
}

TEST(Regedit4, AcceptsCrLfCommentsAndBlanksAroundTheEqualsSign)
{
    // Blanks after the closing bracket and before a value name are accepted too, and the values
    // keep the order of their lines.
    const auto document = ParseRegedit4("REGEDIT4\r\n\r\n; written by hand\r\n"
                                        "[HKEY_CURRENT_USER\\Software\\Tarvolino\\General]  \r\n"
                                        "  \"a\" = \"1\"\r\n"
                                        "@=\"d\"\r\n");
    EXPECT_TRUE(document.problems.empty());
    ASSERT_EQ(document.keys.size(), 1u);
    EXPECT_TRUE(document.keys[0] ==
                (Regedit4Key{{"HKEY_CURRENT_USER", "Software", "Tarvolino", "General"}, {{"a", "1"}, {"", "d"}}}));
}

TEST(Regedit4, DamagedLinesAreReportedAndSkippedTheRestLoads)
{
    struct Case {
        const char* line;
        const char* problem;
    };
    // In the first case the quote before x closes the name, which is then "unterminated=", so x
    // stands where the equals sign should be. "\x4" has one hex digit before the quote. \x00 and
    // %00 are well formed but refused, as NUL is not accepted in names or values.
    const Case cases[] = {
        {"\"unterminated=\"x\"", "expected '='"},
        {"\"a\"=\"unterminated", "unterminated"},
        {"\"a\"=\"bad \\q escape\"", "unknown escape"},
        {"\"a\"=\"short \\x4\"", "bad \\x escape"},
        {"\"a\"=\"nul \\x00\"", "bad \\x escape"},
        {"\"a\"=dword:00000001", "only string values"},
        {"\"a\"=hex:41,00", "only string values"},
        {"\"a\"=\"x\" trailing", "text after the value"},
        {"\"\"=\"x\"", "empty value name"},
        {"garbage", "expected '\"'"},
        {"[HKEY_CURRENT_USER\\Unclosed", "without closing"},
        {"[HKEY_CURRENT_USER\\Bad%zzName]", "bad % escape"},
        {"[HKEY_CURRENT_USER\\Nul%00Name]", "bad % escape"},
        {"[HKEY_CURRENT_USER\\\\Empty]", "empty key name"},
        {"[-HKEY_CURRENT_USER\\Gone]", "deletion"},
    };
    for (const auto& c : cases) {
        const std::string text = std::string("REGEDIT4\n[HKEY_CURRENT_USER\\K]\n\"before\"=\"1\"\n") + c.line +
                                 "\n[HKEY_CURRENT_USER\\K]\n\"after\"=\"2\"\n";
        const auto document = ParseRegedit4(text);
        ASSERT_EQ(document.problems.size(), 1u) << c.line;
        EXPECT_EQ(document.problems[0].line, 4u) << c.line;
        EXPECT_NE(document.problems[0].message.find(c.problem), std::string::npos)
            << c.line << " gave: " << document.problems[0].message;
        // The same path given twice yields two entries, not one merged key, and a damaged header
        // adds none of its own.
        ASSERT_EQ(document.keys.size(), 2u) << c.line;
        EXPECT_TRUE(document.keys[0].values == (std::vector<Regedit4Value>{{"before", "1"}})) << c.line;
        EXPECT_TRUE(document.keys[1].values == (std::vector<Regedit4Value>{{"after", "2"}})) << c.line;
    }
}

TEST(Regedit4, WithoutHeaderOrOutsideAKeyIsReported)
{
    const auto noHeader = ParseRegedit4("\"a\"=\"1\"\n[HKEY_CURRENT_USER\\K]\n\"b\"=\"2\"\n");
    // The first line counts twice: it is not the header, and it is also a value before any key.
    // The key after it still loads.
    ASSERT_EQ(noHeader.problems.size(), 2u);
    EXPECT_NE(noHeader.problems[0].message.find("REGEDIT4"), std::string::npos);
    EXPECT_NE(noHeader.problems[1].message.find("outside a key"), std::string::npos);
    ASSERT_EQ(noHeader.keys.size(), 1u);
    EXPECT_EQ(noHeader.keys[0].values.size(), 1u);

    EXPECT_EQ(ParseRegedit4("").problems.size(), 1u);
    // The literal is split because E is a hex digit and would be drawn into the \x7F escape. The
    // length of 10 keeps the NULs at the end.
    const auto binary = ParseRegedit4(std::string("\x7F"
                                                  "ELF\x02\x01\x01\0\0\0",
                                                  10));
    EXPECT_FALSE(binary.problems.empty());
    EXPECT_TRUE(binary.keys.empty());
}

}  // namespace
}  // namespace tarvolino
