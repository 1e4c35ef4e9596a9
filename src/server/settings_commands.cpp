/*
 * Answers the commands of the Settings item: parsed calls go through the table to handlers that
 * read or write one stored value, or call a hook of the program. Values bypass the running
 * configuration, as each call opens its own TTransferIniFile on the registry. An unset window hook
 * is passed over and the command still replies "OK".
 */
#include "server/settings_commands.h"

#include "config/configuration.h"
#include "config/transfer_ini_file.h"
#include "server/dde_dispatch.h"
#include "server/dde_integer.h"

namespace tarvolino {

namespace {

constexpr TDdeCommand<TSettingsCommands> kSettingsCommands[] = {
    {"getvalue", 2, &TSettingsCommands::GetValueCommand},     {"setvalue", 3, &TSettingsCommands::SetValueCommand},
    {"showdialog", 0, &TSettingsCommands::ShowDialogCommand}, {"showhelp", 1, &TSettingsCommands::ShowHelpCommand},
    {"showabout", 0, &TSettingsCommands::ShowAboutCommand},
};

}  // namespace

TSettingsCommands::TSettingsCommands(Registry& registry, TSettingsCommandHooks hooks)
    : registry_(registry), hooks_(std::move(hooks))
{}

void TSettingsCommands::HandleSettingsText(std::string& text)
{
    std::string reply;
    ParseDdeCommands(text, reply, [this](std::string_view name, const TDdeArguments& args, std::string& r) {
        DispatchSettingsCommand(name, args, r);
    });
    text = std::move(reply);
}

void TSettingsCommands::DispatchSettingsCommand(std::string_view name, const TDdeArguments& args, std::string& reply)
{
    DispatchDdeCommand(kSettingsCommands, kSettingsItemName, *this, name, args, reply);
}

// The hook is asked at each call, so an empty name follows a change of the active profile. Without
// the hook the empty name goes into ProfileSection as it is.
std::string TSettingsCommands::Section(const std::string& profile) const
{
    return ProfileSection(profile.empty() && hooks_.ActiveProfileName ? hooks_.ActiveProfileName() : profile);
}

void TSettingsCommands::GetValueCommand(const TDdeArguments& args, std::string& reply)
{
    // A store of its own for the call: the running configuration is not touched.
    TTransferIniFile store(registry_, std::string(kSettingsStorePath));
    // False reads: the value goes straight into reply; SetValueCommand passes true to write.
    store.TransferString(false, Section(args[0]), reply, args[1]);
}

void TSettingsCommands::SetValueCommand(const TDdeArguments& args, std::string& reply)
{
    TTransferIniFile store(registry_, std::string(kSettingsStorePath));
    // A copy, since args is const and TransferString takes a string it can also fill.
    std::string value = args[2];
    store.TransferString(true, Section(args[0]), value, args[1]);
    reply = "OK";
}

void TSettingsCommands::ShowDialogCommand(const TDdeArguments&, std::string& reply)
{
    if (hooks_.ShowDialog) hooks_.ShowDialog();
    reply = "OK";
}

void TSettingsCommands::ShowHelpCommand(const TDdeArguments& args, std::string& reply)
{
    // Topic 0 stands for the contents, and text that is no integer falls back to it.
    const std::int32_t topic = DdeNumber(args[0], 0);
    if (topic == 0) {
        if (hooks_.ShowHelpContents) hooks_.ShowHelpContents();
    } else if (hooks_.ShowHelpTopic) {
        hooks_.ShowHelpTopic(topic);
    }
    reply = "OK";
}

void TSettingsCommands::ShowAboutCommand(const TDdeArguments&, std::string& reply)
{
    if (hooks_.ShowAbout) hooks_.ShowAbout();
    reply = "OK";
}

}  // namespace tarvolino
