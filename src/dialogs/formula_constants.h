// The numeric constants of a spreadsheet formula, as the formula walk offers them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "money/decimal.h"

namespace tarvolino {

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

}  // namespace tarvolino
