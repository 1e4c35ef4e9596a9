/*
 * Checks the headless registry, a tree of keys and string values for two roots that can be kept in
 * a REGEDIT4 text file. The first tests use it in memory only, for names, paths and deletion. The
 * others give it a file and one of the saving modes, which decide when a change reaches the disk,
 * and then read that file directly or through a second registry. The last ones make saving or
 * loading fail and check that the old file, the values in memory and the reports survive.
 */
#include "platform/headless/headless_registry.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/resource.h>

namespace tarvolino {
namespace {

using testing::TempDir;
constexpr auto HKCU = RegistryRoot::CurrentUser;
constexpr auto HKLM = RegistryRoot::LocalMachine;

// A file that cannot be opened reads as an empty string, so a check that some text is absent says
// nothing about whether the file exists.
std::string Slurp(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sorted because directory_iterator promises no order. Comparing the whole listing also reveals
// temporary files left behind by a save.
std::vector<std::string> FilesIn(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// While it lives, no file of this process may grow beyond `bytes`: a write beyond fails
// as on a full disk.
class FileSizeLimit {
public:
    // By default SIGXFSZ ends the process when a write passes the limit. Ignoring the signal lets
    // the write fail with an error instead, which the registry can report.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. The hard limit stays as it was, because an ordinary user
        // could not raise it again.
        const rlimit limit{bytes, old_.rlim_max};
        active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // The limit holds for the whole process, so the object should live only around the write that
    // is meant to fail.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    bool active() const { return active_; }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
    // Stays false if the limit could not be set; a test must check it, or its write would simply
    // succeed.
    bool active_ = false;
};

void Spit(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary) << text;
}

TEST(HeadlessRegistry, NamesIgnoreCaseKeepTheirFirstSpellingAndListInRegistryOrder)
{
    HeadlessRegistry registry;
    ASSERT_TRUE(registry.WriteString(HKCU, "Software\\Tarvolino\\Profile Büro", "Key", "1"));
    // The second write finds the key and value under other spellings, the umlaut included, and
    // changes only the data. The names listed below are still those of the first write.
    EXPECT_TRUE(registry.WriteString(HKCU, "SOFTWARE\\tarvolino\\PROFILE BÜRO", "KEY", "2"));
    EXPECT_EQ(registry.ReadString(HKCU, "software\\TARVOLINO\\profile büro", "key"), "2");
    EXPECT_EQ(registry.SubKeys(HKCU, "Software\\Tarvolino"), std::vector<std::string>{"Profile Büro"});
    EXPECT_EQ(registry.ValueNames(HKCU, "Software\\Tarvolino\\Profile Büro"), std::vector<std::string>{"Key"});

    // Subkeys sort by their upper-case form ("_" after the letters); values keep their order.
    for (const char* name : {"b", "_x", "A", "Ä", "c"}) registry.CreateKey(HKCU, std::string("Order\\") + name);
    EXPECT_EQ(registry.SubKeys(HKCU, "Order"), (std::vector<std::string>{"A", "b", "c", "_x", "Ä"}));
    for (const char* name : {"z", "a", "M"}) registry.WriteString(HKCU, "Order", name, "");
    EXPECT_EQ(registry.ValueNames(HKCU, "Order"), (std::vector<std::string>{"z", "a", "M"}));

    // The two roots are separate trees.
    EXPECT_FALSE(registry.KeyExists(HKLM, "Software"));
    // A missing value is nullopt, which keeps it apart from an empty string.
    EXPECT_EQ(registry.ReadString(HKCU, "Software\\Tarvolino\\Profile Büro", "missing"), std::nullopt);
}

TEST(HeadlessRegistry, MalformedPathsAndNamesAreRefused)
{
    HeadlessRegistry registry;
    // A backslash in front, at the end or doubled, a NUL within a name, and a key name of 256
    // characters. The explicit length 9 keeps the NUL from ending the string early.
    for (const std::string& path : std::vector<std::string>{"\\Software", "Software\\", "Software\\\\Tarvolino",
                                                            std::string("Soft\0ware", 9), std::string(256, 'k')}) {
        EXPECT_FALSE(registry.WriteString(HKCU, path, "v", "x")) << path;
        EXPECT_FALSE(registry.CreateKey(HKCU, path)) << path;
        EXPECT_FALSE(registry.KeyExists(HKCU, path)) << path;
    }
    // The empty path means the root itself, and its empty listing shows that the refused calls
    // left no partial keys. 255 characters is the longest key name accepted.
    EXPECT_TRUE(registry.SubKeys(HKCU, "").empty());
    EXPECT_TRUE(registry.CreateKey(HKCU, std::string(255, 'k')));
    // A NUL in a value's name is refused, whereas in the data it only cuts the string short.
    EXPECT_FALSE(registry.WriteString(HKCU, "K", std::string("a\0b", 3), "x"));

    // A registry string ends at its first NUL byte.
    EXPECT_TRUE(registry.WriteString(HKCU, "K", "v", std::string("ab\0cd", 5)));
    EXPECT_EQ(registry.ReadString(HKCU, "K", "v"), "ab");
}

TEST(HeadlessRegistry, DeleteTreeRemovesTheWholeBranchOnly)
{
    HeadlessRegistry registry;
    registry.WriteString(HKCU, "Software\\Tarvolino\\General", "a", "1");
    registry.WriteString(HKCU, "Software\\Tarvolino\\Profile X\\Deep\\Deeper", "b", "2");
    // Shares its first letters with the deleted key but is a sibling, so matching by mere prefix
    // would wrongly remove it.
    registry.WriteString(HKCU, "Software\\Tarvolino2", "keep", "3");
    registry.WriteString(HKCU, "Software", "keep", "4");

    EXPECT_TRUE(registry.DeleteTree(HKCU, "software\\TARVOLINO"));
    EXPECT_FALSE(registry.KeyExists(HKCU, "Software\\Tarvolino"));
    EXPECT_FALSE(registry.KeyExists(HKCU, "Software\\Tarvolino\\Profile X\\Deep"));
    EXPECT_EQ(registry.SubKeys(HKCU, "Software"), std::vector<std::string>{"Tarvolino2"});
    EXPECT_EQ(registry.ReadString(HKCU, "Software", "keep"), "4");

    EXPECT_FALSE(registry.DeleteTree(HKCU, "Software\\Tarvolino"));
    // The empty path would be the whole root, which cannot be deleted.
    EXPECT_FALSE(registry.DeleteTree(HKCU, ""));
    EXPECT_TRUE(registry.DeleteValue(HKCU, "Software", "KEEP"));
    EXPECT_FALSE(registry.DeleteValue(HKCU, "Software", "keep"));
    // A key stays when its value is deleted.
    EXPECT_TRUE(registry.KeyExists(HKCU, "Software"));
}

TEST(HeadlessRegistry, EveryChangeIsInTheFileAndReadsBackExactly)
{
    TempDir dir;
    const auto file = dir.Path() / "registry.reg";
    // Byte 0 is left out because it ends a string. The other 255 include quotes, backslashes and
    // line ends, which the file format has to escape in data and, further down, in a value name.
    std::string everyByte;
    for (int c = 1; c < 256; ++c) everyByte += static_cast<char>(c);
    {
        HeadlessRegistry registry(file, RegistrySaving::EveryChange);
        EXPECT_TRUE(registry.LoadProblems().empty());
        ASSERT_TRUE(registry.WriteString(HKCU, "Software\\Tarvolino\\General", "every byte", everyByte));
        ASSERT_TRUE(registry.WriteString(HKCU, "Software\\Tarvolino\\Profile ]=[", everyByte, "€"));
        ASSERT_TRUE(registry.CreateKey(HKLM, "SOFTWARE\\Empty Key"));
        // Written already, before any flush or destruction.
        HeadlessRegistry reader(file, RegistrySaving::OnFlush);
        EXPECT_EQ(reader.ToRegedit4(), registry.ToRegedit4());
    }
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"registry.reg"});
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(Slurp(file).rfind("REGEDIT4\n", 0), 0u);

