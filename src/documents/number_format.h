// Spreadsheet number format codes ("#,##0.00 [$DM-407]", "#,##0.00 \"DM\""): the currency
// they name, and the same format for another currency.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tarvolino {

struct TFormatSymbol {
    std::string Symbol;
    std::optional<unsigned> Locale;  // of "[$SYMBOL-LCID]"
};

// The first currency symbol of the code that is_currency accepts: the text of a
// "[$SYMBOL-LCID]" or "[$SYMBOL]" part or of a quoted literal (spaces around it left out).
std::optional<TFormatSymbol> FormatCurrencySymbol(
    std::string_view code, const std::function<bool(const TFormatSymbol&)>& is_currency);

// The code with every occurrence of symbol (as above) replaced by new_symbol and each
// section's number shown with decimals decimals; grouping, colours, conditions and the
// negative sections stay.
std::string RetargetFormat(std::string_view code, std::string_view symbol, std::string_view new_symbol, int decimals);

}  // namespace tarvolino
