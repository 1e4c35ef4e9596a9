// The symbol list editor: edits one symbol list (a currency's symbols or the units) in a
// modal dialog. Saving a line that was already in the list changes the list at once, so
// such edits stay even when the dialog is cancelled; lines added or removed reach the
// list only with OK.
#pragma once

#include "money/symbols.h"
#include "ui/buttons.h"
#include "ui/containers.h"
#include "ui/edits.h"
#include "ui/form.h"
#include "ui/lists.h"
#include "ui/misc_controls.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace tarvolino {

class TSymbolListForm : public TForm {
public:
    static constexpr int HelpTopic = 1020;

    TSymbolListForm();

    // Hands over the list and the caption, shows the dialog modally and tells whether it
    // ended with OK. The list must outlive the call.
    bool EditList(TSymbolList& list, std::string_view caption);

    // Opens the help at a topic; empty does nothing.
    std::function<void(int topic)> ShowHelp;

    TListBox& SymbolListBox = Add<TListBox>("SymbolListBox");
    TButton& NeuButton = Add<TButton>("NeuButton");
    TButton& LoeschenButton = Add<TButton>("LoeschenButton");
    TLabel& WaehrungssymbolLabel = Add<TLabel>("WaehrungssymbolLabel");
    TEdit& SymbolEdit = Add<TEdit>("SymbolEdit");
    TGroupBox& SymbolpositionenGroupBox = Add<TGroupBox>("SymbolpositionenGroupBox");
    TCheckBox& nachBetragCheckBox = SymbolpositionenGroupBox.Add<TCheckBox>("nachBetragCheckBox");
    TCheckBox& vorBetragCheckBox = SymbolpositionenGroupBox.Add<TCheckBox>("vorBetragCheckBox");
    TCheckBox& alsKommaCheckBox = SymbolpositionenGroupBox.Add<TCheckBox>("alsKommaCheckBox");
    TGroupBox& OptionenGroupBox = Add<TGroupBox>("OptionenGroupBox");
    TCheckBox& caseSensitiveCheckBox = OptionenGroupBox.Add<TCheckBox>("caseSensitiveCheckBox");
    TCheckBox& noSpaceCheckBox = OptionenGroupBox.Add<TCheckBox>("noSpaceCheckBox");
    TLabel& Label2 = OptionenGroupBox.Add<TLabel>("Label2");
    TRadioButton& immerRadioButton = OptionenGroupBox.Add<TRadioButton>("immerRadioButton");
    TRadioButton& moeglichRadioButton = OptionenGroupBox.Add<TRadioButton>("moeglichRadioButton");
    TRadioButton& nieRadioButton = OptionenGroupBox.Add<TRadioButton>("nieRadioButton");
    TButton& SymbolSpeichernButton = Add<TButton>("SymbolSpeichernButton");
    TButton& OkButton = Add<TButton>("OkButton");
    TButton& AbbrechenButton = Add<TButton>("AbbrechenButton");
    TButton& HilfeButton = Add<TButton>("HilfeButton");

    // The definition shown in the fields, none when nothing is shown.
    const std::optional<TCurrencySymbol>& CurrentDefinition() const { return current_; }

private:
    // A line of the list box: a definition of the edited list (by its index there), or
    // one saved in this dialog and not yet in the list.
    struct Line {
        std::optional<std::size_t> original;
        TCurrencySymbol added;
    };

    void BuildControls();
    void ShowDefinition(std::optional<TCurrencySymbol> definition, int line);
    void ReadFields(TCurrencySymbol& definition) const;
    void SymbolEditChanged();
    void MakeDefault(TButton& button);
    const TCurrencySymbol& LineDefinition(const Line& line) const;
    void Neu();
    void Speichern();
    void Loeschen();
    void Ok();

    TSymbolList* edited_ = nullptr;
    std::vector<Line> lines_;
    std::optional<TCurrencySymbol> current_;
    int current_line_ = -1;  // the line the current definition is attached to
    int showing_ = 0;        // fields being filled by the program, not by the user
};

}  // namespace tarvolino
