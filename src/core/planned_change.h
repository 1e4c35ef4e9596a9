// The planned change: a found amount on its way through the program, and the texts that
// replace it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/currency.h"

namespace tarvolino {

struct TSettings;

struct TGeplanteAenderung {
    TCurrencyId Currency = currency::UNDEF;
    double Value = 0;
    bool SymbolFound = false;
    std::string FoundText;
    std::int32_t Decimals = 0;
    std::uint16_t StartPos = 0;
    std::uint16_t EndPos = 0;
};

struct TNewAmount {
    double Euro = 0;    // unrounded
    double Amount = 0;  // unrounded, in the target currency
    std::string Text;   // rounded and written by the target's output format
};

// Converts through the unrounded euro and writes the result by the target's output
// format. Callers pass sources and targets 0..13 whose rate is not 0.
TNewAmount FormatNewAmount(const TSettings& settings, double value, TCurrencyId source, TCurrencyId target);

// The three pieces that replace the found text: before the new amount, the new amount
// (in add mode the old text), after it.
struct TReplacement {
    std::string AusgabeVorher;
    std::string AusgabeBetrag;
    std::string AusgabeNachher;

    std::string Joined() const { return AusgabeVorher + AusgabeBetrag + AusgabeNachher; }
    bool operator==(const TReplacement&) const = default;
};

TReplacement ComposeReplacement(const TSettings& settings, std::string_view new_amount_text,
                                std::string_view found_text, bool symbol_found, TCurrencyId source, TCurrencyId target);

// Whether a change can be converted from source to target at all.
bool CanConvert(TCurrencyId source, TCurrencyId target);

// The replacement of a change converted into the configured default target currency, as
// the confirmation computes it when it does not ask. When it cannot convert, the found
// text itself, so that applying the pieces never loses the amount.
TReplacement DefaultReplacement(const TSettings& settings, const TGeplanteAenderung& change);

}  // namespace tarvolino
