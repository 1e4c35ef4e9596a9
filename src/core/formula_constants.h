// The numeric constants of a spreadsheet formula, as the formula walk offers them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "money/currency.h"
#include "money/decimal.h"
#include "money/rounding.h"

namespace tarvolino {

struct TSettings;

struct TFormelKonstante {
    std::size_t Start = 0;   // offset in the formula
    std::size_t Laenge = 0;  // length in characters
    std::string Ersatz;      // replacement chosen; empty: the constant stays
    Decimal Wert;            // the value as written
    bool operator==(const TFormelKonstante&) const = default;
};

// Skips cell references, names and strings; keeps candidates whose value is not 0.
// `decimal_symbol` is the regional decimal separator, which the candidates are read with.
std::vector<TFormelKonstante> KonstantenSuchen(std::string_view formula, char decimal_symbol);

struct TFormelStueck {
    std::size_t Offset = 0;  // in the converted formula
    std::size_t Laenge = 0;
    bool Ersetzt = false;
};

// The formula with each constant replaced by its Ersatz (when not empty), and where each
// constant's piece stands in the result.
std::string FormelZusammensetzen(std::string_view formula, const std::vector<TFormelKonstante>& constants,
                                 std::vector<TFormelStueck>* pieces = nullptr);

// The rounding of precision modes 1 to 3, which the calculator's rows and the formula
// walk's constants share: 1 the smallest transfer unit, 2 the smallest coin, 3 the
// currency's output format (other values behave as 1); the currency's standard decimals,
// no grouping, the system decimal symbol, the minus sign first. Mode 0 is each one's own.
AmountFormat GenauigkeitsFormat(const TSettings& settings, TCurrencyId c, int genauigkeit);
// A converted constant of a formula in currency c, in the precision the settings give
// constants (ExcelPrecision_ConstantInFormula); its mode 0 keeps four decimals more than
// the currency's standard, exactly.
AmountFormat FormelKonstantenFormat(const TSettings& settings, TCurrencyId c);

}  // namespace tarvolino
