// Shell links without a shell: each link is a small ini file at the link's own path.
//
//   [ShellLink]
//   Target=C:\Programs\Tarvoln.exe
//   Arguments=
//   WorkingDirectory=
//   Description=Euro%20converter  (only a blank at either end is written as %20)
//   IconPath=
//   IconIndex=0
//   ShowCommand=1
//
// Text values are Windows-1252; "%", control bytes (CR, LF, tab ...) and blanks at either
// end of a value, which an ini line cannot hold, are written as "%" and two hex digits.
// A file without the section, any of the keys, a valid escape or a whole number is no link.
#pragma once

#include "platform/headless/headless_paths.h"
#include "platform/shell_links.h"

#include <filesystem>
#include <optional>

namespace tarvolino {

class HeadlessShellLinks final : public ShellLinks {
public:
    // Link paths are host paths.
    HeadlessShellLinks() = default;
    // Link paths are Windows paths of the machine on that root (headless_paths.h).
    explicit HeadlessShellLinks(std::filesystem::path root) : paths_(HeadlessPaths(std::move(root))) {}

    bool Save(std::string_view linkPath, const ShellLinkData& link) override;
    std::optional<ShellLinkData> Load(std::string_view linkPath) override;

private:
    std::filesystem::path PathOf(std::string_view linkPath) const;

    std::optional<HeadlessPaths> paths_;
};

}  // namespace tarvolino
