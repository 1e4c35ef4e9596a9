#include "platform/win32/win32_file_system.h"

#include <windows.h>
#include <lzexpand.h>

#include <algorithm>
#include <optional>

#include "base/text_utils.h"
#include "platform/win32/wide_text.h"

namespace tarvolino {
namespace {

DWORD Attributes(std::string_view path)
{
    if (path.empty()) return INVALID_FILE_ATTRIBUTES;
    return GetFileAttributesW(Wide(path).c_str());
}

// Volume and file index name a file or folder whatever path spells it.
std::optional<BY_HANDLE_FILE_INFORMATION> Identity(std::string_view path)
{
    if (path.empty()) return std::nullopt;
    HANDLE file = CreateFileW(Wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    if (!known) return std::nullopt;
    return info;
}

// The expansion routines take the handles of the ordinary file API as HFILE; opening
// through them (LZOpenFile) would limit a path to 128 characters.
HFILE AsHfile(HANDLE file)
{
    return static_cast<HFILE>(reinterpret_cast<INT_PTR>(file));
}

// A source handle of the expansion routines, closed (with its file) by its owner.
class LzFile {
public:
    explicit LzFile(INT handle) : handle_(handle) {}
    ~LzFile()
    {
        if (handle_ >= 0) LZClose(handle_);
    }
    LzFile(const LzFile&) = delete;
    LzFile& operator=(const LzFile&) = delete;
    INT get() const { return handle_; }

private:
    INT handle_;
};

class Win32ExpandingSource final : public ExpandingSource {
public:
    explicit Win32ExpandingSource(INT handle) : source_(handle) {}

    // A plain source is copied byte for byte, a compressed one expanded, into a file
    // created afresh: never a file of another name, and never a folder of this one.
    bool CopyTo(std::string_view destination) override
    {
        HANDLE target = CreateFileW(Wide(destination).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (target == INVALID_HANDLE_VALUE) return false;
        const LONG copied = LZCopy(source_.get(), AsHfile(target));
        const bool closed = CloseHandle(target) != 0;
        return copied >= 0 && closed;
    }

private:
    LzFile source_;
};

}  // namespace

bool Win32FileSystem::FileExists(std::string_view path) const
{
    DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool Win32FileSystem::DirectoryExists(std::string_view path) const
{
    DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Win32FileSystem::SameDirectory(std::string_view a, std::string_view b) const
{
    const std::optional<BY_HANDLE_FILE_INFORMATION> first = Identity(a);
    const std::optional<BY_HANDLE_FILE_INFORMATION> second = Identity(b);
    return first && second && (first->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           first->dwVolumeSerialNumber == second->dwVolumeSerialNumber &&
           first->nFileIndexHigh == second->nFileIndexHigh && first->nFileIndexLow == second->nFileIndexLow;
}

bool Win32FileSystem::Copy(std::string_view source, std::string_view destination)
{
    return CopyFileW(Wide(source).c_str(), Wide(destination).c_str(), FALSE) != 0;
}

bool Win32FileSystem::Delete(std::string_view path)
{
    return DeleteFileW(Wide(path).c_str()) != 0;
}

bool Win32FileSystem::DeleteAtRestart(std::string_view path)
{
    return MoveFileExW(Wide(path).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != 0;
}

bool Win32FileSystem::ClearAttributes(std::string_view path)
{
    return SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_NORMAL) != 0;
}

bool Win32FileSystem::CreateDirectories(std::string_view path)
{
    // Each prefix that ends before a separator, then the whole path; a drive ("C:") and a
    // share's root cannot be created and need not be.
    std::string text(path);
    while (text.size() > 3 && (text.back() == '\\' || text.back() == '/')) text.pop_back();
    for (std::size_t at = text.find_first_of("\\/", 0); at != std::string::npos;
         at = text.find_first_of("\\/", at + 1)) {
        std::string prefix = text.substr(0, at);
        if (prefix.empty() || prefix.back() == ':' || DirectoryExists(prefix)) continue;
        CreateDirectoryW(Wide(prefix).c_str(), nullptr);
    }
    if (!DirectoryExists(text)) CreateDirectoryW(Wide(text).c_str(), nullptr);
    return DirectoryExists(text);
}

bool Win32FileSystem::RemoveEmptyDirectory(std::string_view path)
{
    return RemoveDirectoryW(Wide(path).c_str()) != 0;  // refuses a folder that is not empty
}

ExpandingOpen Win32FileSystem::OpenExpanding(std::string_view source)
{
    HANDLE file = CreateFileW(Wide(source).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // The system's codes for a missing file, path and denied access are the DOS ones.
        const DWORD error = GetLastError();
        return {nullptr, error != 0 ? static_cast<int>(error) : DosFileNotFound};
    }
    // The same handle back for a plain file, an expanding one for a compressed file.
    const INT handle = LZInit(AsHfile(file));
    if (handle < 0) {
        CloseHandle(file);
        return {nullptr, DosReadFault};
    }
    return {std::make_unique<Win32ExpandingSource>(handle), 0};
}

std::string Win32FileSystem::ShortPath(std::string_view path)
{
    std::wstring wide = Wide(path);
    DWORD size = GetShortPathNameW(wide.c_str(), nullptr, 0);
    if (size == 0) return std::string(path);
    std::wstring buffer(size, L'\0');
    DWORD n = GetShortPathNameW(wide.c_str(), buffer.data(), size);
    if (n == 0 || n >= size) return std::string(path);
    buffer.resize(n);
    return Narrow(buffer);
}

std::vector<char> Win32FileSystem::Drives() const
{
    std::vector<char> drives;
    DWORD mask = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        if (mask & (1u << i)) drives.push_back(static_cast<char>('A' + i));
    }
    return drives;
}

std::vector<std::string> Win32FileSystem::Subdirectories(std::string_view path) const
{
    return Entries(path, true);
}

std::vector<std::string> Win32FileSystem::Files(std::string_view path) const
{
    return Entries(path, false);
}

std::vector<std::string> Win32FileSystem::Entries(std::string_view path, bool folders) const
{
    std::string pattern(path);
    if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != '/') pattern += '\\';
    pattern += '*';
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(Wide(pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        std::wstring_view name(found.cFileName);
        const bool folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (folder == folders && name != L"." && name != L"..") {
            names.push_back(Narrow(name));
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return LowerCaseLatin1(a) < LowerCaseLatin1(b); });
    return names;
}

}  // namespace tarvolino
