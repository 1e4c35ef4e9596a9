// The configuration holder: the one active configuration record, its loading and saving
// as profiles of the settings store, and the change notification slots.
#pragma once

#include "config/settings.h"
#include "config/transfer_ini_file.h"
#include "money/currency.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvolino {

inline constexpr std::string_view kProfileSectionPrefix = "Profile ";

// "Profile " + name.
std::string ProfileSection(std::string_view profileName);
// Whether the profile's section stays one key below the store's key (no "\", no NUL,
// not too long); other names are never written.
bool IsValidProfileName(std::string_view profileName);
// Index of the name in the list compared without regard to case, -1 when missing.
int IndexOfProfileName(const std::vector<std::string>& names, std::string_view name);

// The profile list and the active profile chosen at start-up.
struct TStartUpProfiles {
    std::vector<std::string> Names;
    int ActiveIndex = -1;
};

class TConfiguration final : public CustomCurrencySource {
public:
    // Installs itself as the one configuration and as the custom currency source of the
    // currency table, until destroyed. The store must outlive it.
    explicit TConfiguration(TTransferIniFile& store);
    ~TConfiguration() override;
    TConfiguration(const TConfiguration&) = delete;
    TConfiguration& operator=(const TConfiguration&) = delete;

    TSettings Settings;

    // The active profile's name, none before start-up or after the active one was lost.
    std::optional<std::string> ActiveProfile;

    // Who hears that settings were applied, each slot at most one handler, which its
    // subscriber fills and empties; called in the order of the members.
    struct TSettingsAppliedHandlers {
        std::function<void()> ConfirmationCurrencyLists;  // the confirmation dialog's lists
        std::function<void()> Calculator;
        std::function<void()> ConfirmationConversion;  // the confirmation dialog's figures
        std::function<void()> Hotkeys;
        // The slots in calling order.
        std::array<std::function<void()>*, 4> InOrder()
        {
            return {&ConfirmationCurrencyLists, &Calculator, &ConfirmationConversion, &Hotkeys};
        }
    };
    TSettingsAppliedHandlers SettingsAppliedHandlers;
    std::function<void()> ProfilesChangedHandler;
    std::function<void()> ActiveProfileChangedHandler;

    TTransferIniFile& Store() noexcept { return store_; }

    // Start-up steps: the section "General", the profile list from the store's sections,
    // the active profile, the defaults and the first load (or first save).
    TStartUpProfiles StartUp();

    // Loads (write false) or saves (write true) every value of "Profile " + name in the
    // fixed order; a load refills empty symbol lists; both rebuild the separator sets.
    // False when the name cannot be a section or a write failed.
    [[nodiscard]] bool TransferProfile(bool write, std::string_view profileName);

    // Makes `name` the profile a start loads, and loads it. False when the store refused.
    [[nodiscard]] bool ActivateProfile(std::string_view name);
    // Saves the settings as profile `name` and makes it the one a start loads. False when
    // the store refused.
    [[nodiscard]] bool SaveProfileAs(std::string_view name);
    // Removes the profile from the store, an empty one too: left behind, it would be
    // listed again at the next start.
    void DeleteProfile(std::string_view name);

    // NormaliseSettings, `afterNormalise` (with whether an output format changed), the save
    // into the active profile if there is one, then the four applied-handlers in order.
    // False when the save failed (the settings apply all the same).
    [[nodiscard]] bool ApplySettings(const std::function<void(bool outputChanged)>& afterNormalise = {});

    void NotifyProfilesChanged() const;
    void NotifyActiveProfileChanged() const;

    // CustomCurrencySource
    std::string_view CustomCurrencyRateText(int number) const override;
    std::string_view CustomCurrencyName(int number) const override;

private:
    TTransferIniFile& store_;
    const CustomCurrencySource* previous_source_ = nullptr;
};

// The one configuration while it exists.
TConfiguration& Configuration();

}  // namespace tarvolino
