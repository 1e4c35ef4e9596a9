// The start of every command-line tool: the translations beside the program, the
// regional values of the system (natively: of the locale), and the program's settings
// store copied into memory with the active profile loaded. The tools never change the
// stored settings.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "money/currency.h"

namespace tarvolino {

class TConfiguration;
struct TSettings;

// Bad input from the command line or the store; the tool ends with status 2.
struct BadToolInput {
    std::string message;
};

// Whether "--help" or "-h" is among the arguments: then nothing else counts.
bool AsksForHelp(const std::vector<std::string_view>& args);

// Command-line text (UTF-8 or Windows-1252) as the program's Windows-1252 text.
std::string ToolArgumentText(std::string_view text, bool utf8);

// The value of --set: "NAME=VALUE" split at its first "=" (the name may not be empty).
std::pair<std::string, std::string> SettingAssignment(std::string_view text);

// The currency a code names (Windows-1252): as the program matches codes, then regardless
// of letter case; a code that names none is refused.
TCurrencyId ToolCurrencyOfCode(const TSettings& settings, std::string_view code);

class TToolSettings {
public:
    // Reads the settings store; its damage is reported on `warnings` and what could be read
    // is used, as the program does. A store that cannot be read at all is refused.
    // The warnings begin with the tool's name.
    TToolSettings(std::string_view tool, std::ostream& warnings);
    ~TToolSettings();
    TToolSettings(const TToolSettings&) = delete;
    TToolSettings& operator=(const TToolSettings&) = delete;

    TConfiguration& Configuration();

    // --profile NAME: the profile's values instead of the active one's (any letter case).
    void UseProfile(std::string_view name);
    // --set NAME=VALUE, each in turn, then what a load does after reading.
    void SetValues(const std::vector<std::pair<std::string, std::string>>& assignments);
    // --profile, then each --set, their values given on the command line (UTF-8 when
    // `utf8`, else Windows-1252).
    void Apply(const std::optional<std::string>& profile,
               const std::vector<std::pair<std::string, std::string>>& assignments, bool utf8);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace tarvolino
