// The registry through the wide registry functions.
#pragma once

#include "platform/registry.h"

namespace tarvolino {

// Declares no fields, so nothing is cached between calls and each one sees the registry as it is
// then. Failures come back as false, nullopt or an empty list without a reason, so an empty list
// can mean either no entries or a key that could not be opened.
class Win32Registry final : public Registry {
public:
    bool KeyExists(RegistryRoot root, std::string_view path) const override;
    bool CreateKey(RegistryRoot root, std::string_view path) override;
    std::optional<std::string> ReadString(RegistryRoot root, std::string_view path,
                                          std::string_view name) const override;
    bool WriteString(RegistryRoot root, std::string_view path, std::string_view name, std::string_view value) override;
    bool DeleteValue(RegistryRoot root, std::string_view path, std::string_view name) override;
    std::vector<std::string> SubKeys(RegistryRoot root, std::string_view path) const override;
    std::vector<std::string> ValueNames(RegistryRoot root, std::string_view path) const override;
    bool DeleteTree(RegistryRoot root, std::string_view path) override;
    bool Flush() override;
};

}  // namespace tarvolino
