// The constants of a currency cell's formula, converted as the formula walk converts them.
#include "documents/office_document.h"

#include "core/formula_constants.h"
#include "core/planned_change.h"
#include "documents/stored_formula.h"
#include "money/rounding.h"

namespace tarvolino {

void TOfficeDocument::ConvertFormulaConstants(TFormulaDecision decide)
{
    formula_decision_ = std::move(decide);
}

std::optional<std::string> TOfficeDocument::ConvertFormula(const TSettings& settings, std::string_view formula,
                                                           const std::string& location, TCurrencyId source,
                                                           TCurrencyId target,
                                                           const std::function<void(const TCellChange&)>& changed)
{
    if (!formula_decision_ || formulas_cancelled_ || formula.empty()) return std::nullopt;
    std::optional<TStoredFormula> stored = TStoredFormula::Read(formula);
    if (!stored) return std::nullopt;
    // As the walk writes a constant, but in the file's syntax: the decimal point.
    AmountFormat format = FormelKonstantenFormat(settings, target);
    format.DecimalSymbol = '.';
    const std::string& text = stored->Text();
    std::vector<TCellChange> converted;
    const bool asks = static_cast<bool>(*formula_decision_);
    for (TFormelKonstante& k : stored->Constants()) {
        // Unasked, only amounts change: the walk asks about every constant, a factor
        // converted like an amount would change the result wrongly.
        if (!asks && stored->IsFactor(k)) continue;
        const std::optional<TNewAmount> amount = FormatNewAmount(settings, k.Wert, source, target);
        if (!amount) continue;
        std::string replacement = RoundAndFormat(format, amount->Amount);
        const std::string_view found = std::string_view(text).substr(k.Start, k.Laenge);
        if (replacement == found) continue;
        const TAntwort answer = asks ? (*formula_decision_)({location, text, k.Start, k.Laenge, source, k.Wert, replacement})
                                    : TAntwort::Ja;
        if (answer == TAntwort::Abbrechen) {
            // As a cancelled walk: the formula stays as it was.
            formulas_cancelled_ = true;
            return std::nullopt;
        }
        if (answer != TAntwort::Ja) continue;
        converted.push_back({location, std::string(found), source, k.Wert, replacement, text.substr(0, k.Start),
                             text.substr(k.Start + k.Laenge)});
        k.Ersatz = std::move(replacement);
    }
    if (converted.empty()) return std::nullopt;
    if (changed)
        for (const TCellChange& change : converted) changed(change);
    return stored->Written();
}

}  // namespace tarvolino
