/*
 * Reads a shell folder with one registry lookup, folding an empty value into the missing case.
 */
#include "platform/shell_folders.h"

namespace tarvolino {

std::optional<std::string> ShellFolder(const Registry& registry, std::string_view name)
{
    auto folder = registry.ReadString(RegistryRoot::CurrentUser, ShellFoldersKey, name);
    if (folder && folder->empty()) return std::nullopt;
    return folder;
}

}  // namespace tarvolino
