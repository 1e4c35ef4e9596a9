/*
 * Tests reading and writing ini files through HeadlessPrivateProfile, comparing the bytes on disk
 * as well as the values read back. Section and key names match without regard to case, and lines
 * that a call does not concern have to stay as they were. Missing files read as empty, while a
 * write that cannot be done returns false and changes nothing.
 */
#include "platform/headless/headless_private_profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/temp_dir.h"

namespace tarvolino {
namespace {

std::string ReadBytes(const std::string& path)
{
    // Binary mode keeps CR LF as it is on each platform. A missing file gives an empty string,
    // just like an empty one.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    // The stream is a temporary, so the file is closed at the end of this statement and complete
    // before the profile reads it.
    std::ofstream(path, std::ios::binary) << bytes;
}

class HeadlessPrivateProfileTest : public ::testing::Test {
protected:
    testing::TempDir dir;
    // Has to follow dir, since members are initialised in the order of their declaration.
    std::string file = dir.File("TARVOLN.INI");
    HeadlessPrivateProfile profile;
};

TEST_F(HeadlessPrivateProfileTest, MissingFileReadsAsEmptyAndDeletesCreateNothing)
{
    EXPECT_EQ(profile.ReadString("General", "Runs", "dflt", 255, file), "dflt");
    EXPECT_TRUE(profile.SectionNames(file).empty());
    EXPECT_TRUE(profile.KeyNames("General", file).empty());
    // Deleting what is not there counts as success.
    EXPECT_TRUE(profile.DeleteKey("General", "Runs", file));
    EXPECT_TRUE(profile.DeleteSection("General", file));
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(HeadlessPrivateProfileTest, WritesReadBackAndKeepTheRestOfTheFile)
{
    WriteBytes(file, "; status\r\n[General]\r\nLongPath=C:\\Tarvolino\r\n\r\n[Other]\r\nx=1\r\n");

    // "general" finds [General], and the new key goes behind the section's last key, before the
    // blank line that parts it from [Other].
    ASSERT_TRUE(profile.WriteString("general", "DDEStatus", "OK", file));
    // An existing key gets its new value in place and keeps the spelling LongPath from the file.
    ASSERT_TRUE(profile.WriteString("General", "longpath", "D:\\Euro", file));
    ASSERT_TRUE(profile.WriteString("New", "Key", "Wert ä", file));
    ASSERT_TRUE(profile.Flush(file));
    EXPECT_EQ(ReadBytes(file), "; status\r\n[General]\r\nLongPath=D:\\Euro\r\nDDEStatus=OK\r\n\r\n[Other]\r\nx=1\r\n"
                               "\r\n[New]\r\nKey=Wert \xE4\r\n");
    EXPECT_EQ(profile.ReadString("GENERAL", "ddestatus", "", 255, file), "OK");
    EXPECT_EQ(profile.SectionNames(file), (std::vector<std::string>{"General", "Other", "New"}));
    EXPECT_EQ(profile.KeyNames("general", file), (std::vector<std::string>{"LongPath", "DDEStatus"}));

    ASSERT_TRUE(profile.DeleteKey("General", "DDEStatus", file));
    // The section's blank line goes with it, so a single one is left between the remaining two.
    ASSERT_TRUE(profile.DeleteSection("Other", file));
    EXPECT_EQ(ReadBytes(file), "; status\r\n[General]\r\nLongPath=D:\\Euro\r\n\r\n[New]\r\nKey=Wert \xE4\r\n");
}

TEST_F(HeadlessPrivateProfileTest, WriteLeavesNoTemporaryFileBehind)
{
    ASSERT_TRUE(profile.WriteString("General", "Runs", "1", file));
    // An empty value keeps the key as "Runs="; it does not delete it.
    ASSERT_TRUE(profile.WriteString("General", "Runs", "", file));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"TARVOLN.INI"});
    EXPECT_EQ(ReadBytes(file), "[General]\r\nRuns=\r\n");
}

TEST_F(HeadlessPrivateProfileTest, FailedWritesLeaveFilesAlone)
{
    // A directory where the file should be cannot be read, so it must not be replaced.
    const std::string occupied = dir.File("occupied.ini");
    std::filesystem::create_directory(occupied);
    EXPECT_FALSE(profile.WriteString("S", "k", "v", occupied));
    EXPECT_TRUE(std::filesystem::is_directory(occupied));
    EXPECT_EQ(profile.ReadString("S", "k", "d", 255, occupied), "d");

    EXPECT_FALSE(profile.WriteString("S", "k", "v", dir.File("no/such/dir.ini")));
    EXPECT_FALSE(profile.WriteString("S", "k", "v", ""));

    WriteBytes(file, "[S]\r\nk=1\r\n");
    // Written as it is, this value would end its line and start a section [T], so it is refused
    // and the file keeps its bytes.
    EXPECT_FALSE(profile.WriteString("S", "k", "a\r\n[T]", file));
    EXPECT_EQ(ReadBytes(file), "[S]\r\nk=1\r\n");
}

}  // namespace
}  // namespace tarvolino
