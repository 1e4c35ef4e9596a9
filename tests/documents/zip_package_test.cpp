/*
 * Writes small archives to a temporary directory, opens them with TZipPackage and checks what
 * comes back. The first test follows the rewriting path: a package without replacements must give
 * back its own bytes, and a changed one is saved, read by libzip and opened again. The other two
 * follow refusals, which arrive as BadDocument. Some archives are turned down while the package is
 * constructed, but an oversized or damaged part fails only when it is read.
 */
#include "documents/zip_package.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "documents/test_zip.h"
#include "support/temp_dir.h"

namespace tarvolino {
namespace {

using testing::FileContent;
using testing::ReadTestZip;
using testing::TTestEntry;
using testing::WriteTestZip;

// Joins the chunks that Rewrite hands to its sink into one string. The map key is the entry's
// index in the archive, and the sink returns true for each chunk, so the whole archive is
// collected.
std::string Rewritten(const TZipPackage& package, const std::map<std::size_t, std::string>& replaced)
{
    std::string out;
    EXPECT_TRUE(package.Rewrite(replaced, [&](std::string_view bytes) {
        out += bytes;
        return true;
    }));
    return out;
}

TEST(ZipPackage, RewritesOnlyTheReplacedEntryKeepingOrderCompressionAndRawBytes)
{
    testing::TempDir dir;
    const std::string path = dir.File("a.zip");
    // The indexes matter below: 1 (deflated) and 3 (stored) get replaced, 0 (stored) and 2
    // (deflated) stay, so both methods are met on both sides.
    WriteTestZip(path, {{"mimetype", "application/x-test", true},
                        {"content.xml", "<a>DM 10</a>"},
                        {"pictures/p.bin", std::string(3000, 'x')},
                        {"stored.xml", "<s>DM 5</s>", true}});
    const TZipPackage package(path);
    ASSERT_EQ(package.Entries().size(), 4u);
    EXPECT_EQ(package.Read(*package.Find("content.xml")), "<a>DM 10</a>");

    // Nothing replaced: the very bytes of the archive.
    EXPECT_EQ(Rewritten(package, {}), FileContent(path));

    const std::string out_path = dir.File("b.zip");
    ASSERT_TRUE(WriteFileAtomically(out_path, Rewritten(package, {{1, "<a>€ 5,11</a>"}, {3, "<s>neu</s>"}})));
    const auto entries = ReadTestZip(out_path);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0], std::make_pair(std::string("mimetype"), std::string("application/x-test")));
    EXPECT_EQ(entries[1].second, "<a>€ 5,11</a>");
    EXPECT_EQ(entries[2].second, std::string(3000, 'x'));
    EXPECT_EQ(entries[3].second, "<s>neu</s>");

    const TZipPackage rewritten(out_path);
    const std::string old_bytes = FileContent(path), new_bytes = FileContent(out_path);
    // The untouched entries must be copied raw, not packed again. Each side uses its own offsets,
    // because entry 2 moves when entry 1 in front of it changes its length.
    for (std::size_t i : {0u, 2u}) {
        const TZipEntry& before = package.Entries()[i];
        const TZipEntry& after = rewritten.Entries()[i];
        EXPECT_EQ(new_bytes.substr(after.LocalOffset, after.RawEnd - after.LocalOffset),
                  old_bytes.substr(before.LocalOffset, before.RawEnd - before.LocalOffset))
            << before.Name;
    }
    EXPECT_EQ(rewritten.Entries()[1].Method, package.Entries()[1].Method);
    EXPECT_EQ(rewritten.Entries()[3].Method, 0);  // stored stays stored

    // The same archive held in memory reads and rewrites alike.
    const TZipPackage in_memory(TZipPackage::InMemory{FileContent(path)});
    ASSERT_EQ(in_memory.Entries().size(), 4u);
    EXPECT_EQ(in_memory.Read(*in_memory.Find("content.xml")), "<a>DM 10</a>");
    EXPECT_EQ(Rewritten(in_memory, {}), FileContent(path));
    // Equal to the bytes saved above from the file-backed package, so the source of the archive
    // must not influence the output.
    EXPECT_EQ(Rewritten(in_memory, {{1, "<a>€ 5,11</a>"}, {3, "<s>neu</s>"}}), new_bytes);
}

