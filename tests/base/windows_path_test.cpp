#include "base/windows_path.h"

#include <gtest/gtest.h>

namespace tarvolino {
namespace {

TEST(WindowsPathTest, JoinPutsOneSeparatorBetweenFolderAndName)
{
    struct Case {
        const char* folder;
        const char* name;
        const char* joined;
    };
    const Case cases[] = {
        {"C:\\Programme\\Tarvolino", "Tarvoln.EXE", "C:\\Programme\\Tarvolino\\Tarvoln.EXE"},
        {"C:\\Programme\\Tarvolino\\", "Tarvoln.EXE", "C:\\Programme\\Tarvolino\\Tarvoln.EXE"},
        {"C:\\", "AUTOEXEC.BAT", "C:\\AUTOEXEC.BAT"},
        {"/home/anna/", "TARVOLN.INI", "/home/anna/TARVOLN.INI"},  // a host path keeps its own separator
        {"", "Tarvoln.hlp", "Tarvoln.hlp"},                         // no folder: relative to the current one
        {"C:\\Gruppe", "", "C:\\Gruppe\\"},
    };
    for (const Case& c : cases) EXPECT_EQ(JoinPath(c.folder, c.name), c.joined) << c.folder << " + " << c.name;
}

}  // namespace
}  // namespace tarvolino
