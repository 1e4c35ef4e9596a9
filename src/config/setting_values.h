// The stored text of each kind of value and how it reads back.
#pragma once

#include "config/settings_table.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvolino {

// General number format: up to 15 significant digits, no trailing zeros, scientific
// notation ("1,5E-7", "1E20") below 0.00001 or beyond 15 integer digits.
std::string FloatToGeneralText(double value, char decimalSymbol);
// The same digits, never in exponent form ("100000000000000000000", "0,00000015").
std::string FloatToPlainText(double value, char decimalSymbol);

// The stored text of the row's value. Floats use the captured regional decimal separator.
std::string SettingValueText(const TSettingRow& row, const TSettings& settings);

// Sets the row's field from a stored text by the read-back rule of its kind. A list is
// replaced by the entries of the text; nothing refills it here.
void SetSettingValueFromText(const TSettingRow& row, TSettings& settings, std::string_view text);

}  // namespace tarvolino
