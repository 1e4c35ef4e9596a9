// The command set of the DDE item "Settings": stored values of a profile read and
// written, the settings dialog, the help and the about box opened.
#pragma once

#include "server/dde_command_parser.h"

#include <functional>
#include <string>
#include <string_view>

namespace tarvolino {

class Registry;

inline constexpr std::string_view kSettingsItemName = "Settings";

// What the commands reach outside the store.
struct TSettingsCommandHooks {
    std::function<std::string()> ActiveProfileName;  // empty when no profile is active
    std::function<void()> ShowDialog;
    std::function<void()> ShowHelpContents;
    std::function<void(long topic)> ShowHelpTopic;
    std::function<void()> ShowAbout;
};

class TSettingsCommands {
public:
    TSettingsCommands(Registry& registry, TSettingsCommandHooks hooks);

    // A poked first line, or the command part of an execute: on return the reply.
    void HandleSettingsText(std::string& text);
    void DispatchSettingsCommand(std::string_view name, const TDdeArguments& args, std::string& reply);

    void GetValueCommand(const TDdeArguments& args, std::string& reply);
    void SetValueCommand(const TDdeArguments& args, std::string& reply);
    void ShowDialogCommand(const TDdeArguments& args, std::string& reply);
    void ShowHelpCommand(const TDdeArguments& args, std::string& reply);
    void ShowAboutCommand(const TDdeArguments& args, std::string& reply);

private:
    // "Profile " + the named profile, or the active one for an empty name.
    std::string Section(const std::string& profile) const;

    Registry& registry_;
    TSettingsCommandHooks hooks_;
};

}  // namespace tarvolino