    HeadlessRegistry again(file, RegistrySaving::EveryChange);
    EXPECT_TRUE(again.LoadProblems().empty());
    EXPECT_EQ(again.ReadString(HKCU, "Software\\Tarvolino\\General", "every byte"), everyByte);
    EXPECT_EQ(again.ReadString(HKCU, "Software\\Tarvolino\\Profile ]=[", everyByte), "€");
    EXPECT_TRUE(again.KeyExists(HKLM, "Software\\Empty Key"));
    // The .bad copy is made only for a damaged file.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "registry.reg.bad"));
}

TEST(HeadlessRegistry, OnFlushWritesOnlyWhenAskedOrAtTheEnd)
{
    TempDir dir;
    const auto file = dir.Path() / "registry.reg";
    {
        HeadlessRegistry registry(file, RegistrySaving::OnFlush);
        registry.WriteString(HKCU, "K", "a", "1");
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_TRUE(registry.Flush());
        EXPECT_NE(Slurp(file).find("\"a\"=\"1\""), std::string::npos);
        registry.WriteString(HKCU, "K", "b", "2");
        // The second change is still only in memory; the destructor at the end of this block
        // writes it.
        EXPECT_EQ(Slurp(file).find("\"b\""), std::string::npos);
    }
    EXPECT_NE(Slurp(file).find("\"b\"=\"2\""), std::string::npos);
}

// A second native instance reads the settings but must leave the first one's files alone,
// even a damaged one (which would otherwise be copied to ".bad").
TEST(HeadlessRegistry, NeverSavingReadsTheFileAndWritesNothing)
{
    TempDir dir;
    const auto file = dir.Path() / "registry.reg";
    // The last line is damaged on purpose, to give the registry a reason to make a .bad copy.
    const std::string text = "REGEDIT4\n\n[HKEY_CURRENT_USER\\K]\n\"a\"=\"1\"\nnot a line\n";
    std::ofstream(file, std::ios::binary) << text;
    {
        HeadlessRegistry registry(file, RegistrySaving::Never);
        EXPECT_FALSE(registry.LoadProblems().empty());
        EXPECT_EQ(registry.ReadString(HKCU, "K", "a"), "1");
        // Changes work in memory as usual, and Flush reports success although it writes nothing.
        EXPECT_TRUE(registry.WriteString(HKCU, "K", "b", "2"));
        EXPECT_EQ(registry.ReadString(HKCU, "K", "b"), "2");
        EXPECT_TRUE(registry.Flush());
    }
    EXPECT_EQ(Slurp(file), text);
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"registry.reg"});
}

