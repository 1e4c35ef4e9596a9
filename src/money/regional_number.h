// Numbers typed by the user or stored as text, written with the regional separator.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "money/decimal.h"

namespace tarvolino {

// Reads an optional sign, digits, optionally the decimal symbol and more digits, and an
// optional exponent ("E"/"e", optional sign, digits); blanks around it are allowed.
// Thousands separators are not. Text that is no such number, or whose value is out of
// the range of a double, gives `defaultValue`.
double ParseFloatDef(std::string_view text, double defaultValue, char decimalSymbol) noexcept;

// The same with the captured regional decimal symbol.
double ParseFloatDef(std::string_view text, double defaultValue) noexcept;

// The same grammar read exactly: the digits and the scale as typed. None for text that is
// no number, and for exponents beyond 4000.
std::optional<Decimal> ParseDecimal(std::string_view text, char decimalSymbol);
std::optional<Decimal> ParseDecimal(std::string_view text);

// The general format with at most 15 significant digits, no thousands separator and
// the given decimal symbol; exponent notation ("1,5E20", "1E-6") below 0.00001 and from
// 1E15 on.
std::string FloatToStr(double value, char decimalSymbol);
// The same with the captured regional decimal symbol.
std::string FloatToStr(double value);

// The general format of an exact decimal: every significant digit, exponent notation
// below 0.00001 and from 1E15 on.
std::string DecimalToStr(const Decimal& value, char decimalSymbol);
std::string DecimalToStr(const Decimal& value);

}  // namespace tarvolino
