// Private profile (ini) files: the service behind the status file and the translation file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarvolino {

// A thin match of the system's private-profile functions. Names, keys and values are
// Windows-1252 text; section and key names match without regard to case. A bare file
// name means a file in the Windows directory, on both backends.
class PrivateProfile {
public:
    virtual ~PrivateProfile() = default;

    // The value of key in section, or default_value when absent; at most max_length
    // characters (a buffer of max_length + 1 on Windows). Quotes around the whole value
    // are removed.
    virtual std::string ReadString(std::string_view section, std::string_view key, std::string_view default_value,
                                   std::size_t max_length, std::string_view file) = 0;

    // Sets key in section, creating the section and the file when needed.
    virtual bool WriteString(std::string_view section, std::string_view key, std::string_view value,
                             std::string_view file) = 0;

    virtual bool DeleteKey(std::string_view section, std::string_view key, std::string_view file) = 0;
    virtual bool DeleteSection(std::string_view section, std::string_view file) = 0;

    // Makes pending writes reach the disk (the system may cache profile files).
    virtual bool Flush(std::string_view file) = 0;

    // Names in file order, each once (first spelling wins).
    virtual std::vector<std::string> SectionNames(std::string_view file) = 0;
    virtual std::vector<std::string> KeyNames(std::string_view section, std::string_view file) = 0;
};

}  // namespace tarvolino