TEST(HeadlessRegistry, ScheduledSavingWritesOnceAfterABurstOfChanges)
{
    TempDir dir;
    const auto file = dir.Path() / "registry.reg";
    // Collects the save requests instead of running them, so the test decides when time passes.
    // Declared before the registry, whose scheduler refers to it.
    std::vector<std::function<void()>> scheduled;
    HeadlessRegistry registry(file, RegistrySaving::Scheduled);
    registry.SetSaveScheduler([&](std::function<void()> save) { scheduled.push_back(std::move(save)); });
    for (const char* name : {"a", "b", "c"}) EXPECT_TRUE(registry.WriteString(HKCU, "K", name, "1"));
    // The first change asks for a save and the next two join it. When it runs, it writes the state
    // of that moment, all three values.
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(file));
    scheduled[0]();
    EXPECT_EQ(HeadlessRegistry(file, RegistrySaving::OnFlush).ValueNames(HKCU, "K"),
              (std::vector<std::string>{"a", "b", "c"}));
    registry.DeleteValue(HKCU, "K", "b");
    // The earlier request has been carried out, so a new change needs a new one. This second
    // request is never run.
    EXPECT_EQ(scheduled.size(), 2u);

    registry.SetSaveScheduler({});  // without one, every change is saved at once
    registry.DeleteValue(HKCU, "K", "c");
    // The immediate save writes the whole state, so the removal of b, whose own save never ran, is
    // in the file too.
    EXPECT_EQ(HeadlessRegistry(file, RegistrySaving::OnFlush).ValueNames(HKCU, "K"), std::vector<std::string>{"a"});
}

TEST(HeadlessRegistry, AFailedWriteLeavesTheOldFileWholeAndIsReported)
{
    TempDir dir;
    const auto file = dir.Path() / "registry.reg";
    HeadlessRegistry registry(file, RegistrySaving::EveryChange);
    ASSERT_TRUE(registry.WriteString(HKCU, "K", "a", "old"));
    const std::string before = Slurp(file);

    {
        // The header REGEDIT4 with its line end is already 9 bytes long, so no registry file fits
        // into 8.
        FileSizeLimit full(8);
        ASSERT_TRUE(full.active());
        EXPECT_FALSE(registry.WriteString(HKCU, "K", "a", "new"));
    }
    EXPECT_NE(registry.LastSaveError().find("registry.reg"), std::string::npos);
    EXPECT_EQ(Slurp(file), before);
    // The unfinished attempt must not stay behind as a second file.
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"registry.reg"});
    EXPECT_EQ(registry.ReadString(HKCU, "K", "a"), "new");  // kept in memory meanwhile

    // With the limit gone, Flush tries again with the value kept in memory, and success clears the
    // error.
    EXPECT_TRUE(registry.Flush());
    EXPECT_TRUE(registry.LastSaveError().empty());
    EXPECT_EQ(HeadlessRegistry(file, RegistrySaving::OnFlush).ReadString(HKCU, "K", "a"), "new");
}

