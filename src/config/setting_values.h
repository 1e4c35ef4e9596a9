// The stored text of each kind of value and how it reads back.
#pragma once

#include "config/settings_table.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvolino {

// The stored text of the row's value. Floats use the captured regional decimal separator
// in the general number format (FloatToStr).
std::string SettingValueText(const TSettingRow& row, const TSettings& settings);

// Sets the row's field from a stored text by the read-back rule of its kind. A list is
// replaced by the entries of the text; nothing refills it here.
void SetSettingValueFromText(const TSettingRow& row, TSettings& settings, std::string_view text);

}  // namespace tarvolino
