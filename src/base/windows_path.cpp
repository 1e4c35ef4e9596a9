/*
 * Joins a folder and a name as plain text, taking either slash as a separator.
 */
#include "base/windows_path.h"

namespace tarvolino {

std::string JoinPath(std::string_view folder, std::string_view name)
{
    std::string path(folder);
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
    path += name;
    return path;
}

}  // namespace tarvolino
