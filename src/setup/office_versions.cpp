/*
 * Reads the current user's registry and two profile files to tell which Word and Excel versions
 * are present. Word counts through a non-empty start-up path, Excel through the existence of its
 * section or key. DetectOfficeVersions builds its result on the other two public functions.
 */
#include "setup/office_versions.h"

#include "base/text_utils.h"
#include "platform/private_profile.h"
#include "platform/registry.h"

namespace tarvolino {

namespace {

constexpr std::size_t kPathLength = 1023;

std::string StartupPath(const Registry& registry, std::string_view key)
{
    // A missing value and an empty one both come back empty, so callers need just one test.
    return registry.ReadString(RegistryRoot::CurrentUser, key, kWordStartupValue).value_or(std::string());
}

bool HasSection(PrivateProfile& profiles, std::string_view section, std::string_view file)
{
    // Both names are lowered, so "[MICROSOFT EXCEL]" in the file matches as well.
    const std::string wanted = LowerCaseLatin1(section);
    for (const std::string& name : profiles.SectionNames(file))
        if (LowerCaseLatin1(name) == wanted) return true;
    return false;
}

}  // namespace

WordStartpfade ReadWordStartpfade(const Registry& registry, PrivateProfile& profiles)
{
    WordStartpfade paths;
    paths.wordStartpfad6 = profiles.ReadString(kWord6Section, kWordStartupValue, "", kPathLength, kWord6Profile);
    paths.wordStartpfad7 = StartupPath(registry, kWord7OptionsKey);
    paths.wordStartpfad8 = StartupPath(registry, kWord8OptionsKey);
    return paths;
}

bool HasExcel5(PrivateProfile& profiles)
{
    return HasSection(profiles, kExcelSection, kExcel5Profile);
}

OfficeVersions DetectOfficeVersions(const Registry& registry, PrivateProfile& profiles)
{
    OfficeVersions found;
    found.word = ReadWordStartpfade(registry, profiles);
    found.word6 = !found.word.wordStartpfad6.empty();
    // The comparison is exact: with "C:\Vorlagen" for both, word7 stays false, but a different
    // case makes them two directories.
    found.word7 = !found.word.wordStartpfad7.empty() && found.word.wordStartpfad7 != found.word.wordStartpfad6;
    found.word8 = !found.word.wordStartpfad8.empty();
    found.excel5 = HasExcel5(profiles);
    const std::string excel_section = "\\" + std::string(kExcelSection);
    // Tests the subkey, here "...\Excel\7.0\Microsoft Excel"; the version key alone is not enough.
    found.excel7 = registry.KeyExists(RegistryRoot::CurrentUser, std::string(kExcel7Key) + excel_section);
    found.excel8 = registry.KeyExists(RegistryRoot::CurrentUser, std::string(kExcel8Key) + excel_section);
    return found;
}

}  // namespace tarvolino