TEST(HeadlessRegistry, AnUnwritableFolderLeavesTheOldFileWhole)
{
    TempDir dir;
    const auto file = dir.Path() / "registry.reg";
    HeadlessRegistry registry(file, RegistrySaving::EveryChange);
    ASSERT_TRUE(registry.WriteString(HKCU, "K", "a", "old"));
    const std::string before = Slurp(file);
    // Files here can still be opened, but none can be created or renamed. The registry file keeps
    // its own permissions, so overwriting it in place would work; the refusal expected below shows
    // that a save needs a new entry in the folder.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    std::ofstream probe(dir.Path() / "probe");
    if (probe) {
        // The skip leaves the test at once, so the permissions must be given back first for the
        // folder to be removable.
        std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
        GTEST_SKIP() << "this user can write into a read-only folder (root); the failure is "
                        "simulated by AFailedWriteLeavesTheOldFileWholeAndIsReported";
    }
    EXPECT_FALSE(registry.WriteString(HKCU, "K", "a", "new"));
    // Restored before the remaining checks. The expectation above is not fatal, so this line is
    // reached even when it fails.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(Slurp(file), before);
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"registry.reg"});
}

TEST(HeadlessRegistry, ADamagedFileLoadsWhatIsReadableKeepsACopyAndReports)
{
    TempDir dir;
    const auto file = dir.Path() / "registry.reg";
    const std::string damaged = "REGEDIT4\n\n"
                                "[HKEY_CURRENT_USER\\Software\\Tarvolino\\General]\n"
                                "\"DefaultProfile\"=\"Work\"\n"
                                "\"Broken\"=\"no end\n"
                                "[HKEY_CLASSES_ROOT\\Foreign]\n"
                                "\"x\"=\"y\"\n"
                                "[HKEY_CURRENT_USER\\Software\\Tarvolino\\Profile Work]\n"
                                "\"ClipboardSearch\"=\"1\"\n"
                                "\x01\xFF\xFE garbage\n";
    Spit(file, damaged);

    HeadlessRegistry registry(file, RegistrySaving::EveryChange);
    const auto& problems = registry.LoadProblems();
    // Three problems, asserted because they are indexed below. The two unreadable lines come first
    // with their numbers, the foreign root last although it stands between them in the file.
    ASSERT_EQ(problems.size(), 3u);
    // Damaged is not unreadable: the rest of the file was loaded, so saving remains allowed.
    EXPECT_FALSE(registry.Unreadable());
    EXPECT_NE(problems[0].find("registry.reg:5:"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("registry.reg:10:"), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("HKEY_CLASSES_ROOT"), std::string::npos) << problems[2];
    EXPECT_EQ(registry.ReadString(HKCU, "Software\\Tarvolino\\General", "DefaultProfile"), "Work");
    EXPECT_EQ(registry.ReadString(HKCU, "Software\\Tarvolino\\Profile Work", "ClipboardSearch"), "1");
    // The copy exists right after loading, before the next save replaces the damaged original.
    EXPECT_EQ(Slurp(dir.Path() / "registry.reg.bad"), damaged);

    ASSERT_TRUE(registry.WriteString(HKCU, "Software\\Tarvolino\\General", "EntriesValid", "1"));
    HeadlessRegistry clean(file, RegistrySaving::OnFlush);
    EXPECT_TRUE(clean.LoadProblems().empty());
    EXPECT_EQ(clean.ReadString(HKCU, "Software\\Tarvolino\\General", "DefaultProfile"), "Work");
}

TEST(HeadlessRegistry, AnUnreadableFileIsReportedAndNeverOverwritten)
{
    TempDir dir;
    const auto file = dir.Path() / "registry.reg";
    // A folder in the file's place cannot be read by any user, root included, so this works
    // without changing permissions.
    std::filesystem::create_directory(file);
    HeadlessRegistry registry(file, RegistrySaving::EveryChange);
    ASSERT_EQ(registry.LoadProblems().size(), 1u);
    EXPECT_TRUE(registry.Unreadable());
    // Saving is refused because the content could not be read, and writing would destroy it
    // unseen. Flush, asked for directly, is refused as well.
    EXPECT_FALSE(registry.WriteString(HKCU, "K", "a", "1"));
    EXPECT_FALSE(registry.Flush());
    EXPECT_TRUE(std::filesystem::is_directory(file));
}

}  // namespace
}  // namespace tarvolino
