/*
 * Checks the headless file system, which maps Windows paths onto a host folder and reports success
 * or failure as the Windows calls would. The fixture gives each test a fresh temporary root. A
 * test usually acts through Windows paths such as C:\Programme and then looks at the same place
 * through std::filesystem, so an error in the path mapping cannot hide itself. The later tests add
 * compressed files: mscompress packs them, OpenExpanding opens them and CopyTo writes the unpacked
 * bytes.
 */
#include "platform/headless/headless_file_system.h"

#include <gtest/gtest.h>

#include "base/file_io.h"
#include "platform/headless/szdd.h"
#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <random>

namespace tarvolino {
namespace {

namespace fs = std::filesystem;

// Makes the parent folders first, because an ofstream does not create them. The stream is a
// temporary, so it is flushed and closed at the end of the statement and the next call sees the
// whole file.
void WriteBytes(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Bytes(const fs::path& path)
{
    return ReadFileBytes(path).bytes;
}

class HeadlessFileSystemTest : public ::testing::Test {
protected:
    // Must stay declared before files: members are initialized in declaration order, and files
    // takes its root from dir. In the reverse order of destruction the folder also outlives its
    // user.
    testing::TempDir dir;
    HeadlessFileSystem files{dir.Path()};
    // Host path of a file on drive C, spelled exactly as on disk and with forward slashes. The
    // rest must be relative, since a leading slash would make the path operator drop the root.
    fs::path C(const std::string& rest) const { return dir.Path() / "drive_c" / rest; }
};

TEST_F(HeadlessFileSystemTest, WindowsPathsLieBelowTheRootAndMatchWithoutCase)
{
    const HeadlessPaths& paths = files.Paths();
    // Only this folder exists on the host. The mixed-case row can therefore take its spelling from
    // disk, while the rows for Neu and drive D show that mapping a path does not need the target
    // to exist.
    fs::create_directories(C("Programme/Tarvolino"));
    struct Case {
        std::string windows;
        fs::path host;
    } cases[] = {
        {"C:\\Programme\\Tarvolino", C("Programme/Tarvolino")},
        {"c:/PROGRAMME/tarvolino\\", C("Programme/Tarvolino")},           // existing spelling wins
        {"C:\\Programme\\Neu\\Datei.TXT", C("Programme/Neu/Datei.TXT")},  // not there yet: as written
        {"D:\\", dir.Path() / "drive_d"},
        {"\\Programme", C("Programme")},                                    // the current drive
        {"C:\\..\\..\\Programme", C("Programme")},                          // no way above a drive's root
        {"TARVOLN.INI", dir.Path() / "TARVOLN.INI"},                        // bare name: Windows directory
        {(dir.Path().string() + "\\Programme"), dir.Path() / "Programme"},  // a host folder, extended
    };
    for (const Case& c : cases) EXPECT_EQ(paths.HostPath(c.windows), c.host) << c.windows;
}

TEST_F(HeadlessFileSystemTest, FoldersAreMadeWithParentsAndRemovedOnlyWhenEmpty)
{
    EXPECT_FALSE(files.DirectoryExists("C:\\Programme\\Tarvolino"));
    // The trailing backslash is accepted and adds no further level.
    ASSERT_TRUE(files.CreateDirectories("C:\\Programme\\Tarvolino\\"));
    EXPECT_TRUE(fs::is_directory(C("Programme/Tarvolino")));
    EXPECT_TRUE(files.DirectoryExists("c:\\programme\\TARVOLINO"));
    EXPECT_TRUE(files.CreateDirectories("C:\\Programme\\Tarvolino"));  // there already
    EXPECT_FALSE(files.FileExists("C:\\Programme\\Tarvolino"));        // a folder is no file

    // This file serves two refusals: its path cannot become a folder, and its presence keeps the
    // folder above from being removed. Once Delete has taken it away, RemoveEmptyDirectory
    // succeeds.
    WriteBytes(C("Programme/Tarvolino/Tarvoln.EXE"), "MZ");
    EXPECT_FALSE(files.CreateDirectories("C:\\Programme\\Tarvolino\\Tarvoln.EXE"));  // a file is in the way
    EXPECT_FALSE(files.RemoveEmptyDirectory("C:\\Programme\\Tarvolino"));
    EXPECT_TRUE(files.FileExists("C:\\Programme\\Tarvolino\\TARVOLN.exe"));
    EXPECT_TRUE(files.Delete("C:\\Programme\\Tarvolino\\TARVOLN.exe"));
    EXPECT_FALSE(files.Delete("C:\\Programme\\Tarvolino\\TARVOLN.exe"));
    EXPECT_FALSE(files.Delete("C:\\Programme\\Tarvolino"));  // folders go another way
    EXPECT_TRUE(files.RemoveEmptyDirectory("C:\\Programme\\Tarvolino"));
    EXPECT_FALSE(fs::exists(C("Programme/Tarvolino")));
    EXPECT_FALSE(files.RemoveEmptyDirectory("C:\\Programme\\Tarvolino"));
}

TEST_F(HeadlessFileSystemTest, CopyOverwritesAndClearedAttributesLetTheOwnerWrite)
{
    WriteBytes(C("Quelle/I18N.DAT"), "neu \x80");
    // The old content has 14 bytes and the new one 5, so a copy that failed to truncate would
    // leave 9 stale bytes at the end. The spelling differs from the copy's target to show that no
    // second file appears beside this one.
    WriteBytes(C("Ziel/i18n.dat"), "alt und l\xE4nger");
    ASSERT_TRUE(files.Copy("C:\\Quelle\\I18N.DAT", "C:\\Ziel\\I18N.DAT"));
    EXPECT_EQ(Bytes(C("Ziel/i18n.dat")), "neu \x80");  // the existing file, whatever its case
    EXPECT_FALSE(files.Copy("C:\\Quelle\\Fehlt.DAT", "C:\\Ziel\\Fehlt.DAT"));
    // A failed copy must not leave an empty target behind.
    EXPECT_FALSE(fs::exists(C("Ziel/Fehlt.DAT")));

    // Leaves the read bit alone, the host's counterpart of a read-only file. Only the owner's
    // write bit is checked afterwards.
    fs::permissions(C("Ziel/i18n.dat"), fs::perms::owner_read);
    ASSERT_TRUE(files.ClearAttributes("C:\\Ziel\\i18n.dat"));
    EXPECT_NE(fs::status(C("Ziel/i18n.dat")).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_FALSE(files.ClearAttributes("C:\\Ziel\\Fehlt.gid"));
}

TEST_F(HeadlessFileSystemTest, FailedOpensGiveTheirDosErrorCodes)
{
    // The three rows differ in what is missing: the file in an existing folder, the folder itself,
    // or nothing at all where the name belongs to a folder and cannot be opened as a file.
    fs::create_directories(C("Quelle/Ordner"));
    struct Case {
        const char* path;
        int code;
    } cases[] = {
        {"C:\\Quelle\\Fehlt.EXE", DosFileNotFound},
        {"C:\\Fehlt\\Tarvoln.EXE", DosPathNotFound},
        {"C:\\Quelle\\Ordner", DosAccessDenied},
    };
    for (const Case& c : cases) {
        ExpandingOpen opened = files.OpenExpanding(c.path);
        EXPECT_EQ(opened.source, nullptr) << c.path;
        EXPECT_EQ(opened.dosError, c.code) << c.path;
    }
}

// Files packed by the system's compressor (made here by mscompress) come out as they went
// in; plain files are copied unchanged.
TEST_F(HeadlessFileSystemTest, ExpandingCopyUnpacksCompressedFilesByteForByte)
{
    // The fixed seed gives the same bytes in every run. Noise hardly repeats, so it exercises
    // literals rather than back references.
    std::mt19937 random(7);
    std::string noise(10000, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    std::string repeated;
    // The number runs from 0 to 16, which makes lines of 18 or 19 bytes and 14729 bytes in all.
    // That is more than the format's 4096-byte window, so the window has to wrap around.
    for (int i = 0; i < 800; ++i) repeated += "Tarvolino \x80 " + std::to_string(i % 17) + " DM\r\n";
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"LEER.TXT", ""},
        {"KURZ.TXT", "hello hello hello world\n"},
        {"BLANKS.TXT", std::string(5000, ' ') + "x"},  // references into the blank window
        {"LANG.TXT", repeated},
        {"NOISE.BIN", noise},
    };
    for (const auto& c : cases) {
        const fs::path plain = C(std::string("Quelle/") + c.name);
        WriteBytes(plain, c.content);
        // The single quotes keep the shell from interpreting the path, which must itself hold no
        // single quote.
        const std::string command = "mscompress '" + plain.string() + "' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << "mscompress is needed (scripts/deps.sh build): " << command;
        const std::string packed = std::string("C:\\Quelle\\") + c.name + "_";
        // Makes sure that the file really is compressed; otherwise a plain copy could pass for a
        // successful expansion.
        ASSERT_TRUE(IsSzdd(Bytes(plain.string() + "_"))) << c.name;

        ExpandingOpen opened = files.OpenExpanding(packed);
        ASSERT_NE(opened.source, nullptr) << c.name;
        EXPECT_EQ(opened.dosError, 0);
        ASSERT_TRUE(opened.source->CopyTo(std::string("C:\\Ziel.") + c.name)) << c.name;
        EXPECT_EQ(Bytes(dir.Path() / "drive_c" / (std::string("Ziel.") + c.name)), c.content) << c.name;

        // The uncompressed original goes through the same call. Kopie.BIN is reused by every row,
        // and from LANG.TXT to NOISE.BIN it has to shrink from 14729 to 10000 bytes.
        ExpandingOpen unpacked = files.OpenExpanding(std::string("C:\\Quelle\\") + c.name);
        ASSERT_NE(unpacked.source, nullptr);
        ASSERT_TRUE(unpacked.source->CopyTo("C:\\Kopie.BIN"));
        EXPECT_EQ(Bytes(C("Kopie.BIN")), c.content) << c.name;
    }
}

TEST_F(HeadlessFileSystemTest, DamagedCompressedFileIsNotCopied)
{
    // The length is given because the data holds NUL bytes, and the literal is split because the A
    // would otherwise join the hex escape before it. The size field 0x18 promises 24 bytes. Flag
    // byte 0xBF, read from the lowest bit, means six literals, a reference and a literal. The
    // reference F0 F9 points to 0xFF0, where output begins in the window, with length 9 + 3 = 12,
    // so it overlaps its own output: 6 + 12 + 1 + 5 = 24.
    const std::string whole("SZDD\x88\xF0\x27\x33"
                            "A\0\x18\0\0\0\xBFhello \xF0\xF9w\x1Forld\n",
                            30);
    EXPECT_EQ(ExpandSzdd(whole), "hello hello hello world\n");
    // The cuts drop the last literal, stop within the first hello, and leave just the 14-byte
    // header. The header is whole in each case, so opening succeeds and the damage shows only in
    // CopyTo.
    for (std::size_t cut : {whole.size() - 1, std::size_t{20}, std::size_t{14}}) {
        WriteBytes(C("Kaputt.TX_"), whole.substr(0, cut));
        ExpandingOpen opened = files.OpenExpanding("C:\\Kaputt.TX_");
        ASSERT_NE(opened.source, nullptr);
        EXPECT_FALSE(opened.source->CopyTo("C:\\Kaputt.TXT")) << cut;
    }
    // A header that promises more than any data could give is refused before any work.
    std::string huge = whole;
    // Byte 13 is the highest of the little-endian size, which becomes 0x7F000018, over two billion
    // bytes from 16 bytes of data.
    huge[13] = '\x7F';
    EXPECT_EQ(ExpandSzdd(huge), std::nullopt);
}

TEST_F(HeadlessFileSystemTest, DrivesFoldersAndShortPaths)
{
    EXPECT_EQ(files.Drives(), (std::vector<char>{'C'}));
    fs::create_directories(dir.Path() / "drive_d");
    EXPECT_EQ(files.Drives(), (std::vector<char>{'C', 'D'}));

    // Created out of order on purpose. The listing ignores case, so alt comes before Beta, where
    // plain byte order would put it last. Datei.txt must not appear, being a file.
    for (const char* folder : {"Programme", "alt", "Zubeh\xF6r", "Beta"}) fs::create_directories(C(folder));
    WriteBytes(C("Datei.txt"), "x");
    EXPECT_EQ(files.Subdirectories("C:\\"), (std::vector<std::string>{"alt", "Beta", "Programme", "Zubeh\xF6r"}));
    EXPECT_TRUE(files.Subdirectories("C:\\Fehlt").empty());
    // There are no 8.3 names here: the path comes back as given, even though this folder was never
    // made.
    EXPECT_EQ(files.ShortPath("C:\\Programme\\Tarvolino"), "C:\\Programme\\Tarvolino");
}

}  // namespace
}  // namespace tarvolino
