// The installer's files and folders on the headless machine, below its root (see
// headless_paths.h): "C:\Programme\Tarvolino" is root/drive_c/Programme/Tarvolino.
#pragma once

#include "platform/file_system.h"
#include "platform/headless/headless_paths.h"

namespace tarvolino {

class HeadlessFileSystem final : public FileSystem {
public:
    explicit HeadlessFileSystem(std::filesystem::path root) : paths_(std::move(root)) {}

    bool FileExists(std::string_view path) const override;
    bool DirectoryExists(std::string_view path) const override;
    bool SameDirectory(std::string_view a, std::string_view b) const override;
    bool Copy(std::string_view source, std::string_view destination) override;
    bool Delete(std::string_view path) override;
    // Recorded only: the headless machine never restarts.
    bool DeleteAtRestart(std::string_view path) override;
    const std::vector<std::string>& DeletedAtRestart() const { return deletedAtRestart_; }
    bool ClearAttributes(std::string_view path) override;
    bool CreateDirectories(std::string_view path) override;
    bool RemoveEmptyDirectory(std::string_view path) override;
    // Expands files of the Windows file compressor itself (szdd.h).
    ExpandingOpen OpenExpanding(std::string_view source) override;
    // The headless machine keeps no short names.
    std::string ShortPath(std::string_view path) override { return std::string(path); }
    // "C" and every drive folder below the root.
    std::vector<char> Drives() const override;
    std::vector<std::string> Subdirectories(std::string_view path) const override;
    std::vector<std::string> Files(std::string_view path) const override;

    const HeadlessPaths& Paths() const { return paths_; }

private:
    std::vector<std::string> Entries(std::string_view path, bool folders) const;

    HeadlessPaths paths_;
    std::vector<std::string> deletedAtRestart_;
};

}  // namespace tarvolino