// Sets the "encrypted" flag of the first entry in its local header and directory record.
std::string MarkedEncrypted(std::string bytes)
{
    // The archive starts with the first local header, whose flags begin at byte 6. Bit 0 of the
    // flags means encrypted.
    bytes[6] = static_cast<char>(bytes[6] | 1);
    const std::size_t record = bytes.find("PK\x01\x02");
    // In a directory record the flags begin at byte 8, two bytes later than in a local header,
    // because one more version field comes before them.
    bytes[record + 8] = static_cast<char>(bytes[record + 8] | 1);
    return bytes;
}

TEST(ZipPackage, RefusesDamagedEncryptedAndHostileArchives)
{
    testing::TempDir dir;
    const std::string good = dir.File("good.zip");
    WriteTestZip(good, {{"content.xml", "<a>DM 10</a>"}, {"styles.xml", "<s/>"}});
    const std::string good_bytes = FileContent(good);

    // Both helpers return the path, so the table below can create its archives while it is being
    // initialized.
    auto write = [&](const std::string& name, const std::string& bytes) {
        EXPECT_TRUE(WriteFileAtomically(dir.File(name), bytes));
        return dir.File(name);
    };
    auto made = [&](const std::string& name, const std::vector<TTestEntry>& entries) {
        WriteTestZip(dir.File(name), entries);
        return dir.File(name);
    };
    // many.zip holds four entries, one above this limit. The other cases run with the default
    // limits.
    TPackageLimits few;
    few.MaxEntries = 3;
    // The message is only a part of the expected error text, enough to tell that the archive was
    // refused for the right reason. The last case packs 8 MiB of zero bytes, which deflate shrinks
    // to some kilobytes.
    const struct {
        std::string path;
        TPackageLimits limits;
        std::string message;
    } cases[] = {
        {write("empty.zip", ""), {}, "zip archive"},
        {write("cut.zip", good_bytes.substr(0, good_bytes.size() / 2)), {}, "no readable zip archive"},
        {write("text.zip", "Nur Text, DM 10"), {}, "no readable zip archive"},
        {write("encrypted.zip", MarkedEncrypted(good_bytes)), {}, "password"},
        {made("dots.zip", {{"../evil.xml", "x"}}), {}, "unsafe name"},
        {made("absolute.zip", {{"/etc/evil.xml", "x"}}), {}, "unsafe name"},
        {made("many.zip", {{"1", ""}, {"2", ""}, {"3", ""}, {"4", ""}}), few, "more than 3"},
        {made("bomb.zip", {{"zeros.xml", std::string(std::size_t{8} << 20, '\0')}}), {}, "zip bomb"},
    };
    for (const auto& c : cases) {
        // Read from the file, and from memory as a pipe's bytes are.
        for (const bool in_memory : {false, true}) {
            try {
                const TZipPackage package = in_memory ? TZipPackage(TZipPackage::InMemory{FileContent(c.path)}, c.limits)
                                                      : TZipPackage(c.path, c.limits);
                // Reached only if the constructor did not throw. An exception of another type is
                // not caught here and fails the whole test.
                ADD_FAILURE() << c.path << " was accepted";
            } catch (const BadDocument& bad) {
                EXPECT_NE(std::string(bad.what()).find(c.message), std::string::npos) << c.path << ": " << bad.what();
            }
        }
    }
}

TEST(ZipPackage, RefusesToUnpackAPartBeyondTheLimitOrDamaged)
{
    testing::TempDir dir;
    const std::string path = dir.File("a.zip");
    WriteTestZip(path, {{"big.xml", std::string(5000, 'a')}, {"small.xml", "<a/>", true}});
    TPackageLimits limits;
    limits.MaxPartSize = 4096;
    // Opening must succeed although big.xml has 5000 bytes against a limit of 4096. The limit
    // applies to the part being read, so the small one stays readable.
    const TZipPackage package(path, limits);
    EXPECT_THROW(package.Read(0), BadDocument);
    EXPECT_EQ(package.Read(1), "<a/>");

    // A stored entry whose bytes no longer match its checksum.
    std::string bytes = FileContent(path);
    // The entry is stored, so its text stands literally in the archive and can be found there.
    const std::size_t at = bytes.find("<a/>");
    // Turns <a/> into <b/>. The length stays the same, so only the checksum can reveal the change.
    bytes[at + 1] = 'b';
    const std::string damaged = dir.File("damaged.zip");
    ASSERT_TRUE(WriteFileAtomically(damaged, bytes));
    // Constructed outside EXPECT_THROW: the damage must not show until the part itself is read.
    const TZipPackage broken(damaged);
    EXPECT_THROW(broken.Read(1), BadDocument);
}

}  // namespace
}  // namespace tarvolino
