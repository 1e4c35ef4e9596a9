// Shell links through the shell's link object.
#pragma once

#include "platform/shell_links.h"

namespace tarvolino {

class Win32ShellLinks final : public ShellLinks {
public:
    bool Save(std::string_view linkPath, const ShellLinkData& link) override;
    std::optional<ShellLinkData> Load(std::string_view linkPath) override;
};

}  // namespace tarvolino
