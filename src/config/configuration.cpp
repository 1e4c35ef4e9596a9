/*
 * Moves the one settings record to and from named profiles in the store and tells subscribers
 * about changes. TransferProfile is the common path for loading and saving; StartUp,
 * ActivateProfile, SaveProfileAs and ApplySettings all go through it. Configuration() may be
 * called only while a TConfiguration exists, and StartUp must run before handlers are subscribed
 * because it empties their slots.
 */
#include "config/configuration.h"

#include "config/setting_values.h"
#include "config/settings_defaults.h"
#include "config/settings_normalise.h"
#include "config/settings_table.h"
#include "config/transfer_ini_file.h"
#include "money/regional.h"
#include "base/text_utils.h"
#include "i18n/translation.h"

#include <cassert>

namespace tarvolino {

namespace {

// In "General": the profile a start loads.
constexpr std::string_view kDefaultProfileKey = "DefaultProfile";

TConfiguration* the_configuration = nullptr;

void Call(const std::function<void()>& slot)
{
    // A handler may empty or refill its own slot while it runs.
    if (const std::function<void()> handler = slot) handler();
}

}  // namespace

std::string ProfileSection(std::string_view profileName)
{
    std::string section(kProfileSectionPrefix);
    section += profileName;
    return section;
}

bool IsValidProfileName(std::string_view profileName)
{
    // The whole section name is tested, so the prefix counts towards the store's limits.
    return TTransferIniFile::IsValidSectionName(ProfileSection(profileName));
}

int IndexOfProfileName(const std::vector<std::string>& names, std::string_view name)
{
    const std::string folded = LowerCaseLatin1(name);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (LowerCaseLatin1(names[i]) == folded) return static_cast<int>(i);
    return -1;
}

TConfiguration::TConfiguration(TTransferIniFile& store) : store_(store)
{
    assert(the_configuration == nullptr && "only one configuration may exist");
    the_configuration = this;
    previous_source_ = SetCustomCurrencySource(this);
}

TConfiguration::~TConfiguration()
{
    // Puts back the source that the constructor replaced, so the currency table does not keep a
    // pointer to a destroyed object.
    SetCustomCurrencySource(previous_source_);
    the_configuration = nullptr;
}

TConfiguration& Configuration()
{
    assert(the_configuration != nullptr && "the configuration is not created yet");
    return *the_configuration;
}

std::string_view TConfiguration::CustomCurrencyRateText(int number) const
{
    return Settings.CustomCurrencyRate(number);
}

std::string_view TConfiguration::CustomCurrencyName(int number) const
{
    return Settings.CustomCurrencyName(number);
}

// On a load, a value missing from the store leaves the current setting as it is. StartUp therefore
// sets the defaults first.
bool TConfiguration::TransferProfile(bool write, std::string_view profileName)
{
    if (!IsValidProfileName(profileName)) return false;
    const std::string section = ProfileSection(profileName);
    bool ok = true;
    for (const TSettingRow& row : SettingsTable()) {
        if (write) {
            // The write stands to the left of && so that the remaining rows are still written
            // after one has failed.
            ok = store_.WriteString(section, row.Name, SettingValueText(row, Settings)) && ok;
        } else if (store_.ValueExists(section, row.Name)) {
            SetSettingValueFromText(row, Settings, store_.ReadString(section, row.Name, {}));
        }
    }
    // Must follow the loop, since only then is it known which lists the profile left empty.
    if (!write) FillEmptySymbolLists(Settings, RegionalValues());
    RebuildSymbolSets(Settings);
    return ok;
}

bool TConfiguration::ApplySettings(const std::function<void(bool outputChanged)>& afterNormalise)
{
    // Normalising comes before the save and the handlers, so both work with the corrected values.
    const bool output_changed = NormaliseSettings(Settings);
    if (afterNormalise) afterNormalise(output_changed);
    const bool saved = !ActiveProfile || TransferProfile(true, *ActiveProfile);
    // Each slot is copied only when its turn comes, so a handler that empties a later slot keeps
    // that one from being called.
    for (const std::function<void()>* slot : SettingsAppliedHandlers.InOrder()) Call(*slot);
    return saved;
}

bool TConfiguration::ActivateProfile(std::string_view name)
{
    const bool remembered = store_.WriteString(kGeneralSection, kDefaultProfileKey, name);
    // The load stands first so that it runs even when the default profile could not be stored.
    // ActiveProfile is not changed here.
    return TransferProfile(false, name) && remembered;
}

bool TConfiguration::SaveProfileAs(std::string_view name)
{
    const bool remembered = store_.WriteString(kGeneralSection, kDefaultProfileKey, name);
    return TransferProfile(true, name) && remembered;
}

// ActiveProfile stays as it is. While it still names the deleted profile, the next ApplySettings
// would write the section again.
void TConfiguration::DeleteProfile(std::string_view name)
{
    const std::string section = ProfileSection(name);
    if (store_.SectionExists(section)) store_.EraseSection(section);
}

void TConfiguration::NotifyProfilesChanged() const
{
    Call(ProfilesChangedHandler);
}

void TConfiguration::NotifyActiveProfileChanged() const
{
    Call(ActiveProfileChangedHandler);
}

TStartUpProfiles TConfiguration::StartUp()
{
    ActiveProfile.reset();
    for (std::size_t l = 0; l < kSymbolListCount; ++l) Settings.SymbolLists[l].Clear();
    SettingsAppliedHandlers = {};
    ProfilesChangedHandler = nullptr;
    ActiveProfileChangedHandler = nullptr;

    // Writing an entry is what brings the section into being.
    if (!store_.SectionExists(kGeneralSection)) store_.WriteString(kGeneralSection, "Int1", "");

    TStartUpProfiles profiles;
    // The section "Profile Home" is listed as "Home"; sections without the prefix are passed over.
    for (const std::string& section : store_.ReadSections())
        if (section.starts_with(kProfileSectionPrefix))
            profiles.Names.push_back(section.substr(kProfileSectionPrefix.size()));

    if (store_.ValueExists(kGeneralSection, kDefaultProfileKey))
        profiles.ActiveIndex =
            IndexOfProfileName(profiles.Names, store_.ReadString(kGeneralSection, kDefaultProfileKey, {}));
    // Reached when no default is stored or its profile is gone. The first listed profile is taken
    // then, and an empty list first gets one name, so index 0 is valid.
    if (profiles.ActiveIndex < 0) {
        if (profiles.Names.empty()) {
            std::string untitled = Translate("Unbenannt");
            // Without a translation file the profile still gets a visible name.
            if (untitled.empty()) untitled = "Unbenannt";
            profiles.Names.push_back(std::move(untitled));
        }
        profiles.ActiveIndex = 0;
    }
    ActiveProfile = profiles.Names[static_cast<std::size_t>(profiles.ActiveIndex)];

    SettingsToDefaults(Settings);
    // Only the presence of the entry counts, not its value.
    if (store_.ValueExists(kGeneralSection, "EntriesValid")) {
        // The name is one of the store's own sections, so the load cannot be refused.
        (void)TransferProfile(false, *ActiveProfile);
    } else {
        // Marked complete only when the first save is: otherwise the next start tries again.
        if (TransferProfile(true, *ActiveProfile)) store_.WriteString(kGeneralSection, "EntriesValid", "1");
        FillEmptySymbolLists(Settings, RegionalValues());
    }
    return profiles;
}

}  // namespace tarvolino
