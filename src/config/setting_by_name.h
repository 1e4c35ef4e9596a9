// Setting one stored value by its name, as a command line "NAME=VALUE" does.
#pragma once

#include "config/settings.h"

#include <optional>
#include <string>
#include <string_view>

namespace tarvolino {

// Sets the value stored under `name` (any letter case) from its stored text form, by the
// same read-back rule a load uses. Returns an error text naming the value when there is
// no such stored name. Call CompleteAfterSetting once all values are set.
std::optional<std::string> SetSettingByName(TSettings& settings, std::string_view name, std::string_view text);

struct TSettingAssignment {
    std::string Name;
    std::string Value;
};
// "NAME=VALUE": the first "=" splits, the value may be empty or hold "="; none without
// a "=" or with an empty name.
std::optional<TSettingAssignment> SplitSettingAssignment(std::string_view text);

// What a load does after reading: empty symbol lists get their defaults and the
// separator sets follow the texts.
void CompleteAfterSetting(TSettings& settings);

}  // namespace tarvolino
