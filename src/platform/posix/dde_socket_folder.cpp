/*
 * Maps service names to files in a private per-user folder and lists the sockets found there.
 * DdeSocketFolder only computes the place; PrepareDdeSocketFolder creates or checks it and has to
 * succeed before files are made in it. The socket and lock paths of a service share one stem, so
 * they differ only in their suffix.
 */
#include "platform/posix/dde_socket_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "base/text_utils.h"
#include "platform/posix/local_socket.h"

namespace tarvolino {
namespace {

constexpr std::string_view kSocketSuffix = ".dde";
constexpr std::string_view kLockSuffix = ".lock";

// "my app" becomes "my%20app". '%', '.' and '/' are escaped too, so a name cannot lead out of the
// folder, and two names that differ after lower-casing never share a file.
std::string FileStem(std::string_view service)
{
    std::string stem;
    for (char c : LowerCaseLatin1(service)) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || c == '-' || c == '_') {
            stem.push_back(c);
        } else {
            stem.push_back('%');
            AppendHexByte(stem, byte);
        }
    }
    return stem;
}

// A variable that is set but empty counts as unset; otherwise the folder would become a path
// relative to the current directory.
const char* NonEmptyEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

}  // namespace

std::filesystem::path DdeSocketFolder()
{
    if (const char* runtime = NonEmptyEnv("XDG_RUNTIME_DIR")) return std::filesystem::path(runtime) / "tarvolino";
    if (const char* cache = NonEmptyEnv("XDG_CACHE_HOME")) return std::filesystem::path(cache) / "tarvolino";
    const char* home = NonEmptyEnv("HOME");
    return std::filesystem::path(home ? home : ".") / ".cache" / "tarvolino";
}

bool PrepareDdeSocketFolder(const std::filesystem::path& folder, std::string* error)
{
    const auto fail = [&](const std::string& why) {
        if (error) *error = "the socket folder " + folder.string() + " " + why;
        return false;
    };
    // Parents that do not exist yet are made private too.
    std::filesystem::path made;
    for (const auto& part : folder) {
        made /= part;
        // EEXIST is the normal case for the upper parts, such as "/". It also comes back when a
        // plain file has the name, which is why the final folder is examined below.
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return fail("cannot be created: " + ErrnoText(errno));
    }
    struct stat info {};
    // lstat does not follow a symbolic link, so a link in place of the folder fails the next
    // check, wherever it points.
    if (::lstat(folder.c_str(), &info) != 0) return fail("cannot be read: " + ErrnoText(errno));
    if (!S_ISDIR(info.st_mode)) return fail("is not a folder");
    if (info.st_uid != ::geteuid()) return fail("belongs to another user");
    // The mask 077 covers the group and other bits: mode 0755 leaves 055 and is changed to 0700,
    // while 0700 needs no call.
    if ((info.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
        return fail("cannot be closed to other users: " + ErrnoText(errno));
    }
    return true;
}

std::filesystem::path DdeSocketPath(const std::filesystem::path& folder, std::string_view service)
{
    return folder / (FileStem(service) + std::string(kSocketSuffix));
}

std::filesystem::path DdeLockPath(const std::filesystem::path& folder, std::string_view service)
{
    return folder / (FileStem(service) + std::string(kLockSuffix));
}

std::vector<std::filesystem::path> DdeSockets(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> sockets;
    std::error_code error;
    // The error_code forms keep a missing or unreadable folder from throwing; the result is then
    // an empty list.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == kSocketSuffix && it->is_socket(error)) sockets.push_back(it->path());
    }
    // Directory iteration has no defined order.
    std::sort(sockets.begin(), sockets.end());
    return sockets;
}

}  // namespace tarvolino
