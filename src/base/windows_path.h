// Windows paths as text: the programs keep them as the system writes them, with
// backslashes, on every platform.
#pragma once

#include <string>
#include <string_view>

namespace tarvolino {

// `name` inside `folder`: one backslash between them unless the folder ends in a separator
// already; an empty folder gives the name alone.
std::string JoinPath(std::string_view folder, std::string_view name);

}  // namespace tarvolino
