/*
 * Carries out the installer's file operations on the host's file system, after HeadlessPaths has
 * turned each Windows path into a host path. The host calls take an error_code, so a failed
 * operation is reported as false, an empty list or a DOS error code and not as a file system
 * exception. Opening a source for expansion reads it whole into memory, and the source object
 * writes the plain or expanded bytes when CopyTo is called.
 */
#include "platform/headless/headless_file_system.h"

#include "base/file_io.h"
#include "base/text_utils.h"
#include "platform/headless/szdd.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <system_error>

namespace tarvolino {
namespace {

namespace fs = std::filesystem;

// Works on the bytes read at the open, so later changes to the source file have no effect. It
// refers to the path mapping inside the file system object and must not outlive it.
class HeadlessExpandingSource final : public ExpandingSource {
public:
    HeadlessExpandingSource(const HeadlessPaths& paths, std::string bytes) : paths_(paths), bytes_(std::move(bytes)) {}

    bool CopyTo(std::string_view destination) override
    {
        std::optional<std::string> expanded;
        if (IsSzdd(bytes_))
            expanded = ExpandSzdd(bytes_);
        else
            expanded = bytes_;
        // Decided before the destination is opened, so a source that cannot be expanded leaves an
        // existing destination untouched.
        if (!expanded) return false;
        std::ofstream out(paths_.HostPath(destination), std::ios::binary | std::ios::trunc);
        out.write(expanded->data(), static_cast<std::streamsize>(expanded->size()));
        // Closing writes out what is still buffered, so a late write error shows in the stream's
        // state before it is tested; a failed open shows there too.
        out.close();
        return static_cast<bool>(out);
    }

private:
    const HeadlessPaths& paths_;
    std::string bytes_;
};

// The DOS error of a failed open, from why the host refused it.
int DosErrorOfOpen(const fs::path& path)
{
    std::error_code error;
    // The order of the tests picks the code: a folder gives 5, a file in a missing folder 3, a
    // missing file in an existing folder 2. What exists but could not be read falls through to 5.
    if (fs::is_directory(path, error)) return DosAccessDenied;
    if (!fs::exists(path.parent_path(), error)) return DosPathNotFound;
    if (!fs::exists(path, error)) return DosFileNotFound;
    return DosAccessDenied;
}

}  // namespace

bool HeadlessFileSystem::FileExists(std::string_view path) const
{
    std::error_code error;
    return !path.empty() && fs::is_regular_file(paths_.HostPath(path), error);
}

bool HeadlessFileSystem::DirectoryExists(std::string_view path) const
{
    std::error_code error;
    return !path.empty() && fs::is_directory(paths_.HostPath(path), error);
}

bool HeadlessFileSystem::SameDirectory(std::string_view a, std::string_view b) const
{
    std::error_code error;
    // Compares the identity of the folders on the host and not their spelling, which is why both
    // must exist first.
    return DirectoryExists(a) && DirectoryExists(b) && fs::equivalent(paths_.HostPath(a), paths_.HostPath(b), error);
}

bool HeadlessFileSystem::Copy(std::string_view source, std::string_view destination)
{
    std::error_code error;
    const fs::path from = paths_.HostPath(source);
    if (!fs::is_regular_file(from, error)) return false;
    return fs::copy_file(from, paths_.HostPath(destination), fs::copy_options::overwrite_existing, error);
}

bool HeadlessFileSystem::Delete(std::string_view path)
{
    std::error_code error;
    const fs::path target = paths_.HostPath(path);
    // The file test is needed because remove would also delete an empty folder.
    return fs::is_regular_file(target, error) && fs::remove(target, error);
}

bool HeadlessFileSystem::DeleteAtRestart(std::string_view path)
{
    deletedAtRestart_.emplace_back(path);
    return true;
}

bool HeadlessFileSystem::ClearAttributes(std::string_view path)
{
    // Read-only stands for the host's missing write permission.
    std::error_code error;
    const fs::path target = paths_.HostPath(path);
    if (!fs::exists(target, error)) return false;
    // Adds the owner's rights and leaves the other permission bits as they are.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, error);
    return !error;
}

bool HeadlessFileSystem::CreateDirectories(std::string_view path)
{
    if (path.empty()) return false;
    std::error_code error;
    const fs::path target = paths_.HostPath(path);
    fs::create_directories(target, error);
    // The result of create_directories is false when the folder was already there, so the state
    // afterwards is asked instead; a file of that name gives false.
    return fs::is_directory(target, error);
}

bool HeadlessFileSystem::RemoveEmptyDirectory(std::string_view path)
{
    std::error_code error;
    const fs::path target = paths_.HostPath(path);
    // is_empty is also true for a file of zero length, so without the folder test such a file
    // would be deleted.
    if (!fs::is_directory(target, error) || !fs::is_empty(target, error)) return false;
    return fs::remove(target, error);
}

ExpandingOpen HeadlessFileSystem::OpenExpanding(std::string_view source)
{
    const fs::path path = paths_.HostPath(source);
    std::error_code error;
    if (source.empty() || !fs::is_regular_file(path, error)) return {nullptr, DosErrorOfOpen(path)};
    FileBytes read = ReadFileBytes(path);
    if (read.status != FileReadStatus::Ok) return {nullptr, DosErrorOfOpen(path)};
    return {std::make_unique<HeadlessExpandingSource>(paths_, std::move(read.bytes)), 0};
}

std::vector<char> HeadlessFileSystem::Drives() const
{
    std::vector<char> drives{'C'};
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        std::error_code error;
        if (letter != 'C' && fs::is_directory(paths_.DriveFolder(letter), error)) drives.push_back(letter);
    }
    // C is listed even without a folder and was put in first: with folders for A and D the list is
    // C, A, D before sorting and A, C, D after.
    std::sort(drives.begin(), drives.end());
    return drives;
}

std::vector<std::string> HeadlessFileSystem::Subdirectories(std::string_view path) const
{
    return Entries(path, true);
}

std::vector<std::string> HeadlessFileSystem::Files(std::string_view path) const
{
    return Entries(path, false);
}

std::vector<std::string> HeadlessFileSystem::Entries(std::string_view path, bool folders) const
{
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be opened gives an empty list. The loop advances with increment because
    // ++ would throw on a read error; here such an error ends the walk with the names found so
    // far.
    for (fs::directory_iterator it(paths_.HostPath(path), error), end; !error && it != end; it.increment(error)) {
        // Kept apart from the loop's error, so one entry that cannot be examined does not end the
        // listing.
        std::error_code ignored;
        if (it->is_directory(ignored) == folders) names.push_back(it->path().filename().string());
    }
    // The host returns entries in no particular order; folding the case puts "b" between "A" and
    // "C".
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return LowerCaseLatin1(a) < LowerCaseLatin1(b); });
    return names;
}

}  // namespace tarvolino
