/*
 * Saves links through HeadlessShellLinks and loads them again, checking that each field survives
 * as it was, whatever bytes it holds. The fixture gives each test a fresh folder and link store,
 * and garbled files are written around the store with WriteFileAtomically so that Load alone
 * judges them. Save reports failure as false and Load as nullopt. The last test goes through
 * HeadlessPlatform instead and lets a second platform on the same machine read the link.
 */
#include "platform/headless/headless_shell_links.h"

#include "base/file_io.h"
#include "platform/headless/headless_platform.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvolino {
namespace {

using testing::TempDir;

class HeadlessShellLinksTest : public ::testing::Test {
protected:
    std::string LinkPath(std::string_view name) const { return (dir_.Path() / std::string(name)).string(); }

    TempDir dir_;
    HeadlessShellLinks links_;
};

std::string EveryByteButNul()
{
    std::string text;
    // The counter is an int because an 8-bit one could never reach 256 and the loop would not end.
    // Starting at 1 leaves out NUL, so the result has 255 bytes.
    for (int c = 1; c < 256; ++c) text += static_cast<char>(c);
    return text;
}

TEST_F(HeadlessShellLinksTest, EveryFieldComesBackByteForByte)
{
    struct Case {
        const char* name;
        ShellLinkData link;
    };
    // The ini case would open a second section and replace the target if its line break were
    // written raw. A bare "%41%" would likewise be taken for an escape. The lowest int is spelled
    // -2147483647 - 1 because 2147483648 does not fit an int before the minus is applied.
    const Case cases[] = {
        {"plain",
         {"C:\\Programme\\Tarvolino\\Tarvoln.exe", "/autostart", "C:\\Programme\\Tarvolino", "Euro-Rechner", "", 0, 1}},
        {"all empty", {"", "", "", "", "", 0, 0}},
        {"euro, umlauts, quotes",
         {"C:\\Bücher\\€.exe", "\"a b\" 'c'", "\"C:\\Dir\"", "\"ganz in Anführung\"", "'x'", -3, 7}},
        {"ini syntax",
         {"[Section]", "key=value", ";comment", "=", "[ShellLink]\r\nTarget=evil", 2147483647, -2147483647 - 1}},
        {"line breaks and escapes", {"a\r\nb", "\n", "\r", "%41%", "%", 1, 3}},
        {"blanks at the ends", {" lead", "trail ", "  ", "\tt\t", " \f\v ", 0, 1}},
        {"every byte",
         {EveryByteButNul(), EveryByteButNul(), EveryByteButNul(), EveryByteButNul(), EveryByteButNul(), 5, 2}},
        {"long description", {"x.exe", "", "", std::string(1000, 'd') + "\xE4", "", 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one path, so each save after the first also replaces the link of the
        // case before.
        const std::string path = LinkPath("link.lnk");
        // An assertion, not an expectation: after a failed save the load would only see the
        // previous case's link.
        ASSERT_TRUE(links_.Save(path, c.link));
        // Load gives an optional, and an empty one equals no link, so this also fails when the
        // file is not accepted.
        EXPECT_EQ(links_.Load(path), c.link);
    }
}

TEST_F(HeadlessShellLinksTest, SaveReplacesTheLinkAndLeavesNoOtherFile)
{
    const std::string path = LinkPath("Tarvolino.lnk");
    // The old link is much longer than its replacement, so bytes left over from writing in place
    // would show up in the load below.
    ASSERT_TRUE(links_.Save(path, {"old.exe", "-a", "C:\\old", std::string(1000, 'o'), "old.ico", 4, 3}));
    const ShellLinkData replacement{"new.exe", "", "", "kurz", "", 0, 1};
    ASSERT_TRUE(links_.Save(path, replacement));
    EXPECT_EQ(links_.Load(path), replacement);

    // The folder must hold the link and nothing else; a temporary file left by either save would
    // make the lists differ.
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) files.push_back(entry.path());
    EXPECT_EQ(files, std::vector<std::filesystem::path>{path});
}

TEST_F(HeadlessShellLinksTest, SaveFailsWhereNoFileCanBe)
{
    const ShellLinkData link{"x.exe", "", "", "", "", 0, 1};
    EXPECT_FALSE(links_.Save("", link));
    // The missing folder is not created on the way; the save just fails.
    EXPECT_FALSE(links_.Save(LinkPath("no such folder/x.lnk"), link));
    // The path names the existing test folder itself, which must still be a folder after the
    // refused save.
    EXPECT_FALSE(links_.Save(dir_.Path().string(), link));
    EXPECT_TRUE(std::filesystem::is_directory(dir_.Path()));
}

TEST_F(HeadlessShellLinksTest, MissingOrGarbledFilesAreNoLink)
{
    // The damaged cases below are cut from this text. It is loaded once unharmed first, so that a
    // later nullopt can only come from the damage.
    const std::string whole = "[ShellLink]\r\nTarget=a.exe\r\nArguments=\r\nWorkingDirectory=\r\nDescription=\r\n"
                              "IconPath=\r\nIconIndex=0\r\nShowCommand=1\r\n";
    const std::string path = LinkPath("file.lnk");
    ASSERT_TRUE(WriteFileAtomically(path, whole));
    ASSERT_TRUE(links_.Load(path).has_value());

    EXPECT_EQ(links_.Load(LinkPath("missing.lnk")), std::nullopt);
    EXPECT_EQ(links_.Load(""), std::nullopt);
    EXPECT_EQ(links_.Load(dir_.Path().string()), std::nullopt);

    struct Case {
        const char* name;
        std::string bytes;
    };
    // The binary text needs its explicit length of 10, since it contains NULs that would end it
    // early. "escape cut" leaves one hex digit before the line break. 4294967297 is 2^32 + 1,
    // which would pass as the valid number 1 if it were cut to 32 bits.
    const Case cases[] = {
        {"empty", ""},
        {"binary", std::string("L\0\0\0\x01\x14\x02\0\xFF\xFE", 10)},
        {"other section", "[Other]\r\nTarget=a.exe\r\n"},
        {"cut short", whole.substr(0, whole.find("IconIndex"))},
        {"bad escape", "[ShellLink]\r\nTarget=a%G0.exe" + whole.substr(whole.find("\r\nArguments"))},
        {"escape cut", "[ShellLink]\r\nTarget=a.exe%4" + whole.substr(whole.find("\r\nArguments"))},
        {"number with text", whole.substr(0, whole.find("ShowCommand")) + "ShowCommand=1x\r\n"},
        {"number too large", whole.substr(0, whole.find("ShowCommand")) + "ShowCommand=4294967297\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFileAtomically(path, c.bytes));
        EXPECT_EQ(links_.Load(path), std::nullopt);
    }
}

TEST(HeadlessShellLinks, ThePlatformWritesLinksIntoTheMachinesFolders)
{
    TempDir dir;
    HeadlessPlatform program(HeadlessOptions::InMemory(dir.Path()));
    const std::string path = program.platform().directories.WindowsDirectory() + "/Tarvolino.lnk";
    const ShellLinkData link{"Tarvoln.exe", "", "", "", "", 0, 1};
    ASSERT_TRUE(program.platform().shellLinks.Save(path, link));
    // The link is a real file in the machine's folder, even with the in-memory options.
    EXPECT_TRUE(std::filesystem::is_regular_file(path));

    // The second platform shares only the machine with the first, so the link has to be found
    // through the machine's folders and not in the first platform's own objects.
    HeadlessPlatform other(program.machine, HeadlessMessageBoxes::Mode::Scripted);
    EXPECT_EQ(other.platform().shellLinks.Load(path), link);
}

}  // namespace
}  // namespace tarvolino
