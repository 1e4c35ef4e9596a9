// Whole-file reads and crash-safe whole-file writes, for the data files the programs keep.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace tarvolino {

enum class FileReadStatus { Ok, Missing, Failed };

struct FileBytes {
    FileReadStatus status = FileReadStatus::Missing;
    std::string bytes;  // the content when status is Ok
};

// Reads the file unchanged (no line-end or code page conversion).
FileBytes ReadFileBytes(const std::filesystem::path& path);

// Who may read the new file on POSIX systems.
enum class NewFileAccess {
    OwnerOnly,       // the files the programs keep: settings and document text
    AsReplacedFile,  // a user's file rewritten: its permissions, owner and group stay
};

// A new content for a file, written beside it and put in its place only when complete: a
// crash leaves either the old or the new file, never a part of one. The temporary file
// has a short name of its own (created exclusively, never through a file or link that is
// already there) and is removed when the writer is dropped uncommitted.
class AtomicFileWriter {
public:
    // Creates the temporary file in path's folder; Ok() tells whether that worked.
    explicit AtomicFileWriter(const std::filesystem::path& path, NewFileAccess access = NewFileAccess::OwnerOnly);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool Ok() const noexcept { return file_ != nullptr && !failed_; }
    bool Write(std::string_view bytes);
    // Flushes the content to the disk, gives it its access (the replaced file's as far as
    // this process may set them) and renames it over path.
    [[nodiscard]] bool Commit();
    const std::filesystem::path& TemporaryPath() const noexcept { return temporary_; }

private:
    std::filesystem::path path_;
    std::filesystem::path temporary_;
    NewFileAccess access_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

// Writes bytes through an AtomicFileWriter; readable and writable by the owner only.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace tarvolino
