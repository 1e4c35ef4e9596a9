// Private profile files on the local disk, read anew on every call and written at once.
#pragma once

#include "platform/headless/headless_paths.h"
#include "platform/private_profile.h"
#include "base/ini_document.h"

#include <optional>

namespace tarvolino {

// File names are Windows paths as the machine maps them (headless_paths.h): a bare name
// means a file in the Windows directory, as on Windows; host paths stay as they are.
class HeadlessPrivateProfile final : public PrivateProfile {
public:
    // Without a Windows directory, bare names lie in the current directory.
    explicit HeadlessPrivateProfile(std::filesystem::path windowsDirectory = ".") : paths_(std::move(windowsDirectory))
    {}
    std::string ReadString(std::string_view section, std::string_view key, std::string_view default_value,
                           std::size_t max_length, std::string_view file) override;
    bool WriteString(std::string_view section, std::string_view key, std::string_view value,
                     std::string_view file) override;
    bool DeleteKey(std::string_view section, std::string_view key, std::string_view file) override;
    bool DeleteSection(std::string_view section, std::string_view file) override;
    bool Flush(std::string_view file) override;
    std::vector<std::string> SectionNames(std::string_view file) override;
    std::vector<std::string> KeyNames(std::string_view section, std::string_view file) override;

private:
    std::optional<IniDocument> Load(std::string_view file) const;
    template <typename Edit>
    bool EditFile(std::string_view file, Edit edit);

    HeadlessPaths paths_;
};

}  // namespace tarvolino
