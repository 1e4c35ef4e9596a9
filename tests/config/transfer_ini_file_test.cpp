/*
 * Checks how TTransferIniFile keeps sections and values as text below one registry key. A single
 * Transfer call serves both directions: its first argument is true to write the variable and false
 * to read into it, and on reading the variable's old content is the default. The tests look at the
 * registry directly as well as through the store, so that an error made the same way in writing
 * and reading still shows. Section names are single key names, not paths.
 */
#include "config/transfer_ini_file.h"

#include "platform/headless/headless_registry.h"

#include <gtest/gtest.h>

#include <optional>

namespace tarvolino {
namespace {

constexpr auto HKCU = RegistryRoot::CurrentUser;
constexpr const char* Store = "Software\\Tarvolino";
constexpr const char* General = "Software\\Tarvolino\\General";

TEST(TTransferIniFile, ReadsEachFormAsTheTableSays)
{
    // The integer is 0 unless the whole text is a number that fits 32 bits: "12a", " 12" and
    // "2147483648" all give 0. The flag is false only for "0" and the empty text, so "yes" gives
    // integer 0 but flag true. The lowest integer is written as -2147483647 - 1 because 2147483648
    // does not fit an int before the minus is applied.
    struct Case {
        std::optional<const char*> stored;  // nothing: the key is missing
        int integer;
        bool flag;
    };
    // Start values before each read: "keep", 42, and both flags.
    const Case cases[] = {
        {"12", 12, true},
        {"-7", -7, true},
        {"+3", 3, true},
        {"+-3", 0, true},
        {"0", 0, false},
        {"1", 1, true},
        {"12a", 0, true},
        {"yes", 0, true},
        {"", 0, false},
        {" 12", 0, true},
        {"2147483647", 2147483647, true},
        {"2147483648", 0, true},
        {"-2147483648", -2147483647 - 1, true},
        {"0x10", 0, true},
        {std::nullopt, 42, true},
    };
    for (const auto& c : cases) {
        const std::string label = c.stored ? std::string("stored \"") + *c.stored + "\"" : "missing";
        // A new registry for each case, so no value of an earlier case can be read where the key
        // should be missing.
        HeadlessRegistry registry;
        if (c.stored) registry.WriteString(HKCU, General, "Key", *c.stored);
        TTransferIniFile store(registry, Store);

        std::string text = "keep";
        store.TransferString(false, "General", text, "Key");
        EXPECT_EQ(text, c.stored ? *c.stored : "keep") << label;

        int integer = 42;
        store.TransferInteger(false, "General", integer, "Key");
        EXPECT_EQ(integer, c.integer) << label;

        // Both start values are needed: with a missing key the flag must stay as it was, which one
        // start value could not tell from a fixed result.
        for (bool start : {false, true}) {
            bool flag = start;
            store.TransferBool(false, "General", flag, "Key");
            EXPECT_EQ(flag, c.stored ? c.flag : start) << label << ", start " << start;
        }
    }
}

TEST(TTransferIniFile, WritesEveryValueAsText)
{
    HeadlessRegistry registry;
    TTransferIniFile store(registry, Store);
    std::string text = "Währung €";
    int negative = -12;
    int zero = 0;
    bool yes = true;
    bool no = false;
    store.TransferString(true, "Profile A", text, "Text");
    store.TransferInteger(true, "Profile A", negative, "Negative");
    store.TransferInteger(true, "Profile A", zero, "Zero");
    store.TransferBool(true, "Profile A", yes, "Yes");
    store.TransferBool(true, "Profile A", no, "No");
    // Reads past the store, to see the text that is really kept.
    const auto read = [&](const char* key) { return registry.ReadString(HKCU, "Software\\Tarvolino\\Profile A", key); };
    EXPECT_EQ(read("Text"), "Währung €");
    EXPECT_EQ(read("Negative"), "-12");
    EXPECT_EQ(read("Zero"), "0");
    EXPECT_EQ(read("Yes"), "1");
    EXPECT_EQ(read("No"), "0");

    // Read back through the same calls, into variables holding other values.
    std::string text2 = "x";
    int negative2 = 5;
    bool yes2 = false;
    bool no2 = true;
    // Section and key are spelled in lower case here; they must still find "Profile A" and "Text".
    store.TransferString(false, "profile a", text2, "text");
    store.TransferInteger(false, "Profile A", negative2, "Negative");
    store.TransferBool(false, "Profile A", yes2, "Yes");
    store.TransferBool(false, "Profile A", no2, "No");
    EXPECT_EQ(text2, text);
    EXPECT_EQ(negative2, -12);
    EXPECT_TRUE(yes2);
    EXPECT_FALSE(no2);
}

TEST(TTransferIniFile, SectionOperations)
{
    HeadlessRegistry registry;
    TTransferIniFile store(registry, Store);
    EXPECT_TRUE(store.ReadSections().empty());
    EXPECT_FALSE(store.SectionExists("General"));

    store.WriteString("General", "Int1", "");
    store.WriteString("Profile Work", "A", "1");
    store.WriteString("Profile Work", "B", "2");
    registry.CreateKey(HKCU, "Software\\Tarvolino\\Profile Empty");
    // A key below a section is no section of its own and no value of its parent, so neither list
    // below may show "Nested" or "C".
    registry.WriteString(HKCU, "Software\\Tarvolino\\Profile Work\\Nested", "C", "3");

    // The list is sorted by name, not by creation, and a key without values counts as a section.
    EXPECT_EQ(store.ReadSections(), (std::vector<std::string>{"General", "Profile Empty", "Profile Work"}));
    EXPECT_TRUE(store.SectionExists("Profile Empty"));
    EXPECT_EQ(store.ReadSection("Profile Work"), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(store.ValueExists("General", "int1"));
    EXPECT_EQ(store.ReadString("Profile Work", "B", "d"), "2");
    EXPECT_EQ(store.ReadString("Profile Work", "Z", "d"), "d");

    EXPECT_TRUE(store.DeleteKey("Profile Work", "A"));
    // Erasing ignores case and takes the keys below the section with it.
    EXPECT_TRUE(store.EraseSection("PROFILE WORK"));
    EXPECT_FALSE(registry.KeyExists(HKCU, "Software\\Tarvolino\\Profile Work\\Nested"));
    EXPECT_EQ(store.ReadSections(), (std::vector<std::string>{"General", "Profile Empty"}));
    EXPECT_FALSE(store.EraseSection("Profile Work"));
}

TEST(TTransferIniFile, SectionNamesNeverLeaveTheStoresKey)
{
    HeadlessRegistry registry;
    registry.WriteString(HKCU, "Software\\Secret", "Password", "hidden");
    registry.WriteString(HKCU, "Software\\Tarvolino\\Profile A\\B", "Key", "nested");
    TTransferIniFile store(registry, Store);

    // Names that are empty, consist of one or two dots, contain a backslash or a null character,
    // or exceed 255 characters. The length 8 is given because a plain literal would end at the
    // null, as "Gen".
    const std::string hostile[] = {
        "",
        ".",
        "..",
        "..\\Secret",
        "Profile A\\B",
        "\\",
        "Profile \\..\\..\\Secret",
        "General\\",
        std::string("Gen\0eral", 8),
        std::string(256, 'p'),
    };
    for (const auto& section : hostile) {
        EXPECT_FALSE(TTransferIniFile::IsValidSectionName(section)) << section;
        EXPECT_FALSE(store.WriteString(section, "Password", "overwritten")) << section;
        std::string value = "default";
        // "Password" exists in the neighbouring Secret key and "Key" in the nested one, so a name
        // taken as a path would replace the default.
        store.TransferString(false, section, value, "Password");
        store.TransferString(false, section, value, "Key");
        EXPECT_EQ(value, "default") << section;
        bool flag = true;
        store.TransferBool(true, section, flag, "Flag");
        EXPECT_FALSE(store.EraseSection(section)) << section;
        EXPECT_FALSE(store.SectionExists(section)) << section;
        EXPECT_TRUE(store.ReadSection(section).empty()) << section;
    }
    EXPECT_EQ(registry.ReadString(HKCU, "Software\\Secret", "Password"), "hidden");
    EXPECT_EQ(registry.SubKeys(HKCU, "Software"), (std::vector<std::string>{"Secret", "Tarvolino"}));
    EXPECT_EQ(registry.SubKeys(HKCU, Store), std::vector<std::string>{"Profile A"});
    EXPECT_EQ(registry.ValueNames(HKCU, "Software\\Tarvolino\\Profile A"), std::vector<std::string>{});

    // Dots and blanks inside a name are ordinary characters of one key.
    for (const char* section : {"Profile ..", "Profile . ", "...", " x "}) {
        EXPECT_TRUE(store.WriteString(section, "Key", "v")) << section;
        EXPECT_EQ(store.ReadString(section, "Key", ""), "v") << section;
    }
    // "Profile A" and the four names just written.
    EXPECT_EQ(registry.SubKeys(HKCU, Store).size(), 5u);
}

}  // namespace
}  // namespace tarvolino
