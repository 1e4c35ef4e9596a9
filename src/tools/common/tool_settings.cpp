/*
 * Gives a command-line tool the program's settings without touching the stored ones. The
 * constructor starts the translations, captures the regional values, copies the settings store
 * into an in-memory registry and lets the configuration load from that copy. A profile and single
 * assignments can then be laid over the loaded values, in this order, because choosing a profile
 * resets the settings first. Bad input is thrown as BadToolInput from wherever it is noticed, and
 * the destructor ends the translations again.
 */
#include "tools/common/tool_settings.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "base/text_utils.h"
#include "config/configuration.h"
#include "config/currency_lookups.h"
#include "config/setting_by_name.h"
#include "config/settings_defaults.h"
#include "config/transfer_ini_file.h"
#include "money/regional.h"
#include "i18n/translation.h"
#include "platform/headless/headless_private_profile.h"
#include "platform/headless/headless_registry.h"
#include "platform/text_encoding.h"
#include "platform/utf8_text.h"

#ifdef _WIN32
#include "platform/win32/win32_program.h"
#include "platform/win32/win32_regional_settings.h"
#include "platform/win32/win32_registry.h"
#else
#include "platform/headless/headless_platform.h"
#include "platform/headless/locale_regional_settings.h"
#include "platform/posix/program_data.h"
#endif

