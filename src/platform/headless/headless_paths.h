// Windows paths on the headless machine. Its Windows directory is a folder on the host
// (the root); a path with a drive letter lies below the root in "drive_<letter>", a bare
// file name in the Windows directory itself, and a host path (beginning with "/") stays
// on the host, extended by either separator ("/tmp/x\Tarvolino"). Names match without regard to case, as on Windows: an existing entry whose
// name differs only in case is the one meant.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tarvolino {

class HeadlessPaths {
public:
    explicit HeadlessPaths(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& Root() const { return root_; }
    // The host path of a Windows path (Windows-1252 bytes); the empty path for an empty
    // name.
    std::filesystem::path HostPath(std::string_view path) const;
    // The folder that stands for a drive ('C' or 'c').
    std::filesystem::path DriveFolder(char letter) const;

private:
    std::filesystem::path root_;
};

}  // namespace tarvolino
