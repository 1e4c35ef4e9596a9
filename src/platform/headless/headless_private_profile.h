// Private profile files on the local disk, read anew on every call and written at once.
#pragma once

#include "platform/private_profile.h"

namespace tarvolino {

// File names are full paths, passed to the file system unchanged.
class HeadlessPrivateProfile final : public PrivateProfile {
public:
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view default_value, std::size_t max_length,
                           std::string_view file) override;
    bool WriteString(std::string_view section, std::string_view key, std::string_view value,
                     std::string_view file) override;
    bool DeleteKey(std::string_view section, std::string_view key,
                   std::string_view file) override;
    bool DeleteSection(std::string_view section, std::string_view file) override;
    bool Flush(std::string_view file) override;
    std::vector<std::string> SectionNames(std::string_view file) override;
    std::vector<std::string> KeyNames(std::string_view section, std::string_view file) override;
};

}  // namespace tarvolino
