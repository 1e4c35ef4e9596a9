/*
 * Writes registry keys as REGEDIT4 text and reads them back. FormatRegedit4 escapes names and data
 * through AppendKeyName and AppendQuoted; ParseRegedit4 undoes this with ParseKeyPath and
 * TakeQuoted. The two directions must change together, or saved text no longer reads back the
 * same. The parser takes one line at a time, remembers the key that values belong to, and records
 * a problem for a line it rejects instead of stopping.
 */
#include "platform/headless/regedit4.h"

#include "base/text_utils.h"

#include <optional>

namespace tarvolino {
namespace {

constexpr std::string_view Header = "REGEDIT4";

bool IsPlain(unsigned char c)
{
    return c >= 0x20 && c <= 0x7E;
}

// The prefix selects the form: a line feed becomes "\x0A" in quoted text and "%0A" in a key name.
void AppendHex(std::string& out, char prefix, unsigned char c)
{
    out += prefix;
    if (prefix == '\\') out += 'x';
    AppendHexByte(out, c);
}

void AppendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    for (char ch : text) {
        // The unsigned value keeps bytes from 0x80 on from turning negative where char is signed.
        const auto c = static_cast<unsigned char>(ch);
        if (ch == '\\' || ch == '"') {
            out += '\\';
            out += ch;
        } else if (IsPlain(c)) {
            out += ch;
        } else {
            AppendHex(out, '\\', c);
        }
    }
    out += '"';
}

void AppendKeyName(std::string& out, std::string_view name)
{
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        // A "\" separates the names; inside one it is escaped like "%".
        if (IsPlain(c) && ch != '%' && ch != '\\')
            out += ch;
        else
            AppendHex(out, '%', c);
    }
}

// Reads a quoted text at the start of `rest` and removes it from `rest`.
std::optional<std::string> TakeQuoted(std::string_view& rest, std::string& error)
{
    if (rest.empty() || rest.front() != '"') {
        error = "expected '\"'";
        return std::nullopt;
    }
    rest.remove_prefix(1);
    std::string text;
    while (!rest.empty()) {
        const char c = rest.front();
        rest.remove_prefix(1);
        if (c == '"') return text;
        if (c != '\\') {
            text += c;
            continue;
        }
        // A backslash as the last character has nothing to escape, so the text counts as
        // unterminated.
        if (rest.empty()) break;
        const char escaped = rest.front();
        rest.remove_prefix(1);
        if (escaped == '\\' || escaped == '"') {
            text += escaped;
        } else if (escaped == 'x') {
            const auto byte = TakeHexByte(rest);
            // NUL is refused even when written as an escape, since names and data cannot carry it.
            if (!byte || *byte == '\0') {
                error = "bad \\x escape";
                return std::nullopt;
            }
            text += *byte;
        } else {
            error = std::string("unknown escape \\") + escaped;
            return std::nullopt;
        }
    }
    error = "unterminated quoted text";
    return std::nullopt;
}

