// A right-aligned one-line field for a number. Typing accepts digits, Backspace, a minus
// sign at the first position, and one decimal separator ("," and "." both enter the
// field's DecimalSymbol); at most 15 digits unless a selection is being replaced. Every
// other character, Enter included, is discarded after the key handlers have seen it.
// Text set by the program and pasted text are taken as they are.
#pragma once

#include "ui/edits.h"

namespace tarvolino {

class TNumericEdit : public TCustomEdit {
public:
    static constexpr int MaxDigits = 15;

    TNumericEdit(TControl* parent, std::string name);

    char DecimalSymbol() const { return decimal_symbol_; }
    void SetDecimalSymbol(char symbol) { decimal_symbol_ = symbol; }

    char FilterChar(char ch) const override;

private:
    char decimal_symbol_ = ',';
};

}  // namespace tarvolino
