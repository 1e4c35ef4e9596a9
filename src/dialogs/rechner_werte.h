// The currency calculator's arithmetic and the texts of its rows, shared by the window
// and the command-line calculator.
#pragma once

#include "core/formula_constants.h"
#include "money/currency.h"
#include "money/decimal.h"
#include "money/fraction.h"
#include "money/rounding.h"

#include <array>
#include <string>

namespace tarvolino {

struct TSettings;

// Indexed by currency identifier.
using TRechnerWerte = std::array<Fraction, currency::Count>;

// The amounts after `betrag` was entered in `waehrung`: the entered amount stays as it
// is, every other passes through the unrounded euro value; a currency without a rate
// gets 0. When the entered currency has no usable rate (below 0.00001), every amount
// is -1.
TRechnerWerte RechnerUmrechnen(TCurrencyId waehrung, const Decimal& betrag);
// Whether amounts typed in currency c convert: its rate is at least 0.00001.
bool RechnerKursBrauchbar(TCurrencyId c);

// What the row of currency `c` shows for `wert` in precision mode `genauigkeit`:
// 0 fifteen significant digits, 1 the smallest transfer unit, 2 the smallest coin, 3 the
// currency's output format (other values behave as 1); no grouping, the system decimal
// symbol, the minus sign first. The translation of "Overflow" when the amount does not
// fit (1e15 or more, or, in modes 1 to 3, a text of 15 digits or more).
std::string RechnerBetragText(const TSettings& settings, TCurrencyId c, const Fraction& wert, int genauigkeit);

// An amount typed or a rate as the calculator writes it: the general number format with
// the system decimal symbol.
std::string RechnerZahlText(const Decimal& wert);
// The rate column: the rate as typed or as the table gives it, "0" without a usable one.
std::string RechnerKursText(TCurrencyId c);

}  // namespace tarvolino
