/*
 * Reads whole files into memory and replaces files in one step. A write goes to a new file beside
 * the target, is forced to disk, closed and only then renamed over the target, so a failure before
 * the rename leaves the old file as it was.
 */
#include "i18n/file_io.h"

#include <cstdio>
#include <memory>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tarvolino {
namespace {

// Drops the result of fclose, which is enough for reading; the writer closes its file itself to
// see it.
struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

FileHandle OpenFile(const std::filesystem::path& path, bool write)
{
#ifdef _WIN32
    return FileHandle(_wfopen(path.c_str(), write ? L"wb" : L"rb"));
#else
    if (!write) return FileHandle(std::fopen(path.c_str(), "rb"));
    // A new file readable by its owner only: the files kept hold settings and document
    // text. Never through a file or link that is already there.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    FileHandle file(::fdopen(fd, "wb"));
    if (!file) ::close(fd);
    return file;
#endif
}

bool SyncToDisk(std::FILE* file) noexcept
{
    // The C library's buffer must reach the system first, as the sync below covers only what the
    // system already has.
    if (std::fflush(file) != 0) return false;
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

std::filesystem::path TemporaryBeside(const std::filesystem::path& path)
{
    static std::mt19937_64 generator{std::random_device{}()};
    std::filesystem::path temporary = path;
    // The same folder means the same file system, which the rename needs.
    temporary += ".tmp" + std::to_string(generator() % 1000000000u);
    return temporary;
}

}  // namespace

FileBytes ReadFileBytes(const std::filesystem::path& path)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // Tested before error, which may also be set for a missing file.
    if (status.type() == std::filesystem::file_type::not_found) return {FileReadStatus::Missing, {}};
    if (error || status.type() == std::filesystem::file_type::directory) return {FileReadStatus::Failed, {}};

    FileHandle file = OpenFile(path, false);
    if (!file) return {FileReadStatus::Failed, {}};
    FileBytes result{FileReadStatus::Ok, {}};
    char buffer[16384];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) result.bytes.append(buffer, count);
    // fread returns 0 at the end and on failure alike; a partly read file counts as failed.
    if (std::ferror(file.get())) return {FileReadStatus::Failed, {}};
    return result;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes)
{
    const std::filesystem::path temporary = TemporaryBeside(path);
    bool written = false;
    if (FileHandle file = OpenFile(temporary, true)) {
        written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() && SyncToDisk(file.get());
        // fclose stands first so that it runs even after a failed write, and release keeps the
        // handle from closing the file again.
        written = std::fclose(file.release()) == 0 && written;
    } else {
        return false;
    }
    std::error_code error;
    if (written) std::filesystem::rename(temporary, path, error);
    if (!written || error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace tarvolino
