/*
 * Decides for each typed character whether it passes, becomes the field's decimal symbol, or is
 * dropped by returning 0. The counts behind this leave out the selected text, because the typed
 * character replaces it.
 */
#include "ui/numeric_edit.h"

#include <algorithm>

namespace tarvolino {

TNumericEdit::TNumericEdit(TControl* parent, std::string name) : TCustomEdit(parent, std::move(name), ControlKind::Edit)
{
    SetAlignment(TAlignment::RightJustify);
}

char TNumericEdit::FilterChar(char ch) const
{
    const std::string& text = Text();
    const std::size_t start = SelStart(), end = SelStart() + SelLength();
    // What stays of the text when the typed character replaces the selection.
    auto kept = [&](auto predicate) {
        const auto before = std::count_if(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(start), predicate);
        const auto after = std::count_if(text.begin() + static_cast<std::ptrdiff_t>(end), text.end(), predicate);
        return before + after;
    };
    if (ch == '\b') return ch;
    if (ch >= '0' && ch <= '9') {
        if (SelLength() == 0 && kept([](char c) { return c >= '0' && c <= '9'; }) >= MaxDigits) return 0;
        return ch;
    }
    if (ch == '-') {
        // One sign, in front of the number.
        if (start != 0 || kept([](char c) { return c == '-'; }) > 0) return 0;
        return ch;
    }
    if (ch == ',' || ch == '.') {
        // In "1,5" with the comma selected nothing is counted and a new separator is accepted;
        // with no selection the count is 1 and it is refused.
        if (kept([this](char c) { return c == decimal_symbol_; }) > 0) return 0;
        return decimal_symbol_;
    }
    return 0;
}

}  // namespace tarvolino
