// The planned change: a found amount on its way through the program, and the texts that
// replace it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "money/currency.h"
#include "money/decimal.h"
#include "money/fraction.h"
#include "money/rounding.h"

namespace tarvolino {

struct TSettings;

struct TGeplanteAenderung {
    TCurrencyId Currency = currency::UNDEF;
    Decimal Value;  // as written
    bool SymbolFound = false;
    std::string FoundText;
    std::int32_t Decimals = 0;
    std::uint16_t StartPos = 0;
    std::uint16_t EndPos = 0;
    // A scale word of the found text ("Mio." of "3 Mio. DM"), kept in the replacement:
    // its power of ten (0 for none) and where it lies in FoundText. Value is the full one.
    std::int32_t ScalePower = 0;
    std::uint16_t ScaleStart = 0;
    std::uint16_t ScaleLength = 0;
    bool SymbolBefore = false;  // the found symbol stands before the number
};

struct TNewAmount {
    Fraction Euro;     // unrounded
    Fraction Amount;   // unrounded, in the target currency
    std::string Text;  // rounded and written by the target's output format
};

// The rounding and writing of a currency's output format.
AmountFormat OutputAmountFormat(const TSettings& settings, TCurrencyId target);

// The intermediate euro amount as shown beside a conversion between two other currencies:
// four decimals, never grouped, the system separators.
AmountFormat EuroLineFormat();

// Converts through the unrounded euro and writes the result by the target's output
// format; none when either currency has no usable rate.
std::optional<TNewAmount> FormatNewAmount(const TSettings& settings, const Decimal& value, TCurrencyId source,
                                          TCurrencyId target);

// The three pieces that replace the found text: before the new amount, the new amount
// (in add mode the old text), after it.
struct TReplacement {
    std::string AusgabeVorher;
    std::string AusgabeBetrag;
    std::string AusgabeNachher;

    std::string Joined() const { return AusgabeVorher + AusgabeBetrag + AusgabeNachher; }
    bool operator==(const TReplacement&) const = default;
};

// amount_first, when given, puts the new symbol after the amount (true) or before it
// instead of where the target's output format puts it.
TReplacement ComposeReplacement(const TSettings& settings, std::string_view new_amount_text,
                                std::string_view found_text, bool symbol_found, TCurrencyId source, TCurrencyId target,
                                std::optional<bool> amount_first = std::nullopt);

// The converted amount of a change with a scale word, in that scale and with that word
// ("1,53 Mio."): rounded half away from zero to the decimals written, at least two, and
// further until two significant digits show, but never finer than the target's output
// decimals in the main unit. The target's separators and minus sign are used.
std::string ScaledAmountText(const TSettings& settings, const TGeplanteAenderung& change, TCurrencyId target,
                             const Fraction& amount);

// Whether a change can be converted from source to target at all: both have a usable rate.
bool CanConvert(TCurrencyId source, TCurrencyId target);

// The replacement of a change converted into the configured default target currency, as
// the confirmation computes it when it does not ask. When it cannot convert, the found
// text itself, so that applying the pieces never loses the amount.
TReplacement DefaultReplacement(const TSettings& settings, const TGeplanteAenderung& change);

}  // namespace tarvolino
