/*
 * Turns a ShellLinkData into the lines of one ini section and back. Save escapes the texts, writes
 * the numbers as decimals and stores the document; Load parses the file and undoes this key by key
 * through ReadText and ReadNumber. Escape and Unescape must stay a matching pair, and whatever
 * NeedsEscape lets through has to come back from the ini parser unchanged. Nothing is kept between
 * calls but the optional path mapping.
 */
#include "platform/headless/headless_shell_links.h"

#include "base/file_io.h"
#include "base/ini_document.h"
#include "base/ini_file.h"
#include "base/text_utils.h"

#include <filesystem>

namespace tarvolino {
namespace {

constexpr std::string_view Section = "ShellLink";

// Whether the byte at index must be escaped to survive one ini line unchanged: the reader
// trims blanks at both ends and a line ends at CR or LF.
bool NeedsEscape(std::string_view text, std::size_t index)
{
    // As a signed char a Windows-1252 letter such as ä would be negative and pass for a control
    // byte in the test below.
    const auto c = static_cast<unsigned char>(text[index]);
    if (c == '%' || c < 0x20 || c == 0x7F) return true;
    const bool atEnd = index == 0 || index + 1 == text.size();
    return atEnd && TrimIniBlanks(text.substr(index, 1)).empty();
}

// "50% " becomes "50%25%20": the percent sign is always escaped, the blank only because it is
// last.
std::string Escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!NeedsEscape(text, i)) {
            out += text[i];
            continue;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        out += '%';
        AppendHexByte(out, c);
    }
    return out;
}

std::optional<std::string> Unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // i + 1 is at most the size, so substr cannot throw; a "%" at the very end yields no
        // digits and the text is refused.
        std::string_view digits = text.substr(i + 1, 2);
        const std::optional<char> byte = TakeHexByte(digits);
        if (!byte) return std::nullopt;
        out += *byte;
        // Skips the two digits; the loop's own step passes the "%".
        i += 2;
    }
    return out;
}

// A missing key and a broken escape give the same empty result, since either one makes Load refuse
// the file.
std::optional<std::string> ReadText(const IniDocument& document, std::string_view key)
{
    const auto value = document.FindValue(Section, key);
    if (!value) return std::nullopt;
    return Unescape(*value);
}

std::optional<int> ReadNumber(const IniDocument& document, std::string_view key)
{
    const auto value = document.FindValue(Section, key);
    if (!value) return std::nullopt;
    return ParseDecimalInt(*value);
}

}  // namespace

std::filesystem::path HeadlessShellLinks::PathOf(std::string_view linkPath) const
{
    // Without a mapping the link path is used as a host path as it stands.
    return paths_ ? paths_->HostPath(linkPath) : std::filesystem::path(std::string(linkPath));
}

bool HeadlessShellLinks::Save(std::string_view linkPath, const ShellLinkData& link)
{
    if (linkPath.empty()) return false;
    // Starting from an empty document means that nothing of an older link at this path survives.
    // The file is touched only after every key has been stored.
    IniDocument document;
    const bool stored = document.SetString(Section, "Target", Escape(link.target)) &&
                        document.SetString(Section, "Arguments", Escape(link.arguments)) &&
                        document.SetString(Section, "WorkingDirectory", Escape(link.workingDirectory)) &&
                        document.SetString(Section, "Description", Escape(link.description)) &&
                        document.SetString(Section, "IconPath", Escape(link.iconPath)) &&
                        document.SetString(Section, "IconIndex", IntToStr(link.iconIndex)) &&
                        document.SetString(Section, "ShowCommand", IntToStr(link.showCommand));
    if (!stored) return false;
    return SaveIniFile(PathOf(linkPath), document);
}

std::optional<ShellLinkData> HeadlessShellLinks::Load(std::string_view linkPath)
{
    if (linkPath.empty()) return std::nullopt;
    const FileBytes file = ReadFileBytes(PathOf(linkPath));
    if (file.status != FileReadStatus::Ok) return std::nullopt;
    const IniDocument document = IniDocument::Parse(file.bytes);

    // All seven values are read before any is judged. Save writes every key, even for an empty
    // text, so an absent one marks a file that is not a complete link.
    auto target = ReadText(document, "Target");
    auto arguments = ReadText(document, "Arguments");
    auto workingDirectory = ReadText(document, "WorkingDirectory");
    auto description = ReadText(document, "Description");
    auto iconPath = ReadText(document, "IconPath");
    const auto iconIndex = ReadNumber(document, "IconIndex");
    const auto showCommand = ReadNumber(document, "ShowCommand");
    if (!target || !arguments || !workingDirectory || !description || !iconPath || !iconIndex || !showCommand)
        return std::nullopt;

    ShellLinkData link;
    link.target = std::move(*target);
    link.arguments = std::move(*arguments);
    link.workingDirectory = std::move(*workingDirectory);
    link.description = std::move(*description);
    link.iconPath = std::move(*iconPath);
    link.iconIndex = *iconIndex;
    link.showCommand = *showCommand;
    return link;
}

}  // namespace tarvolino