std::optional<std::vector<std::string>> ParseKeyPath(std::string_view text, std::string& error)
{
    // Starting with one empty name makes "A" a path of one and "A\B" a path of two. An escaped
    // "%5C" is added to the current name and does not separate.
    std::vector<std::string> path(1);
    while (!text.empty()) {
        const char c = text.front();
        text.remove_prefix(1);
        if (c == '\\') {
            path.emplace_back();
        } else if (c == '%') {
            const auto byte = TakeHexByte(text);
            if (!byte || *byte == '\0') {
                error = "bad % escape in key name";
                return std::nullopt;
            }
            path.back() += *byte;
        } else {
            path.back() += c;
        }
    }
    // Catches empty brackets as well as a leading, trailing or doubled "\", each of which leaves
    // an empty name behind.
    for (const auto& name : path) {
        if (name.empty()) {
            error = "empty key name";
            return std::nullopt;
        }
    }
    return path;
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string FormatRegedit4(const std::vector<Regedit4Key>& keys)
{
    std::string out(Header);
    out += "\n\n";
    for (const auto& key : keys) {
        out += '[';
        // Remembers where the path begins, so that only a "-" directly after the bracket is
        // replaced: the names "-A" and "-B" give [%2DA\-B]. Unescaped, the parser would take the
        // line for a deletion.
        const std::size_t start = out.size();
        for (std::size_t i = 0; i < key.path.size(); ++i) {
            if (i > 0) out += '\\';
            AppendKeyName(out, key.path[i]);
        }
        // "[-" opens a key deletion; a name that begins with "-" is escaped there.
        if (out.size() > start && out[start] == '-') out.replace(start, 1, "%2D");
        out += "]\n";
        for (const auto& value : key.values) {
            if (value.name.empty())
                out += '@';
            else
                AppendQuoted(out, value.name);
            out += '=';
            AppendQuoted(out, value.data);
            out += '\n';
        }
        out += '\n';
    }
    return out;
}

Regedit4Document ParseRegedit4(std::string_view text)
{
    Regedit4Document document;
    // Points into document.keys. Adding a key may move the elements, so the pointer is set anew
    // after each push_back.
    Regedit4Key* current = nullptr;
    bool headerSeen = false;
    std::size_t lineNumber = 0;
    // Captures lineNumber by reference, so each report carries the line being read at that moment.
    auto problem = [&](std::string message) { document.problems.push_back({lineNumber, std::move(message)}); };

    while (!text.empty()) {
        ++lineNumber;
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack its line feed; then everything left is removed, which ends the
        // loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Only ever written before the first item; blanks elsewhere would be data.
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);

        if (!headerSeen) {
            if (line.empty()) continue;
            // Set before the comparison, so a missing header is reported once.
            headerSeen = true;
            if (TrimBlanks(line) == Header) continue;
            // There is no continue after this: the line may already be a key header and is still
            // read as one.
            problem("the file does not begin with REGEDIT4");
        }
        if (line.empty() || line.front() == ';') continue;

        std::string error;
        if (line.front() == '[') {
            // Cleared before the header is checked. Values below a rejected header are then
            // reported as outside a key instead of landing in the previous key.
            current = nullptr;
            // The last bracket is used because key names may contain "]" unescaped: [A]B] names
            // the key "A]B".
            const auto close = line.rfind(']');
            if (close == std::string_view::npos || !TrimBlanks(line.substr(close + 1)).empty()) {
                problem("key header without closing ']'");
                continue;
            }
            const auto inner = line.substr(1, close - 1);
            if (!inner.empty() && inner.front() == '-') {
                problem("key deletion is not supported");
                continue;
            }
            auto path = ParseKeyPath(inner, error);
            if (!path) {
                problem(error);
                continue;
            }
            document.keys.push_back({std::move(*path), {}});
            current = &document.keys.back();
            continue;
        }

        if (!current) {
            problem("value outside a key");
            continue;
        }
        std::string_view rest = line;
        std::string name;
        // The name stays empty for "@", which is how the default value is stored.
        if (rest.front() == '@') {
            rest.remove_prefix(1);
        } else {
            auto quoted = TakeQuoted(rest, error);
            if (!quoted) {
                problem(error);
                continue;
            }
            name = std::move(*quoted);
            // A quoted empty name would be indistinguishable from "@" once stored, so only one
            // spelling is accepted.
            if (name.empty()) {
                problem("empty value name (the default value is written @)");
                continue;
            }
        }
        rest = TrimBlanks(rest);
        if (rest.empty() || rest.front() != '=') {
            problem("expected '=' after the value name");
            continue;
        }
        rest = TrimBlanks(rest.substr(1));
        // Checked ahead of TakeQuoted to give other value types, such as dword:, a clearer message
        // than a missing quote.
        if (rest.empty() || rest.front() != '"') {
            problem("only string values are supported");
            continue;
        }
        auto data = TakeQuoted(rest, error);
        if (!data) {
            problem(error);
            continue;
        }
        if (!TrimBlanks(rest).empty()) {
            problem("text after the value");
            continue;
        }
        // Repeated value names are appended, not merged, and so are repeated key headers; the
        // caller sees them in file order.
        current->values.push_back({std::move(name), std::move(*data)});
    }
    if (!headerSeen) document.problems.push_back({0, "the file is empty"});
    return document;
}

}  // namespace tarvolino
