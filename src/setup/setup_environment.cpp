/*
 * Gives the setup steps their shared context, with message boxes and progress text passed on to
 * the platform and a callback, and the small path and quoting helpers they use.
 */
#include "setup/setup_environment.h"

#include "i18n/message_box.h"

namespace tarvolino {

// `on` is kept by reference and must outlive this object.
SetupEnvironment::SetupEnvironment(Platform& on)
    : platform(on), tempDirectory(WithoutTrailingBackslashes(on.directories.TempDirectory())),
      windowsDirectory(WithoutTrailingBackslashes(on.directories.WindowsDirectory()))
{}

int SetupEnvironment::Message(std::string_view text, unsigned flags)
{
    return ShowMessageBox(platform.messageBoxes, owner, text, kSetupCaption, flags);
}

void SetupEnvironment::Status(std::string_view text)
{
    // Without a callback the text is dropped, so steps can report progress unconditionally.
    if (status) status(text);
}

std::string WithoutTrailingBackslashes(std::string_view path)
{
    while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.remove_suffix(1);
    // "C:" alone would name the drive's current folder, not its root.
    if (path.size() == 2 && path[1] == ':') return std::string(path) + "\\";
    return std::string(path);
}

std::string_view WithoutOneTrailingBackslash(std::string_view path)
{
    // A forward slash stays, and "C:\A\\" still ends in one backslash.
    if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
    return path;
}

std::string Quoted(std::string_view text)
{
    // Appended piece by piece: gcc 12 misjudges "literal" + string as overlapping.
    std::string quoted;
    // Room for the text and its two quotes.
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

std::string FolderOf(std::string_view path)
{
    const std::size_t end = path.find_last_of("\\/");
    // The `+ 1` keeps the separator; a bare "b.exe" has none and gives an empty string.
    return end == std::string_view::npos ? std::string() : std::string(path.substr(0, end + 1));
}

}  // namespace tarvolino