namespace tarvolino {
namespace {

// The keys of the settings store in `from` that exist, with their values, copied into memory.
void CopySettingsStore(const Registry& from, HeadlessRegistry& memory)
{
    // A stack of full key paths takes the place of recursion: it begins with the root of the
    // store, and each key found pushes its subkeys. If the root is missing, the loop ends at once
    // and memory stays empty.
    std::vector<std::string> stack{std::string(kSettingsStorePath)};
    while (!stack.empty()) {
        const std::string path = stack.back();
        stack.pop_back();
        if (!from.KeyExists(RegistryRoot::CurrentUser, path)) continue;
        memory.CreateKey(RegistryRoot::CurrentUser, path);
        // A value that ReadString cannot deliver as text is left out of the copy.
        for (const std::string& name : from.ValueNames(RegistryRoot::CurrentUser, path))
            if (auto value = from.ReadString(RegistryRoot::CurrentUser, path, name))
                memory.WriteString(RegistryRoot::CurrentUser, path, name, *value);
        for (const std::string& sub : from.SubKeys(RegistryRoot::CurrentUser, path))
            stack.push_back(path + "\\" + sub);
    }
}

// The settings store, copied into memory.
void LoadStore(HeadlessRegistry& memory, std::string_view tool, std::ostream& warnings)
{
#ifdef _WIN32
    (void)tool;
    (void)warnings;
    Win32Registry system;
    CopySettingsStore(system, memory);
#else
    // The program's own reader; the tools never write the store, not even a copy of it.
    const std::filesystem::path file = NativeStateFolder() / "registry.reg";
    const HeadlessRegistry stored(file, RegistrySaving::Never);
    // Relies on an unreadable store having recorded at least one problem, since front() needs one.
    // A store that is only damaged in parts goes on below with a warning for each problem.
    if (stored.Unreadable()) throw BadToolInput{"the settings store " + stored.LoadProblems().front()};
    for (const std::string& problem : stored.LoadProblems())
        warnings << tool << ": warning: settings store: " << problem << "\n";
    CopySettingsStore(stored, memory);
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

bool AsksForHelp(const std::vector<std::string_view>& args)
{
    // Looks at each argument on its own, even one meant as the value of an option: "--output -h"
    // asks for help too.
    return std::any_of(args.begin(), args.end(), [](std::string_view a) { return a == "--help" || a == "-h"; });
}

std::pair<std::string, std::string> SettingAssignment(std::string_view text)
{
    std::optional<TSettingAssignment> assignment = SplitSettingAssignment(text);
    if (!assignment) throw BadToolInput{"--set needs NAME=VALUE, not \"" + std::string(text) + "\""};
    return {std::move(assignment->Name), std::move(assignment->Value)};
}

std::string ToolArgumentText(std::string_view text, bool utf8)
{
    // Windows-1252 text passes unchanged. UTF-8 is decoded as a whole, and one invalid sequence
    // refuses the entire argument.
    if (!utf8) return std::string(text);
    TDecodeError error{};
    const std::optional<TDecodedText> decoded = DecodeUtf8(text, &error);
    if (!decoded) throw BadToolInput{"the argument \"" + std::string(text) + "\" is no valid UTF-8"};
    return decoded->Text;
}

// The order matters: the configuration is built on the store and the store on memory, and members
// are destroyed in reverse order, so none outlives what it was built on.
struct TToolSettings::State {
    HeadlessPrivateProfile profile;
    HeadlessRegistry memory;
    std::unique_ptr<TTransferIniFile> store;
    std::unique_ptr<TConfiguration> configuration;
    TStartUpProfiles profiles;
};

TCurrencyId ToolCurrencyOfCode(const TSettings& settings, std::string_view code)
{
    // An id of currency::Count or more means that no currency was found.
    TCurrencyId id = CurrencyIdOfCode(settings, std::string(code));
    if (id >= currency::Count)
        for (TCurrencyId c = 0; c < currency::Count; ++c) {
            // The second try compares the codes as they are displayed, in lower case on both
            // sides, so "eur" finds EUR. Currencies with an empty code are passed over, or an
            // empty argument would match them.
            const std::string shown = CurrencyDisplayCode(settings, c);
            if (!shown.empty() && LowerCaseLatin1(shown) == LowerCaseLatin1(code)) {
                id = c;
                break;
            }
        }
    // A currency without a displayed code is refused even if the first lookup found it, as the
    // user could not have named it.
    if (id >= currency::Count || CurrencyDisplayCode(settings, id).empty())
        throw BadToolInput{"unknown currency code \"" + Cp1252ToUtf8(code) +
                           "\" (EUR, ATS, BEF, DEM, ESP, FIM, FRF, "
                           "IEP, ITL, NLG, PTE or a custom currency's symbol)"};
    return id;
}

TToolSettings::TToolSettings(std::string_view tool, std::ostream& warnings) : state_(std::make_unique<State>())
{
#ifdef _WIN32
    const Win32RegionalSettings regional;
#else
    const LocaleRegionalSettings regional(LocaleNameFromEnvironment());
#endif
    // Translations come first because LanguageName() on the next line is asked for the language.
    // The regional values in turn are in place before the configuration starts up.
    StartTranslations(state_->profile, ProgramDirectoryOfTool());
    CaptureRegionalValues(regional, LanguageName());
    LoadStore(state_->memory, tool, warnings);
    state_->store = std::make_unique<TTransferIniFile>(state_->memory, std::string(kSettingsStorePath));
    state_->configuration = std::make_unique<TConfiguration>(*state_->store);
    // The profile names are kept for UseProfile, which looks them up later.
    state_->profiles = state_->configuration->StartUp();
}

TToolSettings::~TToolSettings()
{
    // The state itself would be destroyed only after this body, and so after EndTranslations; the
    // reset makes the configuration go while the translations are still there.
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
    // The active profile is already loaded. Going back to the defaults first keeps its values from
    // showing through where the chosen profile stores none.
    SettingsToDefaults(state_->configuration->Settings);
    if (!state_->configuration->TransferProfile(false, state_->profiles.Names[static_cast<std::size_t>(index)]))
        throw BadToolInput{"the profile \"" + std::string(name) + "\" cannot be read"};
}

void TToolSettings::SetValues(const std::vector<std::pair<std::string, std::string>>& assignments)
{
    // Without assignments the settings stay exactly as loaded, and CompleteAfterSetting is not run
    // a second time.
    if (assignments.empty()) return;
    TSettings& settings = state_->configuration->Settings;
    // The first bad assignment throws; those before it are already in the settings, which is of no
    // matter to a tool that ends on the exception.
    for (const auto& [name, value] : assignments)
        if (const std::optional<std::string> error = SetSettingByName(settings, name, value))
            throw BadToolInput{*error};
    CompleteAfterSetting(settings);
}

void TToolSettings::Apply(const std::optional<std::string>& profile,
                          const std::vector<std::pair<std::string, std::string>>& assignments, bool utf8)
{
    // The profile must come before the assignments, because UseProfile resets the settings and
    // would wipe them out.
    if (profile) UseProfile(ToolArgumentText(*profile, utf8));
    std::vector<std::pair<std::string, std::string>> converted;
    // The values are decoded before the first one is set; the names are passed on as given.
    for (const auto& [name, value] : assignments) converted.emplace_back(name, ToolArgumentText(value, utf8));
    SetValues(converted);
}

}  // namespace tarvolino
