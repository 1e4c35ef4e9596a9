// The system registry: trees of keys holding named string values.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvolino {

enum class RegistryRoot { CurrentUser, LocalMachine };

// Paths name a key below a root, components separated by "\" ("Software\Tarvolino\General"),
// without a leading backslash; the empty path is the root itself. Key and value names are
// compared without regard to case and keep the case they were created with. The empty
// value name is the key's default value. A value ends at its first NUL byte, as a registry
// string does. Every call that fails (missing key, refused name, storage error) returns
// false or nothing; none throws.
class Registry {
public:
    virtual ~Registry() = default;

    virtual bool KeyExists(RegistryRoot root, std::string_view path) const = 0;
    // Creates the key and every missing key above it; true when it exists afterwards.
    virtual bool CreateKey(RegistryRoot root, std::string_view path) = 0;
    // Only string values are read; a value of another type reads as missing.
    virtual std::optional<std::string> ReadString(RegistryRoot root, std::string_view path,
                                                  std::string_view name) const = 0;
    // Creates the key when it is missing.
    virtual bool WriteString(RegistryRoot root, std::string_view path, std::string_view name,
                             std::string_view value) = 0;
    virtual bool DeleteValue(RegistryRoot root, std::string_view path, std::string_view name) = 0;
    // Subkey names in the order the registry lists them (sorted without regard to case).
    virtual std::vector<std::string> SubKeys(RegistryRoot root, std::string_view path) const = 0;
    // Value names in the order the registry lists them.
    virtual std::vector<std::string> ValueNames(RegistryRoot root, std::string_view path) const = 0;
    // Deletes the key with all its subkeys, deepest first. False when the key is missing
    // or could not be removed completely.
    virtual bool DeleteTree(RegistryRoot root, std::string_view path) = 0;
    // Makes every change so far durable.
    virtual bool Flush() = 0;
};

}  // namespace tarvolino
