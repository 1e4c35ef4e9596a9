/*
 * Joins a folder compiled in through a macro with an optional relative path; an empty path gives
 * the folder itself, without a trailing slash.
 */
#include "test_paths.h"

namespace tarvolino::test_paths {
namespace {

std::string Join(std::string folder, std::string_view relative)
{
    if (!relative.empty()) folder.append("/").append(relative);
    return folder;
}

}  // namespace

std::string Source(std::string_view relative)
{
    return Join(TARVOLINO_SOURCE_DIR, relative);
}

std::string Build(std::string_view relative)
{
    return Join(TARVOLINO_BINARY_DIR, relative);
}

}  // namespace tarvolino::test_paths
