/*
 * Checks WriteFileAtomically and ReadFileBytes on real files, each test in its own temporary
 * folder. Listing the folder afterwards shows whether a temporary file was left beside the target.
 */
#include "base/file_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace tarvolino {
namespace {

// Sorted because directory_iterator gives no fixed order.
std::vector<std::string> FileNames(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileIo, AtomicWriteReplacesWholeFileByteForByte)
{
    testing::TempDir dir;
    const auto path = dir.Path() / "data.ini";
    // The length is given because the text holds a NUL, at which a plain C string would end.
    const std::string bytes("a\r\n\x80\xE4\0z", 7);
    // The old content is longer than the new, so a tail left from it would show in the comparison.
    ASSERT_TRUE(WriteFileAtomically(path, "old content that is longer"));
    ASSERT_TRUE(WriteFileAtomically(path, bytes));
    const FileBytes read = ReadFileBytes(path);
    EXPECT_EQ(read.status, FileReadStatus::Ok);
    EXPECT_EQ(read.bytes, bytes);
    EXPECT_EQ(FileNames(dir.Path()), std::vector<std::string>{"data.ini"});
}

TEST(FileIo, FailedRenameKeepsTheTargetAndRemovesTheTemporaryFile)
{
    testing::TempDir dir;
    const auto target = dir.Path() / "busy";
    // A file cannot be renamed over a folder that is not empty, which makes the last step fail.
    std::filesystem::create_directories(target / "inside");
    EXPECT_FALSE(WriteFileAtomically(target, "new"));
    EXPECT_TRUE(std::filesystem::is_directory(target / "inside"));
    EXPECT_EQ(FileNames(dir.Path()), std::vector<std::string>{"busy"});
}

// The state files carried document text readable by everybody (0644).
TEST(FileIo, AWrittenFileIsTheOwnersOnlyWhateverTheOldOneWas)
{
    testing::TempDir dir;
    const auto path = dir.Path() / "TARVOLN.INI";
    std::ofstream(path) << "open";
    // The old file starts open to everybody, so the narrow mode checked below cannot be inherited
    // from it.
    std::filesystem::permissions(path, std::filesystem::perms::all);
    ASSERT_TRUE(WriteFileAtomically(path, "[General]"));
    EXPECT_EQ(std::filesystem::status(path).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(ReadFileBytes(path).bytes, "[General]");
}

TEST(FileIo, ReadTellsMissingFromUnreadable)
{
    testing::TempDir dir;
    EXPECT_EQ(ReadFileBytes(dir.Path() / "none").status, FileReadStatus::Missing);
    // A folder exists but has no bytes to read, hence Failed and not Missing.
    EXPECT_EQ(ReadFileBytes(dir.Path()).status, FileReadStatus::Failed);
    // The parent folder is absent, and the write does not create it.
    EXPECT_FALSE(WriteFileAtomically(dir.Path() / "none" / "x", "v"));
}

}  // namespace
}  // namespace tarvolino
