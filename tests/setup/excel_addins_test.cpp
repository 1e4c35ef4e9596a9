// Our add-in in Excel's "Open" entries: removed wherever it stands, never listed twice,
// the other add-ins kept.
#include "setup/excel_addins.h"

#include "platform/headless/headless_registry.h"
#include "setup/office_versions.h"

#include <gtest/gtest.h>

namespace tarvolino {
namespace {

// Cutting an entry leaves the blanks around it in place. An entry cut from the end leaves a
// trailing blank, one cut from the front a leading blank, and one cut from the middle two blanks
// in a row. Lower-casing reaches the umlaut and the /R switch too.
TEST(AddInsAusOpenEntfernen, CutsOurEntriesAndLowerCasesTheRest)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {"\"C:\\Programme\\Tarvolino\\Tarvoln8.XLA\"", ""},
        {"\"C:\\Andere\\Mappe.XLA\" \"C:\\Programme\\Tarvolino\\Tarvoln8.XLA\"", "\"c:\\andere\\mappe.xla\" "},
        {"\"C:\\T\\TARVOLN8.XLA\" \"C:\\Andere\\Mappe.XLA\"", " \"c:\\andere\\mappe.xla\""},
        {"\"C:\\T\\Tarvoln5.XLA\" /R \"C:\\ÄNDERN.XLA\" \"C:\\T\\Tarvoln8.XLA\"", " /r \"c:\\ändern.xla\" "},
        // An unquoted entry ends at the blanks around it: the entry before it stays whole.
        {"\"C:\\Andere\\Mappe.XLA\" C:\\T\\Tarvoln8.XLA C:\\B.XLA", "\"c:\\andere\\mappe.xla\"  c:\\b.xla"},
        {"C:\\T\\Tarvoln8.XLA", ""},
        // An unclosed quote runs to the end.
        {"\"C:\\A.XLA\" \"C:\\T\\Tarvoln8.XLA", "\"c:\\a.xla\" "},
    };
    // The comparison is exact, so a stray or missing blank fails the case; the input is printed to
    // tell which one.
    for (const auto& [value, expected] : cases) EXPECT_EQ(AddInsAusOpenEntfernen(value), expected) << value;
}

class ExcelEntriesTest : public ::testing::Test {
protected:
    // An optional keeps a missing value apart from one that is present but empty.
    std::optional<std::string> Read(std::string_view key, std::string_view name) const
    {
        return registry.ReadString(RegistryRoot::CurrentUser, key, name);
    }

    // The full paths are spelled out instead of being built from kExcel8Key, so a change to that
    // constant that moves the key fails these tests.
    static constexpr std::string_view kExcel = "Software\\Microsoft\\Office\\8.0\\Excel\\Microsoft Excel";
    static constexpr std::string_view kManager = "Software\\Microsoft\\Office\\8.0\\Excel\\Add-in Manager";
    static constexpr std::string_view kAddIn = "C:\\Programme\\Tarvolino\\Tarvoln8.XLA";
    HeadlessRegistry registry;
};

TEST_F(ExcelEntriesTest, RegisteringTwiceListsTheAddInOnceBesideTheOthers)
{
    registry.WriteString(RegistryRoot::CurrentUser, kExcel, "Open", "\"C:\\Andere\\Mappe.XLA\"");
    ExcelAddInEintragen(registry, kExcel8Key, kAddIn);
    // The second call has to drop the entry the first one added before it appends again. Cutting
    // leaves a blank after mappe.xla, and the expected text has a single blank there, so a second
    // separator must not be added.
    ExcelAddInEintragen(registry, kExcel8Key, kAddIn);
    EXPECT_EQ(Read(kExcel, "Open"), "\"c:\\andere\\mappe.xla\" \"C:\\Programme\\Tarvolino\\Tarvoln8.XLA\"");
}

TEST_F(ExcelEntriesTest, RegisteringWithoutAnOpenValueMakesOne)
{
    ExcelAddInEintragen(registry, kExcel8Key, kAddIn);
    EXPECT_EQ(Read(kExcel, "Open"), "\"C:\\Programme\\Tarvolino\\Tarvoln8.XLA\"");
    // Here the cut leaves nothing, so the entry must again stand without a leading blank.
    ExcelAddInEintragen(registry, kExcel8Key, kAddIn);
    EXPECT_EQ(Read(kExcel, "Open"), "\"C:\\Programme\\Tarvolino\\Tarvoln8.XLA\"");
}

TEST_F(ExcelEntriesTest, RemovalCleansOpenTheNumberedOpensAndTheAddInManager)
{
    registry.WriteString(RegistryRoot::CurrentUser, kExcel, "Open", "\"C:\\T\\Tarvoln8.XLA\" \"C:\\Andere.XLA\"");
    // The capitals in the name show that value names are matched regardless of case. Just the
    // quoted path goes: the value stays and holds "/r ".
    registry.WriteString(RegistryRoot::CurrentUser, kExcel, "OPEN1", "/R \"C:\\Programme\\Tarvolino\\Tarvoln8.XLA\"");
    registry.WriteString(RegistryRoot::CurrentUser, kExcel, "Open2", "\"C:\\Zweite.XLA\"");
    registry.WriteString(RegistryRoot::CurrentUser, kExcel, "Opener", "\"C:\\Tarvoln\\Fremd.XLA\"");
    // In this key the path is the value's name and its data is empty, so removal deletes the whole
    // value. The spelling differs from kAddIn in case and must still match.
    registry.WriteString(RegistryRoot::CurrentUser, kManager, "c:\\programme\\tarvolino\\tarvoln8.xla", "");
    registry.WriteString(RegistryRoot::CurrentUser, kManager, "C:\\Andere.XLA", "");
    ExcelEintraegeEntfernen(registry, kExcel8Key, kAddIn);
    EXPECT_EQ(Read(kExcel, "Open"), " \"c:\\andere.xla\"");
    EXPECT_EQ(Read(kExcel, "OPEN1"), "/r ");
    EXPECT_EQ(Read(kExcel, "Open2"), "\"C:\\Zweite.XLA\"");           // ours is not there: untouched
    EXPECT_EQ(Read(kExcel, "Opener"), "\"C:\\Tarvoln\\Fremd.XLA\"");  // no start-up entry
    EXPECT_EQ(registry.ValueNames(RegistryRoot::CurrentUser, kManager), std::vector<std::string>{"C:\\Andere.XLA"});
}

TEST_F(ExcelEntriesTest, RemovalCreatesNothing)
{
    ExcelEintraegeEntfernen(registry, kExcel7Key, kAddIn);
    // Checking the parent key catches an empty key left behind at a lower level as well.
    EXPECT_FALSE(registry.KeyExists(RegistryRoot::CurrentUser, "Software\\Microsoft\\Excel"));
}

}  // namespace
}  // namespace tarvolino
