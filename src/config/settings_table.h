// The stored values of a profile as one table, in the fixed transfer order: stored name,
// member (whose type gives the kind) and default. Loading, saving, the defaults and
// setting one value by name all walk this table.
#pragma once

#include "config/settings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tarvolino {

// The kinds of stored values; the order matches the alternatives of TFieldRef.
enum class TValueKind : std::uint8_t { Bool, Int, Float, Char, Byte, String, List, HotKey };

using TFieldRef =
    std::variant<bool*, std::int32_t*, double*, char*, std::uint8_t*, std::string*, TSymbolList*, std::uint16_t*>;

// Defaults that depend on the currency, the regional settings or the detected country.
enum class TComputedDefault : std::uint8_t {
    FixedCurrency,            // Bool: true for EUR and ATS..PTE, false for the custom ones
    EmptyList,                // List: emptied; filled with the symbol defaults after loading
    DecimalSymbolsText,       // ". , " plus the regional decimal separator unless "." or ","
    ThousandSymbolsText,      // likewise with the regional thousands separator
    CountryCurrency,          // the detected country's currency id, -1 when none
    CountryCurrencyDecimals,  // that currency's decimals, 0 when none
    OutputCurrencySymbol,     // "€" for EUR, the displayed code otherwise
    CurrencyDecimals,         // the currency decimals (0 for BEF, ESP, ITL, else 2)
    RoundingStrategy,         // 1 for ids 0..10, 2 for the custom currencies
    MultipleOfDecimals,       // 10 to the power of minus Decimals of the same currency
    RegionalDecimalSymbol,    // Char
    RegionalThousandSymbol,   // Char
};

using TDefault = std::variant<bool, std::int32_t, double, std::string, TComputedDefault>;

struct TSettingRow {
    std::string Name;                              // stored value name
    TValueKind Kind;                               // the type of the member
    TFieldRef (*Field)(TSettings&, int currency);  // the member
    int Currency = -1;                             // the id of a <CODE> value, else -1
    TDefault Default;
    std::optional<std::int32_t> IntFallback;  // what a text that is no integer reads as (else 0)

    TFieldRef FieldOf(TSettings& settings) const { return Field(settings, Currency); }
};

const std::vector<TSettingRow>& SettingsTable();

// The row of a stored name, compared without regard to ASCII case as the registry does.
const TSettingRow* FindSettingRow(std::string_view name);

}  // namespace tarvolino
