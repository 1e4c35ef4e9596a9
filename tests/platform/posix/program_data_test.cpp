// Where a native program finds its data: the installed share folder, else its own folder.
#include "platform/posix/program_data.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"

namespace tarvolino {
namespace {

TEST(ProgramData, InstalledShareFolderFirstThenBesideTheProgram)
{
    testing::TempDir root;
    const std::filesystem::path prefix = root.Path() / "prefix";
    std::filesystem::create_directories(prefix / "bin");
    std::filesystem::create_directories(prefix / "share" / "tarvolino");
    std::filesystem::create_directories(root.Path() / "build");
    std::ofstream(prefix / "share" / "tarvolino" / "i18n.dat") << "[Allgemein]\n";

    const struct {
        std::filesystem::path program;
        std::filesystem::path folder;
    } cases[] = {
        {prefix / "bin" / "tarvoln", prefix / "share" / "tarvolino"},
        // A build folder has no share folder beside it.
        {root.Path() / "build" / "tarvoln", root.Path() / "build"},
        {"tarvoln", "."},
    };
    for (const auto& c : cases) EXPECT_EQ(ProgramDataFolder(c.program, "i18n.dat"), c.folder) << c.program;

    // A share folder without the data file is not the program's.
    std::filesystem::remove(prefix / "share" / "tarvolino" / "i18n.dat");
    EXPECT_EQ(ProgramDataFolder(prefix / "bin" / "tarvoln", "i18n.dat"), prefix / "bin");
}

TEST(ProgramData, TheRunningProgramIsThisTest)
{
    EXPECT_EQ(RunningProgramFile().filename(), "tarvolino_tests");
}

}  // namespace
}  // namespace tarvolino
