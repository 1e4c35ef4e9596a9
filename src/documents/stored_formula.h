// A formula as a spreadsheet file stores it (UTF-8, the decimal point, references in
// brackets, sheet names in single quotes), with the constants the formula walk finds in
// it, less those that are part of a reference or a number's exponent.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/formula_constants.h"
#include "platform/utf8_text.h"

namespace tarvolino {

class TStoredFormula {
public:
    // Nothing when the formula is no valid UTF-8.
    static std::optional<TStoredFormula> Read(std::string_view utf8);

    // Windows-1252; offsets of the constants count its characters.
    const std::string& Text() const noexcept { return decoded_.Text; }
    std::vector<TFormelKonstante>& Constants() noexcept { return constants_; }
    const std::vector<TFormelKonstante>& Constants() const noexcept { return constants_; }
    // UTF-8, each constant replaced by its Ersatz where that is not empty.
    std::string Written() const;
    // A constant that multiplies, divides or raises (after "*", "/" or "^") or a
    // percentage: a factor rather than an amount of the cell's currency.
    bool IsFactor(const TFormelKonstante& constant) const noexcept;

private:
    TDecodedText decoded_;
    std::vector<TFormelKonstante> constants_;
};

}  // namespace tarvolino
