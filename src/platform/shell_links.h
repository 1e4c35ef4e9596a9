// Shell links (".lnk" files): the installer's desktop, autostart and program group entries.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvolino {

struct ShellLinkData {
    std::string target;  // the program or document the link starts
    std::string arguments;
    std::string workingDirectory;
    std::string description;
    std::string iconPath;  // empty: the target's own icon
    int iconIndex = 0;
    int showCommand = 1;  // SW_SHOWNORMAL
    friend bool operator==(const ShellLinkData&, const ShellLinkData&) = default;
};

class ShellLinks {
public:
    virtual ~ShellLinks() = default;
    // Writes the link file (Windows-1252 path), replacing one that exists.
    virtual bool Save(std::string_view linkPath, const ShellLinkData& link) = 0;
    // Reads a link file back; nothing when it is missing or no link.
    virtual std::optional<ShellLinkData> Load(std::string_view linkPath) = 0;
};

}  // namespace tarvolino
