#include "platform/headless/headless_paths.h"

#include "base/text_utils.h"

#include <system_error>

namespace tarvolino {
namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool IsDriveLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The entry of `folder` named `name` without regard to case; `name` itself when none
// exists (yet) or the exact spelling does.
std::filesystem::path Child(const std::filesystem::path& folder, std::string_view name)
{
    std::filesystem::path exact = folder / std::string(name);
    std::error_code error;
    if (std::filesystem::exists(exact, error)) return exact;
    const std::string folded = LowerCaseLatin1(name);
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (LowerCaseLatin1(it->path().filename().string()) == folded) return it->path();
    }
    return exact;
}

}  // namespace

std::filesystem::path HeadlessPaths::DriveFolder(char letter) const
{
    return root_ / (std::string("drive_") + LowerCaseLatin1(letter));
}

std::filesystem::path HeadlessPaths::HostPath(std::string_view path) const
{
    if (path.empty()) return {};
    std::filesystem::path result;
    std::string_view rest = path;
    if (path.front() == '/') {
        result = "/";  // a host path, which a caller may extend the Windows way
        rest.remove_prefix(1);
    } else if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':') {
        result = DriveFolder(path[0]);
        rest.remove_prefix(2);
    } else if (rest.find_first_of("\\/") == std::string_view::npos) {
        result = root_;  // a bare name: the Windows directory
    } else if (IsSeparator(rest.front())) {
        result = DriveFolder('C');  // the current drive
    }
    const std::filesystem::path top = result;  // ".." stops here, as at a drive's root
    while (!rest.empty()) {
        const std::size_t end = rest.find_first_of("\\/");
        const std::string_view name = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            if (result != top) result = result.parent_path();
            continue;
        }
        result = result.empty() ? std::filesystem::path(std::string(name)) : Child(result, name);
    }
    return result.empty() ? std::filesystem::path(".") : result;
}

}  // namespace tarvolino
