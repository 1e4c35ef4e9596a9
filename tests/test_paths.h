// Where the tests find the source tree and the build's outputs. The folders are compiled
// into one file only, so that a build in another folder reuses the compiler cache for
// every other test file.
#pragma once

#include <string>
#include <string_view>

namespace tarvolino::test_paths {

// The source tree, or a path below it ("data/i18n.dat").
std::string Source(std::string_view relative = {});
// The build folder, or a path below it ("tarvoln-dde").
std::string Build(std::string_view relative = {});

}  // namespace tarvolino::test_paths
