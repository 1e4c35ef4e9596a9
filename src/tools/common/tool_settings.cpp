#include "tools/common/tool_settings.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "config/configuration.h"
#include "config/setting_by_name.h"
#include "config/settings_defaults.h"
#include "config/transfer_ini_file.h"
#include "core/regional.h"
#include "i18n/translation.h"
#include "platform/headless/headless_private_profile.h"
#include "platform/headless/headless_registry.h"
#include "platform/utf8_text.h"

#ifdef _WIN32
#include "platform/win32/win32_program.h"
#include "platform/win32/win32_regional_settings.h"
#include "platform/win32/win32_registry.h"
#else
#include "platform/headless/headless_platform.h"
#include "platform/headless/locale_regional_settings.h"
#include "platform/headless/regedit4.h"
#include "platform/posix/program_data.h"
#endif

namespace tarvolino {
namespace {

// The settings store, copied into memory.
void LoadStore(HeadlessRegistry& memory)
{
#ifdef _WIN32
    Win32Registry system;
    std::vector<std::string> stack{std::string(kSettingsStorePath)};
    while (!stack.empty()) {
        const std::string path = stack.back();
        stack.pop_back();
        memory.CreateKey(RegistryRoot::CurrentUser, path);
        for (const std::string& name : system.ValueNames(RegistryRoot::CurrentUser, path))
            if (auto value = system.ReadString(RegistryRoot::CurrentUser, path, name))
                memory.WriteString(RegistryRoot::CurrentUser, path, name, *value);
        for (const std::string& sub : system.SubKeys(RegistryRoot::CurrentUser, path))
            stack.push_back(path + "\\" + sub);
    }
#else
    const std::filesystem::path file = NativeStateFolder() / "registry.reg";
    std::ifstream in(file, std::ios::binary);
    if (!in) return;  // no settings yet: the defaults, as at a first start
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const Regedit4Key& key : ParseRegedit4(text).keys) {
        if (key.path.size() < 2 || key.path[0] != "HKEY_CURRENT_USER") continue;
        std::string path;
        for (std::size_t i = 1; i < key.path.size(); ++i) path += (i > 1 ? "\\" : "") + key.path[i];
        memory.CreateKey(RegistryRoot::CurrentUser, path);
        for (const Regedit4Value& v : key.values) memory.WriteString(RegistryRoot::CurrentUser, path, v.name, v.data);
    }
#endif
}

std::string ProgramDirectoryOfTool()
{
#ifdef _WIN32
    return ProgramDirectory();
#else
    return ProgramDataFolder(RunningProgramFile(), kTranslationFileName).string();
#endif
}

}  // namespace

std::pair<std::string, std::string> SettingAssignment(std::string_view text)
{
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0)
        throw BadToolInput{"--set needs NAME=VALUE, not \"" + std::string(text) + "\""};
    return {std::string(text.substr(0, equals)), std::string(text.substr(equals + 1))};
}

std::string ToolArgumentText(std::string_view text, bool utf8)
{
    if (!utf8) return std::string(text);
    TDecodeError error{};
    const std::optional<TDecodedText> decoded = DecodeUtf8(text, &error);
    if (!decoded) throw BadToolInput{"the argument \"" + std::string(text) + "\" is no valid UTF-8"};
    return decoded->Text;
}

struct TToolSettings::State {
    HeadlessPrivateProfile profile;
    HeadlessRegistry memory;
    std::unique_ptr<TTransferIniFile> store;
    std::unique_ptr<TConfiguration> configuration;
    TStartUpProfiles profiles;
};

TToolSettings::TToolSettings() : state_(std::make_unique<State>())
{
#ifdef _WIN32
    const Win32RegionalSettings regional;
#else
    const LocaleRegionalSettings regional(LocaleNameFromEnvironment());
#endif
    StartTranslations(state_->profile, ProgramDirectoryOfTool());
    CaptureRegionalValues(regional, LanguageName());
    LoadStore(state_->memory);
    state_->store = std::make_unique<TTransferIniFile>(state_->memory, std::string(kSettingsStorePath));
    state_->configuration = std::make_unique<TConfiguration>(*state_->store);
    state_->profiles = state_->configuration->StartUp();
}

TToolSettings::~TToolSettings()
{
    state_->configuration.reset();
    EndTranslations();
}

TConfiguration& TToolSettings::Configuration()
{
    return *state_->configuration;
}

void TToolSettings::UseProfile(std::string_view name)
{
    const int index = IndexOfProfileName(state_->profiles.Names, name);
    if (index < 0) throw BadToolInput{"unknown profile \"" + std::string(name) + "\""};
    SettingsToDefaults(state_->configuration->Settings);
    state_->configuration->TransferProfile(false, state_->profiles.Names[static_cast<std::size_t>(index)]);
}

void TToolSettings::SetValues(const std::vector<std::pair<std::string, std::string>>& assignments)
{
    if (assignments.empty()) return;
    TSettings& settings = state_->configuration->Settings;
    for (const auto& [name, value] : assignments)
        if (const std::optional<std::string> error = SetSettingByName(settings, name, value))
            throw BadToolInput{*error};
    CompleteAfterSetting(settings);
}

}  // namespace tarvolino
