#include "platform/win32/win32_file_system.h"

#include <windows.h>
#include <lzexpand.h>

#include <algorithm>

#include "i18n/text_utils.h"
#include "platform/win32/wide_text.h"

namespace tarvolino {
namespace {

DWORD Attributes(std::string_view path)
{
    if (path.empty()) return INVALID_FILE_ATTRIBUTES;
    return GetFileAttributesW(Wide(path).c_str());
}

// An LZ handle closed with its owner.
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

    bool CopyTo(std::string_view destination) override
    {
        std::wstring wide = Wide(destination);
        OFSTRUCT info{};
        LzFile target(LZOpenFileW(wide.data(), &info, OF_CREATE | OF_WRITE));
        if (target.get() < 0) return false;
        return LZCopy(source_.get(), target.get()) >= 0;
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

bool Win32FileSystem::Copy(std::string_view source, std::string_view destination)
{
    return CopyFileW(Wide(source).c_str(), Wide(destination).c_str(), FALSE) != 0;
}

bool Win32FileSystem::Delete(std::string_view path)
{
    return DeleteFileW(Wide(path).c_str()) != 0;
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
    std::wstring wide = Wide(source);
    OFSTRUCT info{};
    INT handle = LZOpenFileW(wide.data(), &info, OF_READ);
    if (handle < 0) return {nullptr, info.nErrCode != 0 ? static_cast<int>(info.nErrCode) : DosFileNotFound};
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
