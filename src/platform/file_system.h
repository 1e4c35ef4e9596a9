// The files and folders the installer works on. Paths are Windows paths in
// Windows-1252 ("C:\Programme\Tarvolino\Tarvoln.EXE"); names match without regard to case.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvolino {

// DOS error codes, as the expansion routines report a failed open.
inline constexpr int DosFileNotFound = 2;
inline constexpr int DosPathNotFound = 3;
inline constexpr int DosAccessDenied = 5;
inline constexpr int DosReadFault = 30;

// A source opened through the system's expansion routines: a plain file, or a file the
// Windows file compressor packed (SZDD), read as its expanded bytes.
class ExpandingSource {
public:
    virtual ~ExpandingSource() = default;
    // Creates (or replaces) the destination and writes the expanded bytes into it; false
    // when the destination cannot be written or the source is damaged.
    virtual bool CopyTo(std::string_view destination) = 0;
};

struct ExpandingOpen {
    std::unique_ptr<ExpandingSource> source;  // null when the open failed
    int dosError = 0;                         // then the DOS error code, else 0
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // A file (not a folder) of that name exists.
    virtual bool FileExists(std::string_view path) const = 0;
    virtual bool DirectoryExists(std::string_view path) const = 0;
    // Both name one existing folder, however each is spelt (case, short names, "." and "..").
    virtual bool SameDirectory(std::string_view a, std::string_view b) const = 0;
    // Copies a file, replacing the destination when it exists.
    virtual bool Copy(std::string_view source, std::string_view destination) = 0;
    // False when the file is missing or cannot be deleted.
    virtual bool Delete(std::string_view path) = 0;
    // Deletes the file when the system next starts: a running program cannot delete itself.
    virtual bool DeleteAtRestart(std::string_view path) = 0;
    // Clears read-only, hidden and system, so the file can be deleted.
    virtual bool ClearAttributes(std::string_view path) = 0;
    // Creates the folder with every missing parent; true when it exists afterwards.
    virtual bool CreateDirectories(std::string_view path) = 0;
    // Removes a folder only when it is empty.
    virtual bool RemoveEmptyDirectory(std::string_view path) = 0;

    virtual ExpandingOpen OpenExpanding(std::string_view source) = 0;
    // The short (8.3) form of an existing path; the path itself when it has none.
    virtual std::string ShortPath(std::string_view path) = 0;

    // The drive letters in upper case, in order ("C", "D").
    virtual std::vector<char> Drives() const = 0;
    // The names of the folders in a folder, sorted without regard to case.
    virtual std::vector<std::string> Subdirectories(std::string_view path) const = 0;
    // The names of the files (not folders) in a folder, sorted without regard to case.
    virtual std::vector<std::string> Files(std::string_view path) const = 0;
};

}  // namespace tarvolino
