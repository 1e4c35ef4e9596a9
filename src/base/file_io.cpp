/*
 * Reads whole files and replaces them in one step. A writer fills a temporary file in the target's
 * folder, and Commit syncs it, closes it and renames it over the target. Until that rename the old
 * file is untouched, and on failure the temporary file is removed. Errors are reported through
 * return values and Ok(), and a failed write makes the writer refuse all further work.
 */
#include "base/file_io.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarvolino {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

FileHandle OpenForReading(const std::filesystem::path& path)
{
#ifdef _WIN32
    // Binary mode keeps line ends and a Ctrl-Z byte as they are.
    return FileHandle(_wfopen(path.c_str(), L"rb"));
#else
    return FileHandle(std::fopen(path.c_str(), "rb"));
#endif
}

bool SyncToDisk(std::FILE* file) noexcept
{
    // Moves the stdio buffer to the system first; the sync below covers only what has arrived
    // there.
    if (std::fflush(file) != 0) return false;
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

// A name of its own in path's folder, short whatever the length of path's name.
std::filesystem::path TemporaryName(const std::filesystem::path& path)
{
    static std::mt19937_64 generator{std::random_device{}()};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name = ".tarvolino-";
    std::uint64_t bits = generator();
    // Twelve digits of four bits each use 48 of the 64 random bits, lowest first.
    for (int i = 0; i < 12; ++i, bits >>= 4) name += kHex[bits & 15];
    name += ".tmp";
    // The same folder means the same file system, which the final rename needs.
    return path.parent_path() / name;
}

// Creates the file, failing when it exists.
std::FILE* CreateExclusively(const std::filesystem::path& path)
{
#ifdef _WIN32
    const int fd = _wopen(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    std::FILE* file = _fdopen(fd, "wb");
    // Without a stream nothing else owns the descriptor, so it is closed here.
    if (!file) _close(fd);
#else
    // Mode 0600 keeps others out while the content is being written.
    const int fd = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, "wb");
    if (!file) close(fd);
#endif
    return file;
}

// The permissions, owner and group of the file being replaced, where it exists.
void TakeOverAttributes(std::FILE* file, const std::filesystem::path& path)
{
#ifdef _WIN32
    (void)file;
    (void)path;
#else
    struct stat old {};
    if (stat(path.c_str(), &old) != 0) {
        // A new file gets the usual permissions of a new file.
        const mode_t mask = umask(0);
        // umask can only be read by setting it, so the old mask is put back at once. A mask of 022
        // gives the file 0644.
        umask(mask);
        (void)fchmod(fileno(file), 0666 & ~mask);
        return;
    }
    // Owner and group first: changing them may clear set-id bits that the mode restores.
    if (fchown(fileno(file), old.st_uid, old.st_gid) != 0) (void)fchown(fileno(file), static_cast<uid_t>(-1), old.st_gid);
    (void)fchmod(fileno(file), old.st_mode & 07777);
#endif
}

}  // namespace

FileBytes ReadFileBytes(const std::filesystem::path& path)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // Tested before error, which may be set for a missing file too.
    if (status.type() == std::filesystem::file_type::not_found) return {FileReadStatus::Missing, {}};
    if (error || status.type() == std::filesystem::file_type::directory) return {FileReadStatus::Failed, {}};

    FileHandle file = OpenForReading(path);
    if (!file) return {FileReadStatus::Failed, {}};
    FileBytes result{FileReadStatus::Ok, {}};
    char buffer[16384];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) result.bytes.append(buffer, count);
    // fread returns 0 both at the end and on an error; after an error the part already read is
    // dropped.
    if (std::ferror(file.get())) return {FileReadStatus::Failed, {}};
    return result;
}

AtomicFileWriter::AtomicFileWriter(const std::filesystem::path& path, NewFileAccess access)
    : path_(path), access_(access)
{
    // Each attempt draws a new name, so a name already taken costs only one try. After 16 failures
    // file_ stays null and Ok() is false.
    for (int attempt = 0; attempt < 16 && !file_; ++attempt) {
        temporary_ = TemporaryName(path_);
        file_ = CreateExclusively(temporary_);
    }
}

AtomicFileWriter::~AtomicFileWriter()
{
    // Commit sets file_ to null, so a committed file is not touched here.
    if (!file_) return;
    std::fclose(file_);
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
}

bool AtomicFileWriter::Write(std::string_view bytes)
{
    if (!Ok()) return false;
    // A short write sets failed_ for good, so Commit cannot put a partial file in place. Empty
    // bytes count as written.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
    return !failed_;
}

bool AtomicFileWriter::Commit()
{
    if (!Ok()) return false;
    // Created readable by its owner only; a user's file gets its own access back.
    if (access_ == NewFileAccess::AsReplacedFile) TakeOverAttributes(file_, path_);
    // The content must be on the disk before the rename, or a crash could leave the new name with
    // incomplete content.
    bool written = SyncToDisk(file_);
    // fclose stands first so that the file is closed even when the sync failed.
    written = std::fclose(file_) == 0 && written;
    file_ = nullptr;
    std::error_code error;
    // Replaces an existing target. The file is closed by now, as Windows would not normally rename
    // it while open.
    if (written) std::filesystem::rename(temporary_, path_, error);
    if (!written || error) {
        std::filesystem::remove(temporary_, error);
        failed_ = true;
        return false;
    }
    return true;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes)
{
    AtomicFileWriter writer(path);
    // When Write fails, Commit is skipped and the destructor removes the temporary file.
    return writer.Write(bytes) && writer.Commit();
}

}  // namespace tarvolino
