// The currencies the program knows, their fixed data and the conversion arithmetic.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "money/decimal.h"
#include "money/fraction.h"

namespace tarvolino {

using TCurrencyId = std::uint8_t;

namespace currency {
inline constexpr TCurrencyId EUR = 0;
inline constexpr TCurrencyId ATS = 1;
inline constexpr TCurrencyId BEF = 2;
inline constexpr TCurrencyId DEM = 3;
inline constexpr TCurrencyId ESP = 4;
inline constexpr TCurrencyId FIM = 5;
inline constexpr TCurrencyId FRF = 6;
inline constexpr TCurrencyId IEP = 7;
inline constexpr TCurrencyId ITL = 8;
inline constexpr TCurrencyId NLG = 9;
inline constexpr TCurrencyId PTE = 10;
inline constexpr TCurrencyId CUS1 = 11;
inline constexpr TCurrencyId CUS2 = 12;
inline constexpr TCurrencyId CUS3 = 13;
inline constexpr TCurrencyId UNDEF = 14;  // no currency; every id above 13 behaves as this one
inline constexpr int Count = 14;          // ids 0..13 are real currencies
}  // namespace currency

// Rate texts and names of the three custom currencies come from the settings; the
// settings record implements this. `number` is 1..3.
class CustomCurrencySource {
public:
    virtual ~CustomCurrencySource() = default;
    // The rate as typed (units per euro, regional decimal separator).
    virtual std::string_view CustomCurrencyRateText(int number) const = 0;
    virtual std::string_view CustomCurrencyName(int number) const = 0;
};

// Installs the source the custom currency lookups read from (nullptr: none, all texts
// empty) and returns the previous one. The source must outlive its installation.
const CustomCurrencySource* SetCustomCurrencySource(const CustomCurrencySource* source) noexcept;

std::string_view CurrencyCode(TCurrencyId id) noexcept;
// Units per euro exactly as the table gives them or the user typed them; none when the
// currency has no usable rate: an id above 13, a custom rate that is empty, no number,
// zero or negative. Custom rates are read afresh on every call.
std::optional<Decimal> ExactEuroRate(TCurrencyId id);
Decimal ExactSmallestCoin(TCurrencyId id);
Decimal ExactSmallestTransferUnit(TCurrencyId id);
int StandardDecimals(TCurrencyId id) noexcept;

// Item index of a gapless currency list to id: 0..13 stay, anything else is 14.
TCurrencyId ItemToCurrency(int item) noexcept;

struct Conversion {
    Fraction Euro;    // unrounded intermediate value
    Fraction Result;  // in the target currency, unrounded
};
// amount / rate(source) x rate(target), exactly. None when either currency has no usable
// rate: such a conversion is never made.
std::optional<Conversion> ConvertThroughEuro(const Decimal& amount, TCurrencyId source, TCurrencyId target);

// National currency of a country index (see regional.h); 14 for other countries.
TCurrencyId NationalCurrency(std::uint8_t country) noexcept;

// German for language 0, Dutch for 3, English otherwise; custom currencies give the
// name the user chose; ids above 13 give the empty text.
std::string CurrencyName(TCurrencyId id, std::uint8_t language);

}  // namespace tarvolino
