/*
 * Applies "NAME=VALUE" texts to the settings: split the text, set each value by its row in the
 * settings table, then complete the record once at the end. An unknown name leaves the settings
 * untouched.
 */
#include "config/setting_by_name.h"

#include "config/setting_values.h"
#include "config/settings_defaults.h"
#include "config/settings_table.h"
#include "money/regional.h"

namespace tarvolino {

std::optional<std::string> SetSettingByName(TSettings& settings, std::string_view name, std::string_view text)
{
    const TSettingRow* row = FindSettingRow(name);
    if (row == nullptr) return "unknown setting \"" + std::string(name) + "\"";
    SetSettingValueFromText(*row, settings, text);
    return std::nullopt;
}

std::optional<TSettingAssignment> SplitSettingAssignment(std::string_view text)
{
    const std::size_t equals = text.find('=');
    // "A=B=C" gives name "A" and value "B=C"; "=5" gives nothing.
    if (equals == std::string_view::npos || equals == 0) return std::nullopt;
    return TSettingAssignment{std::string(text.substr(0, equals)), std::string(text.substr(equals + 1))};
}

void CompleteAfterSetting(TSettings& settings)
{
    FillEmptySymbolLists(settings, RegionalValues());
    RebuildSymbolSets(settings);
}

}  // namespace tarvolino
