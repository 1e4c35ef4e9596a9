// The start of every command-line tool: the translations beside the program, the
// regional values of the system (natively: of the locale), and the program's settings
// store copied into memory with the active profile loaded. The tools never change the
// stored settings.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvolino {

class TConfiguration;

// Bad input from the command line or the store; the tool ends with status 2.
struct BadToolInput {
    std::string message;
};

// Command-line text (UTF-8 or Windows-1252) as the program's Windows-1252 text.
std::string ToolArgumentText(std::string_view text, bool utf8);

// The value of --set: "NAME=VALUE" split at its first "=" (the name may not be empty).
std::pair<std::string, std::string> SettingAssignment(std::string_view text);

class TToolSettings {
public:
    TToolSettings();
    ~TToolSettings();
    TToolSettings(const TToolSettings&) = delete;
    TToolSettings& operator=(const TToolSettings&) = delete;

    TConfiguration& Configuration();

    // --profile NAME: the profile's values instead of the active one's (any letter case).
    void UseProfile(std::string_view name);
    // --set NAME=VALUE, each in turn, then what a load does after reading.
    void SetValues(const std::vector<std::pair<std::string, std::string>>& assignments);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace tarvolino
