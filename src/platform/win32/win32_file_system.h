// The installer's files and folders on the Windows API (wide functions, our Windows-1252
// conversion), with the LZ expansion routines for compressed files.
#pragma once

#include "platform/file_system.h"

namespace tarvolino {

class Win32FileSystem final : public FileSystem {
public:
    bool FileExists(std::string_view path) const override;
    bool DirectoryExists(std::string_view path) const override;
    bool SameDirectory(std::string_view a, std::string_view b) const override;
    bool Copy(std::string_view source, std::string_view destination) override;
    bool Delete(std::string_view path) override;
    bool DeleteAtRestart(std::string_view path) override;
    bool ClearAttributes(std::string_view path) override;
    bool CreateDirectories(std::string_view path) override;
    bool RemoveEmptyDirectory(std::string_view path) override;
    ExpandingOpen OpenExpanding(std::string_view source) override;
    std::string ShortPath(std::string_view path) override;
    std::vector<char> Drives() const override;
    std::vector<std::string> Subdirectories(std::string_view path) const override;
    std::vector<std::string> Files(std::string_view path) const override;

private:
    std::vector<std::string> Entries(std::string_view path, bool folders) const;
};

}  // namespace tarvolino
