// Private profile files through the system's profile functions.
#pragma once

#include "platform/private_profile.h"

namespace tarvolino {

// Bare file names mean files in the Windows directory, as the system decides.
class Win32PrivateProfile final : public PrivateProfile {
public:
    std::string ReadString(std::string_view section, std::string_view key, std::string_view default_value,
                           std::size_t max_length, std::string_view file) override;
    bool WriteString(std::string_view section, std::string_view key, std::string_view value,
                     std::string_view file) override;
    bool DeleteKey(std::string_view section, std::string_view key, std::string_view file) override;
    bool DeleteSection(std::string_view section, std::string_view file) override;
    bool Flush(std::string_view file) override;
    std::vector<std::string> SectionNames(std::string_view file) override;
    std::vector<std::string> KeyNames(std::string_view section, std::string_view file) override;
};

}  // namespace tarvolino
