/*
 * Pins down how IniDocument reads, lists, edits and deletes entries of an ini text. Reading is
 * checked through tables of small texts, editing by comparing the whole of Text(), so that a
 * change to an unrelated line, comment or line end fails too. Several tests rest on the same
 * rules: names ignore case, and the first of duplicate sections or keys is the one read.
 */
#include "base/ini_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvolino {
namespace {

struct ReadCase {
    const char* what;
    std::string text;
    const char* section;
    const char* key;
    std::size_t max_length;
    const char* expected;  // the default is "<none>"
};

TEST(IniDocument, ReadsAsTheProfileFunctionsDo)
{
    const std::string sample = "[Deutsch]\r\nJa=Ja\r\n";
    // The cases together fix the order of the steps: blanks around the value go first, then one
    // matching pair of quotes, then the cut. So " v " in quotes keeps its inner blanks, and a
    // quoted abcdef with a limit of 6 comes back whole, since the quotes no longer count. A lookup
    // ends at the first section of the name, even if a later one has the key.
    const std::vector<ReadCase> cases = {
        {"plain CRLF", sample, "Deutsch", "Ja", 255, "Ja"},
        {"plain LF", "[A]\nk=v\n", "A", "k", 255, "v"},
        {"last line without line end", "[A]\nk=v", "A", "k", 255, "v"},
        {"section name ignores case", sample, "DEUTSCH", "Ja", 255, "Ja"},
        {"key name ignores case", sample, "Deutsch", "jA", 255, "Ja"},
        {"umlauts fold in names", "[Übersicht]\r\nKleinsteMünze=1\r\n", "übersicht", "KLEINSTEMÜNZE", 255, "1"},
        {"Windows-1252 pairs fold", "[Š]\r\nŸ=1\r\n", "š", "ÿ", 255, "1"},
        {"sharp s is no capital", "[A]\r\nß=1\r\n", "A", "SS", 255, "<none>"},
        {"other section does not leak", "[A]\r\nk=1\r\n[B]\r\nj=2\r\n", "B", "k", 255, "<none>"},
        {"blank lines and comments", "\r\n;[A]\r\n[A]\r\n\r\n; k=x\r\n  ;k=y\r\nk=z\r\n", "A", "k", 255, "z"},
        {"comment line is no key", "[A]\r\n;k=x\r\n", "A", ";k", 255, "<none>"},
        {"semicolon inside a value stays", "[A]\r\nk=a ; b\r\n", "A", "k", 255, "a ; b"},
        {"blanks and tabs trimmed", " \t[ A ] \r\n \t k \t=\t v w \t\r\n", "A", "k", 255, "v w"},
        {"lookup names trimmed", sample, " Deutsch ", " Ja\t", 255, "Ja"},
        {"double quotes stripped", "[A]\r\nk=\" v \"\r\n", "A", "k", 255, " v "},
        {"single quotes stripped", "[A]\r\nk='v'\r\n", "A", "k", 255, "v"},
        {"one quote pair only", "[A]\r\nk=\"\"v\"\"\r\n", "A", "k", 255, "\"v\""},
        {"unmatched quotes stay", "[A]\r\nk=\"v'\r\n", "A", "k", 255, "\"v'"},
        {"lone quote stays", "[A]\r\nk=\"\r\n", "A", "k", 255, "\""},
        {"inner quotes stay", "[A]\r\nk=a\"b\"\r\n", "A", "k", 255, "a\"b\""},
        {"empty value is found", "[A]\r\nk=\r\n", "A", "k", 255, ""},
        {"quoted empty value", "[A]\r\nk=\"\"\r\n", "A", "k", 255, ""},
        {"first duplicate key wins", "[A]\r\nk=1\r\nK=2\r\n", "A", "k", 255, "1"},
        {"first duplicate section wins", "[A]\r\nk=1\r\n[a]\r\nk=2\r\nj=3\r\n", "A", "k", 255, "1"},
        {"later duplicate section unseen", "[A]\r\nk=1\r\n[a]\r\nj=3\r\n", "A", "j", 255, "<none>"},
        {"line without = ignored", "[A]\r\nk\r\nk=2\r\n", "A", "k", 255, "2"},
        {"first = splits", "[A]\r\nk=a=b\r\n", "A", "k", 255, "a=b"},
        {"key before any section unseen", "k=1\r\n[A]\r\n", "A", "k", 255, "<none>"},
        {"text after ] ignored", "[A] ; note\r\nk=1\r\n", "A", "k", 255, "1"},
        {"[ without ] starts no section", "[A]\r\n[B\r\nk=1\r\n", "A", "k", 255, "1"},
        {"missing section", sample, "English", "Ja", 255, "<none>"},
        {"empty text", "", "A", "k", 255, "<none>"},
        {"value cut at the limit", "[A]\r\nk=abcdef\r\n", "A", "k", 4, "abcd"},
        {"cut after quotes dropped", "[A]\r\nk=\"abcdef\"\r\n", "A", "k", 6, "abcdef"},
        {"zero limit", "[A]\r\nk=abc\r\n", "A", "k", 0, ""},
        {"Windows-1252 bytes unchanged", "[A]\r\nk=\x80 \xE4\xFF\r\n", "A", "k", 255, "\x80 \xE4\xFF"},
    };
    for (const ReadCase& c : cases) {
        const IniDocument document = IniDocument::Parse(c.text);
        EXPECT_EQ(document.ReadString(c.section, c.key, "<none>", c.max_length), c.expected) << c.what;
    }
}

TEST(IniDocument, DefaultLosesTrailingBlanksAndIsCut)
{
    const IniDocument empty;
    // Only the trailing blanks go; the leading one stays, unlike in a value read from the file.
    EXPECT_EQ(empty.ReadString("A", "k", " d  ", 255), " d");
    // The limit holds for the default as well as for found values.
    EXPECT_EQ(empty.ReadString("A", "k", "default", 3), "def");
}

TEST(IniDocument, LongValueIsCutAtTheTranslationLimit)
{
    const std::string long_value(3000, 'x');
    const IniDocument document = IniDocument::Parse("[A]\r\nk=" + long_value + "\r\n");
    // The value has 3000 characters, so the limit cuts it without an error.
    EXPECT_EQ(document.ReadString("A", "k", "", 1023), long_value.substr(0, 1023));
    // A limit above the length changes nothing, so parsing itself has not shortened the value.
    EXPECT_EQ(document.ReadString("A", "k", "", 5000), long_value);
}

TEST(IniDocument, ListsNamesInFileOrderOnce)
{
    // Traps in this text: x stands before any section, c is a comment, one line has no "=", B=4
    // repeats b, [A] has no keys, and [b] repeats [B].
    const IniDocument document =
        IniDocument::Parse("x=0\r\n[B]\r\nb=1\r\n;c=2\r\nnoequals\r\nA=3\r\nB=4\r\n[A]\r\n[b]\r\nz=5\r\n");
    // A section without keys is listed; the repeated one is not.
    EXPECT_EQ(document.SectionNames(), (std::vector<std::string>{"B", "A"}));
    // Names keep the spelling of their first occurrence, and z from the second [b] is not added.
    EXPECT_EQ(document.KeyNames("b"), (std::vector<std::string>{"b", "A"}));
    EXPECT_TRUE(document.KeyNames("missing").empty());
}

struct EditCase {
    const char* what;
    std::string before;
    std::string after;
};

TEST(IniDocument, SetStringChangesOnlyWhatItMust)
{
    // Every case makes the same call, S, k and v. A replaced line is written anew without its old
    // blanks but with the file's spelling of the key, so "  K = old " becomes "K=v". New lines
    // take the line end of the file, CRLF for an empty text, and a missing last line end is
    // supplied before anything is appended.
    const std::vector<EditCase> cases = {
        {"new file", "", "[S]\r\nk=v\r\n"},
        {"replace keeps the file's spelling and other lines", "; head\r\n[s]\r\n; note\r\n  K = old \r\nx=1\r\n",
         "; head\r\n[s]\r\n; note\r\nK=v\r\nx=1\r\n"},
        {"new key after the section's last key, before blank lines", "[S]\r\na=1\r\n\r\n[T]\r\nb=2\r\n",
         "[S]\r\na=1\r\nk=v\r\n\r\n[T]\r\nb=2\r\n"},
        {"new key in an empty section", "[S]\r\n[T]\r\n", "[S]\r\nk=v\r\n[T]\r\n"},
        {"new section at the end after a blank line", "[T]\r\nb=2\r\n", "[T]\r\nb=2\r\n\r\n[S]\r\nk=v\r\n"},
        {"LF file stays LF", "[T]\nb=2", "[T]\nb=2\n\n[S]\nk=v\n"},
        {"first duplicate key changes", "[S]\r\nk=1\r\nk=2\r\n", "[S]\r\nk=v\r\nk=2\r\n"},
    };
    for (const EditCase& c : cases) {
        IniDocument document = IniDocument::Parse(c.before);
        ASSERT_TRUE(document.SetString("S", "k", "v")) << c.what;
        EXPECT_EQ(document.Text(), c.after) << c.what;
    }
}

TEST(IniDocument, WrittenValuesReadBack)
{
    // The key exists with an empty value, so each pass replaces a line rather than adding one.
    IniDocument document = IniDocument::Parse("[General]\r\nRuns=\r\n");
    // "a=b;c" survives because only the first "=" splits and a semicolon inside a value starts no
    // comment. The empty value must come back as empty, not as the default.
    for (const char* value : {"OK", "", "€ äöü ß", "a=b;c", "x"}) {
        ASSERT_TRUE(document.SetString("GENERAL", "runs", value));
        // Parsing the text again checks what a file would hold, not just the document in memory.
        const IniDocument reread = IniDocument::Parse(document.Text());
        EXPECT_EQ(reread.ReadString("General", "Runs", "<none>", 1023), value);
    }
    // One line is left after five writes, spelled as in the file although the calls used other
    // capitals.
    EXPECT_EQ(document.Text(), "[General]\r\nRuns=x\r\n");
}

TEST(IniDocument, RefusesWhatOneLineCannotHold)
{
    const std::string before = "[S]\r\nk=1\r\n";
    IniDocument document = IniDocument::Parse(before);
    // A line break would end the value early and make the rest a line of its own.
    EXPECT_FALSE(document.SetString("S", "k", "two\r\nlines"));
    EXPECT_FALSE(document.SetString("S", "k", std::string("nul\0", 4)));
    // Written out, this would be "a=b=v" and read back as key a with the value "b=v".
    EXPECT_FALSE(document.SetString("S", "a=b", "v"));
    // The line would read back as a comment.
    EXPECT_FALSE(document.SetString("S", ";k", "v"));
    EXPECT_FALSE(document.SetString("S", "[k", "v"));
    // Names are trimmed for lookup, so a blank key is an empty one.
    EXPECT_FALSE(document.SetString("S", " ", "v"));
    // Text after "]" is ignored on reading, so this header would name section S.
    EXPECT_FALSE(document.SetString("S]x", "k", "v"));
    EXPECT_FALSE(document.SetString("", "k", "v"));
    EXPECT_FALSE(document.SetString("S\nT", "k", "v"));
    // A refused call leaves the text as it was.
    EXPECT_EQ(document.Text(), before);
}

TEST(IniDocument, DeletesKeysAndSectionsKeepingTheRest)
{
    // Section A appears twice, as [A] and [a], and each holds the key k.
    const std::string text = "; head\r\n[A]\r\nk=1\r\n; keep\r\nj=2\r\n\r\n[B]\r\nk=3\r\n[a]\r\nK=4\r\nm=5\r\n";

    IniDocument keys = IniDocument::Parse(text);
    EXPECT_TRUE(keys.DeleteKey("a", "K"));
    // The key is gone from both sections, while the comment between the keys stays.
    EXPECT_EQ(keys.Text(), "; head\r\n[A]\r\n; keep\r\nj=2\r\n\r\n[B]\r\nk=3\r\n[a]\r\nm=5\r\n");
    // False means that nothing was there to delete.
    EXPECT_FALSE(keys.DeleteKey("A", "k"));
    EXPECT_FALSE(keys.DeleteKey("C", "k"));

    IniDocument sections = IniDocument::Parse(text);
    EXPECT_TRUE(sections.DeleteSection("A"));
    // Both sections go with their comments and blank lines; the comment above the first header
    // belongs to none and stays.
    EXPECT_EQ(sections.Text(), "; head\r\n[B]\r\nk=3\r\n");
    // Were only the first section deleted, [a] would now be found and m would read 5.
    EXPECT_EQ(sections.ReadString("A", "m", "<none>", 255), "<none>");
    EXPECT_FALSE(sections.DeleteSection("A"));
}

}  // namespace
}  // namespace tarvolino
