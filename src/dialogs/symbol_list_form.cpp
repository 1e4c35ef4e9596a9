/*
 * Runs the modal editor for one symbol list. EditList points edited_ at the caller's list, and
 * showing the dialog fills lines_ and the list box from it; both must keep the same order, because
 * a list box index is used directly as an index into lines_. A line refers to an entry of the list
 * by index or carries its own new definition. Selecting a line copies its definition into current_
 * and the fields, Speichern carries the fields back to the line, and Ok rebuilds the list from the
 * lines that are left.
 */
#include "dialogs/symbol_list_form.h"

#include "ui/design.h"
#include "ui/translate_control.h"

#include <algorithm>

namespace tarvolino {

namespace {

// Every double blank becomes one, repeatedly, so that any run of blanks ends as one.
std::string SingleBlanks(std::string text)
{
    // Each pass removes one blank, so three blanks take two passes to become one.
    for (std::size_t at; (at = text.find("  ")) != std::string::npos;) text.erase(at, 1);
    return text;
}

}  // namespace

TSymbolListForm::TSymbolListForm() : TForm("SymbolListForm")
{
    BuildControls();
    TranslateControl(*this);

    SymbolListBox.OnClick = [this](TComponent&) {
        MakeDefault(OkButton);
        const int line = SymbolListBox.ItemIndex();
        if (line < 0 || line >= static_cast<int>(lines_.size()))
            ShowDefinition(std::nullopt, -1);
        else
            ShowDefinition(LineDefinition(lines_[static_cast<std::size_t>(line)]), line);
    };
    NeuButton.OnClick = [this](TComponent&) { Neu(); };
    LoeschenButton.OnClick = [this](TComponent&) { Loeschen(); };
    SymbolSpeichernButton.OnClick = [this](TComponent&) { Speichern(); };
    OkButton.OnClick = [this](TComponent&) { Ok(); };
    HilfeButton.OnClick = [this](TComponent&) {
        if (ShowHelp) ShowHelp(HelpTopic);
    };
    SymbolEdit.OnClick = [this](TComponent&) { MakeDefault(SymbolSpeichernButton); };
    SymbolEdit.OnChange = [this](TComponent&) { SymbolEditChanged(); };
    // The boxes are also set by ShowDefinition; showing_ keeps that from making the save button
    // the default.
    for (TCheckBox* box :
         {&nachBetragCheckBox, &vorBetragCheckBox, &alsKommaCheckBox, &caseSensitiveCheckBox, &noSpaceCheckBox})
        box->OnClick = [this](TComponent&) {
            if (showing_ == 0) MakeDefault(SymbolSpeichernButton);
        };

    // Every showing starts afresh from the edited list: line i refers to entry i, and the first
    // line is selected.
    OnShow = [this](TComponent&) {
        lines_.clear();
        SymbolListBox.ClearItems();
        if (edited_) {
            for (std::size_t i = 0; i < edited_->Count(); ++i) {
                lines_.push_back({i, {}});
                SymbolListBox.AddItem((*edited_)[i].Symbol);
            }
        }
        if (lines_.empty()) {
            ShowDefinition(std::nullopt, -1);
        } else {
            SymbolListBox.SetItemIndex(0);
            ShowDefinition(LineDefinition(lines_[0]), 0);
        }
    };
    OnHide = [this](TComponent&) { ShowDefinition(std::nullopt, -1); };
    // Brings fields and buttons into the state for no definition: empty symbol, saving disabled.
    ShowDefinition(std::nullopt, -1);
}

void TSymbolListForm::BuildControls()
{
    SetBorderStyle(TBorderStyle::Dialog);
    SetPosition(TPosition::ScreenCenter);
    SetClientSize(496, 323);
    SetBounds(0, 0, 502, 349);

    Design(SymbolListBox, 8, 8, 150, 240);
    Design(NeuButton, 8, 256, 72, 25, "&Neu", "SymbolNeuButton");
    Design(LoeschenButton, 86, 256, 72, 25, "&Löschen", "SymbolLoeschenButton");
    Design(WaehrungssymbolLabel, 170, 8, 318, 16, "Währungssymbol", "Waehrungssymbol");
    Design(SymbolEdit, 170, 26, 318, 22);
    Design(SymbolpositionenGroupBox, 170, 56, 318, 70, "Symbolpositionen (beim Suchen)", "SymbolpositionenGroupbox");
    Design(nachBetragCheckBox, 10, 18, 270, 20, "nach dem Betrag (100.00 $)", "SymbolNachBetragCheckbox");
    Design(vorBetragCheckBox, 10, 42, 270, 20, "vor dem Betrag  ($ 100.00)", "SymbolVorBetragCheckbox");
    Design(alsKommaCheckBox, 10, 66, 270, 20, "als Dezimaltrennsymbol (100$00)", "SymbolAlsKommaCheckbox");
    // Though invisible, the box still takes part in ShowDefinition and ReadFields, so a
    // definition's AsDecimalSymbol flag survives being edited here, unless the symbol contains a
    // blank.
    alsKommaCheckBox.SetVisible(false);
    Design(OptionenGroupBox, 170, 132, 318, 116, "Optionen (beim Suchen)", "SymbolOptionenGroupbox");
    Design(caseSensitiveCheckBox, 10, 18, 270, 20, "Groß-/Kleinschreibung beachten", "SymbolGrossKleinCheckbox");
    Design(noSpaceCheckBox, 10, 42, 300, 20, "Leerzeichen kann entfallen ($1.00, 1.00$)", "SymbolLeerzeichenCheckbox");
    Design(Label2, 10, 68, 270, 16, "Abkürzungspunkt vorhanden:", "AbkuerzungspunktLabel");
    Design(immerRadioButton, 10, 88, 80, 20, "immer", "SymbolPunktImmerRadioButton");
    Design(moeglichRadioButton, 96, 88, 100, 20, "manchmal", "SymbolPunktManchmalRadioButton");
    Design(nieRadioButton, 202, 88, 70, 20, "nie", "SymbolPunktNieRadioButton");
    Design(SymbolSpeichernButton, 170, 256, 100, 25, "&Speichern", "SymbolSpeichernButton");
    Design(OkButton, 240, 290, 80, 25, "&OK", "OkButton");
    OkButton.SetDefault(true);
    Design(AbbrechenButton, 326, 290, 80, 25, "&Abbrechen", "AbbrechenButton");
    AbbrechenButton.SetCancel(true);
    AbbrechenButton.SetModalResult(mrCancel);
    Design(HilfeButton, 412, 290, 76, 25, "&Hilfe", "HilfeButton");
    SetFontOfTree(*this, TFont{"Arial", 14});
}

bool TSymbolListForm::EditList(TSymbolList& list, std::string_view caption)
{
    // Must be set before ShowModal, because OnShow reads the list through it.
    edited_ = &list;
    SetCaption(caption);
    const bool ok = ShowModal() == mrOk;
    // The lines hold indexes into the caller's list and mean nothing once edited_ is reset.
    lines_.clear();
    SymbolListBox.ClearItems();
    edited_ = nullptr;
    return ok;
}

// Returns a reference into the edited list or into the line itself, so it holds only until either
// changes. The stored indexes stay right while the dialog is open because entries are replaced but
// not added or removed before Ok.
const TCurrencySymbol& TSymbolListForm::LineDefinition(const Line& line) const
{
    return line.original ? (*edited_)[*line.original] : line.added;
}

// Puts a definition, or the empty state, into the fields and remembers the line it belongs to; -1
// means that saving will append a line. The definition is taken by value, which lets Speichern
// pass *current_ itself although current_ is overwritten here.
void TSymbolListForm::ShowDefinition(std::optional<TCurrencySymbol> definition, int line)
{
    // While this is above 0, handlers treat changes as the program's own. It is a counter, so
    // nested calls don't end the state too early.
    ++showing_;
    // A definition that was never saved is simply dropped here.
    current_ = std::move(definition);
    current_line_ = current_ ? line : -1;
    const TCurrencySymbol shown =
        current_.value_or(TCurrencySymbol{"", false, false, false, false, false, TDot::DotSometimes});
    SymbolEdit.SetText(shown.Symbol);
    nachBetragCheckBox.SetChecked(shown.AfterAmount);
    vorBetragCheckBox.SetChecked(shown.BeforeAmount);
    alsKommaCheckBox.SetChecked(shown.AsDecimalSymbol);
    caseSensitiveCheckBox.SetChecked(shown.CaseSensitive);
    noSpaceCheckBox.SetChecked(shown.NoSpace);
    switch (shown.Dot) {
    case TDot::DotAlways:
        immerRadioButton.SetChecked(true);
        break;
    case TDot::DotNever:
        nieRadioButton.SetChecked(true);
        break;
    default:
        moeglichRadioButton.SetChecked(true);
        break;
    }
    // The blank rule holds for the shown flags as well.
    SymbolEditChanged();
    --showing_;
}

void TSymbolListForm::ReadFields(TCurrencySymbol& definition) const
{
    definition.Symbol = SymbolEdit.Text();
    definition.AfterAmount = nachBetragCheckBox.Checked();
    definition.BeforeAmount = vorBetragCheckBox.Checked();
    definition.AsDecimalSymbol = alsKommaCheckBox.Checked();
    definition.CaseSensitive = caseSensitiveCheckBox.Checked();
    definition.NoSpace = noSpaceCheckBox.Checked();
    definition.Dot = immerRadioButton.Checked()      ? TDot::DotAlways
                     : moeglichRadioButton.Checked() ? TDot::DotSometimes
                                                     : TDot::DotNever;
}

// Applies the rules that depend on the symbol's text. A blank anywhere clears and disables the two
// boxes for joined symbols; removing the blank enables them again but doesn't bring back their
// checks. Saving needs a symbol that isn't empty and has no digit: "US$" can be saved, "A1" can't.
void TSymbolListForm::SymbolEditChanged()
{
    if (showing_ == 0) MakeDefault(SymbolSpeichernButton);
    const std::string& text = SymbolEdit.Text();
    // A symbol of several words is never joined to a number.
    const bool blank = text.find(' ') != std::string::npos;
    for (TCheckBox* box : {&alsKommaCheckBox, &noSpaceCheckBox}) {
        if (blank) box->SetChecked(false);
        box->SetEnabled(!blank);
    }
    const bool digit = std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    SymbolSpeichernButton.SetEnabled(!text.empty() && !digit);
}

void TSymbolListForm::MakeDefault(TButton& button)
{
    for (TButton* b : {&OkButton, &SymbolSpeichernButton}) b->SetDefault(b == &button);
}

// Nothing is added to the list yet: line -1 makes Speichern append the definition, and until then
// it can be dropped by selecting another line.
void TSymbolListForm::Neu()
{
    ShowDefinition(TCurrencySymbol{}, -1);
    SymbolListBox.SetItemIndex(-1);
    SymbolEdit.SetFocus();
    MakeDefault(SymbolSpeichernButton);
}

void TSymbolListForm::Speichern()
{
    // Typing a symbol with nothing shown makes a new definition, as Neu would.
    if (!current_) current_ = TCurrencySymbol{};
    TCurrencySymbol& definition = *current_;
    ReadFields(definition);
    // If blanks were merged, as in "A  B" to "A B", the definition is shown again so that the
    // field matches what is saved.
    const std::string single = SingleBlanks(definition.Symbol);
    if (single != definition.Symbol) {
        definition.Symbol = single;
        const int line = current_line_;
        ShowDefinition(definition, line);
    }
    const TCurrencySymbol saved = *current_;
    int line = current_line_;
    if (line >= 0 && line < static_cast<int>(lines_.size())) {
        Line& target = lines_[static_cast<std::size_t>(line)];
        // A definition of the list changes in the list itself, even if the dialog is cancelled.
        if (target.original)
            edited_->Replace(*target.original, saved);
        else
            target.added = saved;
        // Deleting and inserting at the same index renews the text without moving the line, which
        // keeps the box in step with lines_.
        SymbolListBox.DeleteItem(line);
        SymbolListBox.InsertItem(line, saved.Symbol);
    } else {
        lines_.push_back({std::nullopt, saved});
        line = SymbolListBox.AddItem(saved.Symbol);
        // Attaches the definition to its new line, so that saving again changes this line instead
        // of appending another.
        current_line_ = line;
    }
    SymbolListBox.SetItemIndex(line);
    SymbolListBox.SetFocus();
    MakeDefault(OkButton);
}

// Removes the line from the dialog only; the edited list keeps the entry until Ok. Other lines
// keep their indexes into it: after deleting the second of three, the second line refers to entry
// 2.
void TSymbolListForm::Loeschen()
{
    const int line = SymbolListBox.ItemIndex();
    if (line < 0 || line >= static_cast<int>(lines_.size())) return;
    // Detaches the definition first; otherwise a later save would overwrite the line that moves up
    // into this place.
    ShowDefinition(std::nullopt, -1);
    lines_.erase(lines_.begin() + line);
    SymbolListBox.DeleteItem(line);
}

// Takes the saved lines only, so fields changed without Speichern are left out. The result is
// built separately because lines still read their definitions from *edited_ by index.
void TSymbolListForm::Ok()
{
    if (edited_) {
        TSymbolList result;
        for (const Line& line : lines_) result.Add(LineDefinition(line));
        *edited_ = result;
    }
    SetModalResult(mrOk);
}

}  // namespace tarvolino
