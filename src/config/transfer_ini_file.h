// The settings store: an ini file over the registry. A section is a subkey of the store's
// key below HKEY_CURRENT_USER, a key is a value name in it, and every value is a string.
#pragma once

#include "platform/registry.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarvolino {

// The program's settings store below HKEY_CURRENT_USER and its section of general values.
inline constexpr std::string_view kSettingsStorePath = "Software\\Tarvolino";
inline constexpr std::string_view kGeneralSection = "General";

class TTransferIniFile {
public:
    // `path` is below HKEY_CURRENT_USER, e.g. "Software\Tarvolino". The key is created by
    // the first write.
    TTransferIniFile(Registry& registry, std::string path);
    ~TTransferIniFile();  // makes the writes durable (UpdateFile)
    TTransferIniFile(const TTransferIniFile&) = delete;
    TTransferIniFile& operator=(const TTransferIniFile&) = delete;

    // Whether a section name stays one key directly below the store's key: not empty, at
    // most 255 bytes, no "\" and no NUL, and neither "." nor "..". Every operation refuses
    // other names (a profile name typed by a user or sent by a client must never reach
    // another part of the registry): reads treat them as missing, writes do nothing.
    static bool IsValidSectionName(std::string_view section) noexcept;

    // write: stores the variable; read: the variable becomes the stored text, and stays
    // as it is when the key is missing.
    void TransferString(bool write, std::string_view section, std::string& value, std::string_view key);
    // Stored as decimal text. A stored text that is not a decimal integer in range reads
    // as 0.
    void TransferInteger(bool write, std::string_view section, int& value, std::string_view key);
    // Stored as "1" or "0". A stored text reads as true unless it is "0" or empty.
    void TransferBool(bool write, std::string_view section, bool& value, std::string_view key);

    std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
    // False when the section name is refused or the registry fails.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    // The section names, in the order the registry lists them.
    std::vector<std::string> ReadSections() const;
    // The key names of a section.
    std::vector<std::string> ReadSection(std::string_view section) const;
    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    bool DeleteKey(std::string_view section, std::string_view key);
    // Removes the section with everything in it.
    bool EraseSection(std::string_view section);
    bool UpdateFile();

    const std::string& Path() const noexcept { return path_; }

private:
    std::string SectionPath(std::string_view section) const;

    Registry& registry_;
    std::string path_;
};

}  // namespace tarvolino
