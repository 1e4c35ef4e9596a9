/*
 * Keeps ini text as a list of lines and interprets a line only when a lookup or an edit needs it.
 * Parse splits the text into lines with their own line ends, and Text joins them again, so a
 * document that was not edited gives back the bytes it was read from. Lookups go through
 * FindSection and SectionEnd to get a range of lines, then run ParseLine over that range. Edits
 * work directly on lines_, so a view handed out by FindValue must not be used after one.
 */
#include "base/ini_document.h"

#include <algorithm>
#include <functional>
#include <initializer_list>

#include "base/text_utils.h"

namespace tarvolino {
namespace {

// These capitals lie outside the ranges of LowerCaseLatin1: 0x8A to 0x9A is a step of 16, not 32,
// and 0x9F goes up to 0xFF. The switch works on unsigned char because a plain char may be signed,
// and 0x8A would then be negative and match no case.
char FoldIniCase(char c) noexcept
{
    switch (static_cast<unsigned char>(c)) {
    case 0x8A:
        return static_cast<char>(0x9A);  // Š
    case 0x8C:
        return static_cast<char>(0x9C);  // Œ
    case 0x8E:
        return static_cast<char>(0x9E);  // Ž
    case 0x9F:
        return static_cast<char>(0xFF);  // Ÿ
    default:
        return LowerCaseLatin1(c);
    }
}

bool IsIniBlank(char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The views point into the text given to ParseLine, so they last only as long as that line stays
// unchanged.
struct ParsedLine {
    enum class Kind { Other, Section, Key };
    Kind kind = Kind::Other;
    std::string_view name;
    std::string_view value;
};

// Blank lines, comments (";") and lines without "=" are kept but never read.
ParsedLine ParseLine(std::string_view text)
{
    // Trimming comes first, so an indented header, key or comment counts like one at the line
    // start.
    const std::string_view line = TrimIniBlanks(text);
    if (line.empty() || line.front() == ';') return {};
    if (line.front() == '[') {
        // Text after the first "]" is ignored: "[ General ] x" is the section "General". Without a
        // "]" the line can still be a key.
        const auto close = line.find(']');
        if (close != std::string_view::npos)
            return {ParsedLine::Kind::Section, TrimIniBlanks(line.substr(1, close - 1)), {}};
    }
    // The first "=" divides the line, so "a=b=c" has the key "a" and the value "b=c".
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) return {};
    const std::string_view name = TrimIniBlanks(line.substr(0, equals));
    if (name.empty()) return {};
    return {ParsedLine::Kind::Key, name, TrimIniBlanks(line.substr(equals + 1))};
}

bool HasLineBreakOrNul(std::string_view text) noexcept
{
    // The explicit length 3 is needed: built from the literal alone, the view would end before the
    // NUL and never look for it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// The profile reader drops one pair of matching quotes around the whole value.
std::string_view StripQuotes(std::string_view value) noexcept
{
    // The size test keeps a lone quote from serving as both ends of a pair. Mixed quotes stay as
    // they are.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// The result is a new string, so a part may point into the very string it is then assigned to, as
// SetString does with the key's old spelling.
std::string Concat(std::initializer_list<std::string_view> parts)
{
    std::string text;
    for (std::string_view part : parts) text.append(part);
    return text;
}

std::string CutTo(std::string_view text, std::size_t max_length)
{
    return std::string(text.substr(0, std::min(text.size(), max_length)));
}

}  // namespace

bool SameIniName(std::string_view a, std::string_view b) noexcept
{
    // The form with both end iterators also compares the lengths, so "Key" and "Keys" differ
    // without a read past the shorter name.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return FoldIniCase(x) == FoldIniCase(y); });
}

std::string_view TrimIniBlanks(std::string_view text) noexcept
{
    while (!text.empty() && IsIniBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsIniBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Text that ends in a line end yields no extra empty line, and "a\r\nb" becomes "a" with CRLF and
// "b" with an empty ending. Only the last line can lack an ending, which InsertLine relies on.
IniDocument IniDocument::Parse(std::string_view text)
{
    IniDocument document;
    while (!text.empty()) {
        const auto newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        std::string_view ending;
        if (newline == std::string_view::npos) {
            text = {};
        } else {
            text.remove_prefix(newline + 1);
            const bool crlf = !line.empty() && line.back() == '\r';
            if (crlf) line.remove_suffix(1);
            ending = crlf ? "\r\n" : "\n";
        }
        document.lines_.push_back({std::string(line), std::string(ending)});
    }
    return document;
}

std::optional<std::size_t> IniDocument::FindSection(std::string_view section) const
{
    section = TrimIniBlanks(section);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const ParsedLine parsed = ParseLine(lines_[i].text);
        if (parsed.kind == ParsedLine::Kind::Section && SameIniName(parsed.name, section)) return i;
    }
    return std::nullopt;
}

std::size_t IniDocument::SectionEnd(std::size_t header) const
{
    std::size_t i = header + 1;
    while (i < lines_.size() && ParseLine(lines_[i].text).kind != ParsedLine::Kind::Section) ++i;
    return i;
}

// Only the first section of that name is searched, even if a later one holds the key. "key=" gives
// an empty view, which differs from nullopt for a missing key.
std::optional<std::string_view> IniDocument::FindValue(std::string_view section, std::string_view key) const
{
    const auto header = FindSection(section);
    if (!header) return std::nullopt;
    key = TrimIniBlanks(key);
    const std::size_t end = SectionEnd(*header);
    for (std::size_t i = *header + 1; i < end; ++i) {
        const ParsedLine parsed = ParseLine(lines_[i].text);
        if (parsed.kind == ParsedLine::Kind::Key && SameIniName(parsed.name, key)) return parsed.value;
    }
    return std::nullopt;
}

std::string IniDocument::ReadString(std::string_view section, std::string_view key, std::string_view default_value,
                                    std::size_t max_length) const
{
    // Quotes go before the cut, so "abcd" in quotes with a maximum of 3 gives abc. A key with an
    // empty value gives an empty string, not the default.
    if (const auto value = FindValue(section, key)) return CutTo(StripQuotes(*value), max_length);
    while (!default_value.empty() && default_value.back() == ' ') default_value.remove_suffix(1);
    return CutTo(default_value, max_length);
}

std::vector<std::string> IniDocument::SectionNames() const
{
    std::vector<std::string> names;
    for (const Line& line : lines_) {
        const ParsedLine parsed = ParseLine(line.text);
        if (parsed.kind != ParsedLine::Kind::Section) continue;
        // Repeated names are listed once, in the spelling and at the place of their first
        // appearance.
        const bool known = std::any_of(names.begin(), names.end(),
                                       [&](const std::string& name) { return SameIniName(name, parsed.name); });
        if (!known) names.emplace_back(parsed.name);
    }
    return names;
}

// Covers the same lines as FindValue, so each name listed here can be read with it.
std::vector<std::string> IniDocument::KeyNames(std::string_view section) const
{
    std::vector<std::string> names;
    const auto header = FindSection(section);
    if (!header) return names;
    const std::size_t end = SectionEnd(*header);
    for (std::size_t i = *header + 1; i < end; ++i) {
        const ParsedLine parsed = ParseLine(lines_[i].text);
        if (parsed.kind != ParsedLine::Kind::Key) continue;
        const bool known = std::any_of(names.begin(), names.end(),
                                       [&](const std::string& name) { return SameIniName(name, parsed.name); });
        if (!known) names.emplace_back(parsed.name);
    }
    return names;
}

bool IniDocument::IsStorableSection(std::string_view section) noexcept
{
    // Checked as trimmed, because SetString writes the trimmed name. A "]" inside would end the
    // name early when read back.
    section = TrimIniBlanks(section);
    return !section.empty() && !HasLineBreakOrNul(section) && section.find(']') == std::string_view::npos;
}

bool IniDocument::IsStorableKey(std::string_view key) noexcept
{
    key = TrimIniBlanks(key);
    // A key such as "a=b" would read back as "a", and a leading ";" would turn the line into a
    // comment.
    return !key.empty() && !HasLineBreakOrNul(key) && key.find('=') == std::string_view::npos && key.front() != ';' &&
           key.front() != '[';
}

bool IniDocument::IsStorableValue(std::string_view value) noexcept
{
    return !HasLineBreakOrNul(value);
}

void IniDocument::InsertLine(std::size_t index, std::string text)
{
    // New lines follow the file's own line ends; a new file gets the system's CRLF.
    std::string ending = "\r\n";
    for (const Line& line : lines_) {
        if (!line.ending.empty()) {
            ending = line.ending;
            break;
        }
    }
    // Appending after an unterminated last line must end that line first, or both would run
    // together: "a=1" plus "b=2" becomes two lines.
    if (index > 0 && lines_[index - 1].ending.empty()) lines_[index - 1].ending = ending;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), Line{std::move(text), std::move(ending)});
}

bool IniDocument::SetString(std::string_view section, std::string_view key, std::string_view value)
{
    if (!IsStorableSection(section) || !IsStorableKey(key) || !IsStorableValue(value)) return false;
    section = TrimIniBlanks(section);
    key = TrimIniBlanks(key);

    const auto header = FindSection(section);
    if (!header) {
        // A blank line sets the new section apart, unless the document is empty or already ends in
        // one.
        if (!lines_.empty() && !TrimIniBlanks(lines_.back().text).empty()) InsertLine(lines_.size(), "");
        InsertLine(lines_.size(), Concat({"[", section, "]"}));
        InsertLine(lines_.size(), Concat({key, "=", value}));
        return true;
    }

    const std::size_t end = SectionEnd(*header);
    // Moves behind each key passed, so a new key lands after the last one and before trailing
    // blank lines or comments. With no keys it follows the header.
    std::size_t insert_at = *header + 1;
    for (std::size_t i = *header + 1; i < end; ++i) {
        const ParsedLine parsed = ParseLine(lines_[i].text);
        if (parsed.kind != ParsedLine::Kind::Key) continue;
        if (SameIniName(parsed.name, key)) {
            // Keep the spelling the file already has.
            lines_[i].text = Concat({parsed.name, "=", value});
            return true;
        }
        insert_at = i + 1;
    }
    InsertLine(insert_at, Concat({key, "=", value}));
    return true;
}

bool IniDocument::DeleteKey(std::string_view section, std::string_view key)
{
    key = TrimIniBlanks(key);
    // The header parses as a section, not a key, so it stays even when its last key goes.
    return EraseInSections(section, [&](std::string_view text) {
        const ParsedLine parsed = ParseLine(text);
        return parsed.kind == ParsedLine::Kind::Key && SameIniName(parsed.name, key);
    });
}

bool IniDocument::DeleteSection(std::string_view section)
{
    return EraseInSections(section, [](std::string_view) { return true; });
}

bool IniDocument::EraseInSections(std::string_view section, const std::function<bool(std::string_view)>& erase)
{
    section = TrimIniBlanks(section);
    bool removed = false;
    bool inside = false;
    std::vector<Line> kept;
    kept.reserve(lines_.size());
    for (Line& line : lines_) {
        const ParsedLine parsed = ParseLine(line.text);
        // Each header switches the state anew, so all sections of that name are covered and lines
        // before the first header are never removed.
        if (parsed.kind == ParsedLine::Kind::Section) inside = SameIniName(parsed.name, section);
        // The test must run before the line is moved into kept, since it reads the line's text.
        if (inside && erase(line.text)) {
            removed = true;
            continue;
        }
        kept.push_back(std::move(line));
    }
    lines_ = std::move(kept);
    return removed;
}

std::string IniDocument::Text() const
{
    std::string text;
    for (const Line& line : lines_) {
        text += line.text;
        text += line.ending;
    }
    return text;
}

}  // namespace tarvolino
