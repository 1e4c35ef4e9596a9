// The text of a private-profile (ini) file, read and edited as the system's profile
// functions do. Lines are kept as they are, so an edit leaves every other line untouched.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvolino {

// Section and key names compare without regard to case: ASCII and the Windows-1252
// letters that have a case partner (Ä/ä ... Š/š, Œ/œ, Ž/ž, Ÿ/ÿ).
bool SameIniName(std::string_view a, std::string_view b) noexcept;

// Removes blanks, tabs and other white space from both ends, as the profile reader does.
std::string_view TrimIniBlanks(std::string_view text) noexcept;

class IniDocument {
public:
    IniDocument() = default;

    // Accepts CRLF and LF line ends; never fails (lines it cannot use are kept, unused).
    static IniDocument Parse(std::string_view text);

    // The trimmed value of the first such key in the first such section, as written.
    std::optional<std::string_view> FindValue(std::string_view section, std::string_view key) const;

    // As the profile function reads: quotes around the whole value dropped, the default
    // (without trailing blanks) when absent, the result cut to max_length characters.
    std::string ReadString(std::string_view section, std::string_view key, std::string_view default_value,
                           std::size_t max_length) const;

    std::vector<std::string> SectionNames() const;
    std::vector<std::string> KeyNames(std::string_view section) const;

    // Edits. Each returns false, changing nothing, for a name or value that cannot be
    // stored on one line of this format (line breaks, "=" in a key, "]" in a section).
    bool SetString(std::string_view section, std::string_view key, std::string_view value);
    // Removes the key from every section of that name; true when something was removed.
    bool DeleteKey(std::string_view section, std::string_view key);
    // Removes every section of that name with its lines; true when something was removed.
    bool DeleteSection(std::string_view section);

    static bool IsStorableSection(std::string_view section) noexcept;
    static bool IsStorableKey(std::string_view key) noexcept;
    static bool IsStorableValue(std::string_view value) noexcept;

    std::string Text() const;

private:
    struct Line {
        std::string text;    // without the line end
        std::string ending;  // "\r\n", "\n" or "" for a last line without one
    };

    // Index of the first line after the header at index, up to the next header.
    std::size_t SectionEnd(std::size_t header) const;
    std::optional<std::size_t> FindSection(std::string_view section) const;
    void InsertLine(std::size_t index, std::string text);
    // Removes the lines of every section of that name for which erase holds (the header
    // line included); true when any was removed.
    bool EraseInSections(std::string_view section, const std::function<bool(std::string_view line)>& erase);

    std::vector<Line> lines_;
};

}  // namespace tarvolino
