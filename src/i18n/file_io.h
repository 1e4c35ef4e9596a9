// Whole-file reads and crash-safe whole-file writes, for the data files the programs keep.
#pragma once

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

// Writes bytes to a temporary file beside path, flushes it to the disk and renames it over
// path, so a crash leaves either the old or the new file, never a part of one. The
// temporary file is removed when any step fails. On POSIX systems the file is readable
// and writable by its owner only.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace tarvolino
