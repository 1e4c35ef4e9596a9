// Where the local DDE services of one user listen: one socket per service name in a folder
// only that user may enter.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarvolino {

// $XDG_RUNTIME_DIR/tarvolino; without XDG_RUNTIME_DIR, tarvolino under the cache folder
// ($XDG_CACHE_HOME, else ~/.cache).
std::filesystem::path DdeSocketFolder();

// Creates the folder (and missing parents) with mode 0700, or checks an existing one: a
// real folder of this user, which is then closed to everybody else. False with the
// reason when it cannot be made safe.
bool PrepareDdeSocketFolder(const std::filesystem::path& folder, std::string* error);

// The socket file of a service. Service names are compared without regard to case, so the
// name is lower-cased; bytes other than letters, digits, '-' and '_' are written as %XX.
std::filesystem::path DdeSocketPath(const std::filesystem::path& folder, std::string_view service);
// The lock file whose holder owns the socket of that service.
std::filesystem::path DdeLockPath(const std::filesystem::path& folder, std::string_view service);

// The sockets in the folder, in name order.
std::vector<std::filesystem::path> DdeSockets(const std::filesystem::path& folder);

}  // namespace tarvolino
