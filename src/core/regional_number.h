// Numbers typed by the user or stored as text, written with the regional separator.
#pragma once

#include <string>
#include <string_view>

namespace tarvolino {

// Reads an optional sign, digits, optionally the decimal symbol and more digits, and an
// optional exponent ("E"/"e", optional sign, digits); blanks around it are allowed.
// Thousands separators are not. Text that is no such number, or whose value is out of
// the range of a double, gives `defaultValue`.
double ParseFloatDef(std::string_view text, double defaultValue, char decimalSymbol) noexcept;

// The same with the captured regional decimal symbol.
double ParseFloatDef(std::string_view text, double defaultValue) noexcept;

// The general format with at most 15 significant digits, no thousands separator and
// the given decimal symbol; exponent notation ("1,5E20", "1E-5") below 0.0001 and from
// 1E15 on.
std::string FloatToStr(double value, char decimalSymbol);
// The same with the captured regional decimal symbol.
std::string FloatToStr(double value);

}  // namespace tarvolino
