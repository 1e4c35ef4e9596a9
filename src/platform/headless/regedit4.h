// The REGEDIT4 text form of registry keys with string values, as the headless registry
// keeps it on disk.
//
// The file is plain 7-bit ASCII, one line per item, lines ended by LF (a CR before the
// LF is accepted when reading):
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\Software\Tarvolino\General]
//   "DefaultProfile"="Standard"
//   @="the default value"
//
// Quoted names and data carry the printable ASCII bytes 0x20..0x7E as they are, except
// "\" written "\\" and '"' written "\"" (the two REGEDIT4 escapes). Every other byte
// (controls, CR, LF, DEL, and all bytes from 0x80 on, among them the Windows-1252
// letters) is written "\xHH" with two upper-case hex digits. In a key header the key
// names are separated by "\", so there a byte outside 0x20..0x7E, the "%" itself and a
// "\" inside a name are written "%HH"; the header runs from the first "[" to the last "]"
// on its line, so "]" and "=" need no escape. Thus every value of any length and any byte
// but NUL, and every key and value name, survives a write and a read exactly.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarvolino {

struct Regedit4Value {
    std::string name;  // empty: the key's default value, written "@"
    std::string data;
    friend bool operator==(const Regedit4Value&, const Regedit4Value&) = default;
};

struct Regedit4Key {
    std::vector<std::string> path;  // path[0] is the root, e.g. "HKEY_CURRENT_USER"
    std::vector<Regedit4Value> values;
    friend bool operator==(const Regedit4Key&, const Regedit4Key&) = default;
};

struct Regedit4Problem {
    std::size_t line = 0;  // 1-based
    std::string message;
};

struct Regedit4Document {
    std::vector<Regedit4Key> keys;          // in the order of the file
    std::vector<Regedit4Problem> problems;  // lines that were skipped, and why
};

std::string FormatRegedit4(const std::vector<Regedit4Key>& keys);

// Reads what it can: a line it cannot understand is reported and skipped, the rest of the
// file still loads. Never throws on bad input.
Regedit4Document ParseRegedit4(std::string_view text);

}  // namespace tarvolino
