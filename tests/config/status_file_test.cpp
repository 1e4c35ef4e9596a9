/*
 * Checks where the status file is kept: in the Windows directory if that can be written, otherwise
 * in a per-user file. ChooseStatusFile is the writer's side and may create or tidy files,
 * FindStatusFile is the reader's side, and both must name the same path after each change of
 * rights. The tests work on real files below a temporary folder, and ReadOnlyFiles lets them
 * withdraw and restore write access to single files.
 */
#include "config/status_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/headless/headless_private_profile.h"
#include "platform/headless/headless_system.h"
#include "support/temp_dir.h"

namespace tarvolino {
namespace {

// Profile files on disk, where the files named as read-only refuse every write (as the
// Windows directory does for a standard user).
class ReadOnlyFiles final : public PrivateProfile {
public:
    // Full file paths, compared as exact strings, so an entry must be spelled just as the code
    // under test passes it. Tests change the set between calls.
    std::set<std::string> refused;

    std::string ReadString(std::string_view section, std::string_view key, std::string_view default_value,
                           std::size_t max_length, std::string_view file) override
    {
        return disk_.ReadString(section, key, default_value, max_length, file);
    }
    bool WriteString(std::string_view section, std::string_view key, std::string_view value,
                     std::string_view file) override
    {
        // For a refused file the && stops before disk_ is called, so the file is neither created
        // nor changed.
        return !refused.count(std::string(file)) && disk_.WriteString(section, key, value, file);
    }
    bool DeleteKey(std::string_view section, std::string_view key, std::string_view file) override
    {
        return !refused.count(std::string(file)) && disk_.DeleteKey(section, key, file);
    }
    bool DeleteSection(std::string_view section, std::string_view file) override
    {
        return !refused.count(std::string(file)) && disk_.DeleteSection(section, file);
    }
    bool Flush(std::string_view file) override { return disk_.Flush(file); }
    std::vector<std::string> SectionNames(std::string_view file) override { return disk_.SectionNames(file); }
    std::vector<std::string> KeyNames(std::string_view section, std::string_view file) override
    {
        return disk_.KeyNames(section, file);
    }

private:
    HeadlessPrivateProfile disk_;
};

TEST(StatusFile, WindowsDirectoryWhenWritableElsePerUserAndReadersAgree)
{
    testing::TempDir folder;
    HeadlessSystemDirectories directories(folder.Path());
    ReadOnlyFiles files;
    const std::string windows = WindowsStatusFile(directories);
    const std::string per_user = PerUserStatusFile(directories);
    EXPECT_EQ(std::filesystem::path(windows).parent_path(), folder.Path());
    // The per-user file lies in a directory of its own, while the other one lies directly in the
    // folder.
    EXPECT_EQ(std::filesystem::path(per_user).parent_path().filename(), "Tarvolino");

    // A standard user: the Windows directory refuses, the per-user file is made.
    files.refused.insert(windows);
    EXPECT_EQ(ChooseStatusFile(files, directories), per_user);
    EXPECT_TRUE(std::filesystem::exists(per_user));
    EXPECT_EQ(FindStatusFile(files, directories), per_user);
    TStatusFile status(files, per_user);
    ASSERT_TRUE(status.Write("Runs", "1"));
    ASSERT_TRUE(status.Write("DDEStatus", "OK"));
    EXPECT_EQ(status.Read("DDEStatus", 255), "OK");

    // Later with rights on the Windows directory: the per-user status keys go, and readers
    // follow to the Windows directory.
    files.refused.clear();
    // Written before the choice is made, so that the last check can show that choosing the file
    // leaves its other values in place.
    files.WriteString("General", "LongPath", "C:\\Programme\\Tarvolino", windows);
    EXPECT_EQ(ChooseStatusFile(files, directories), windows);
    // The default text tells a deleted key from one that is still there with an empty value.
    EXPECT_EQ(files.ReadString("General", "DDEStatus", "<missing>", 255, per_user), "<missing>");
    EXPECT_EQ(FindStatusFile(files, directories), windows);
    EXPECT_EQ(files.ReadString("General", "LongPath", "", 255, windows), "C:\\Programme\\Tarvolino");
}

TEST(StatusFile, ChoosingKeepsTheValuesThere)
{
    testing::TempDir folder;
    HeadlessSystemDirectories directories(folder.Path());
    HeadlessPrivateProfile files;
    const std::string windows = WindowsStatusFile(directories);
    // However ChooseStatusFile finds out that the file can be written, this value must come
    // through unchanged.
    files.WriteString("General", "Runs", "1", windows);
    EXPECT_EQ(ChooseStatusFile(files, directories), windows);
    EXPECT_EQ(files.ReadString("General", "Runs", "", 255, windows), "1");
    EXPECT_EQ(FindStatusFile(files, directories), windows);
}

}  // namespace
}  // namespace tarvolino
