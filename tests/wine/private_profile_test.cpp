// The private profile service on the system's profile functions.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <sstream>

#include "platform/win32/win32_private_profile.h"

namespace tarvolino {
namespace {

// The tests write to one INI file through the profile service and check the result by reading it
// back, or in the file's raw bytes. The service gets the bare name file_, while path_ names the
// same file in the Windows directory for direct access. The file is deleted before and after each
// test, so no keys carry over.
std::string WindowsDirectory()
{
    char buffer[MAX_PATH];
    UINT n = GetWindowsDirectoryA(buffer, MAX_PATH);
    return std::string(buffer, n);
}

std::string FileBytes(const std::string& path)
{
    // Binary mode keeps line ends and bytes such as 0x80 exactly as they are on disk.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class PrivateProfileTest : public ::testing::Test {
protected:
    // The result is ignored, as the file usually doesn't exist yet.
    void SetUp() override { DeleteFileA(path_.c_str()); }
    void TearDown() override { DeleteFileA(path_.c_str()); }

    Win32PrivateProfile profile_;
    const std::string file_ = "TVPROF.INI";  // bare name: the Windows directory
    const std::string path_ = WindowsDirectory() + "\\TVPROF.INI";
};

TEST_F(PrivateProfileTest, BareNameWritesWindowsDirectoryFileInWindows1252)
{
    ASSERT_TRUE(profile_.WriteString("General", "DDEConv", "[100 \x80 = 195,58 DM \xE4]", file_));
    EXPECT_TRUE(profile_.Flush(file_));  // answers 0 with no error: still a success
    EXPECT_NE(FileBytes(path_).find("DDEConv=[100 \x80 = 195,58 DM \xE4]"), std::string::npos) << FileBytes(path_);
    // The names are in lower case here: section and key are found whatever their case.
    EXPECT_EQ(profile_.ReadString("general", "ddeconv", "", 255, file_), "[100 \x80 = 195,58 DM \xE4]");
}

TEST_F(PrivateProfileTest, ReadsDefaultsLimitsAndUnquotes)
{
    ASSERT_TRUE(profile_.WriteString("S", "Long", "0123456789", file_));
    ASSERT_TRUE(profile_.WriteString("S", "Quoted", "\"a b\"", file_));
    // The limit counts the characters returned, so 4 cuts "0123456789" to "0123". Quotes around a
    // stored value are dropped on reading.
    struct Case {
        const char* key;
        std::size_t max;
        const char* expected;
    } cases[] = {
        {"Long", 255, "0123456789"},
        {"Long", 4, "0123"},
        {"Quoted", 255, "a b"},
        {"Missing", 255, "dflt"},
    };
    for (const Case& c : cases) EXPECT_EQ(profile_.ReadString("S", c.key, "dflt", c.max, file_), c.expected) << c.key;
    EXPECT_EQ(profile_.ReadString("NoSection", "Long", "", 255, file_), "");
}

TEST_F(PrivateProfileTest, DeletesAndListsNamesOnce)
{
    ASSERT_TRUE(profile_.WriteString("Alpha", "One", "1", file_));
    ASSERT_TRUE(profile_.WriteString("Alpha", "Two", "2", file_));
    ASSERT_TRUE(profile_.WriteString("Beta", "Drei", "3", file_));
    ASSERT_TRUE(profile_.WriteString("Gamma", "x", "4", file_));
    EXPECT_TRUE(profile_.DeleteKey("alpha", "one", file_));
    EXPECT_EQ(profile_.KeyNames("Alpha", file_), (std::vector<std::string>{"Two"}));

    // A second spelling of a section and a key, written by another program.
    profile_.Flush(file_);
    // The temporary stream closes at the end of the statement, so the lines are in the file before
    // the names are listed. Sections differing only in case count as one, under the first
    // spelling.
    std::ofstream(path_, std::ios::app) << "[ALPHA]\r\nTWO=5\r\n";
    EXPECT_EQ(profile_.SectionNames(file_), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_TRUE(profile_.DeleteSection("beta", file_));
    EXPECT_EQ(profile_.SectionNames(file_), (std::vector<std::string>{"Alpha", "Gamma"}));
}

}  // namespace
}  // namespace tarvolino
