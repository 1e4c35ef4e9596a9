// The settings dialog's controls bound to the record, and the rules that enable,
// disable and couple them.
#include "dialogs/settings/einstellungen2_form.h"

#include "dialogs/settings/colour_list.h"
#include "dialogs/currency_list.h"
#include "config/currency_lookups.h"
#include "config/custom_currencies.h"
#include "dialogs/settings/symbol_display.h"
#include "money/currency.h"
#include "money/regional.h"
#include "base/text_utils.h"
#include "i18n/translation.h"

namespace tarvolino {

namespace {

// Reaches direct children only; a control nested deeper keeps its own flag. Each child gets the
// same state whatever it had before, so a caller with a narrower rule for one child has to run
// that rule afterwards, as StandardWaehrungRule does with GiltNurFuerRule.
void EnableChildren(TControl& container, bool enabled)
{
    for (const auto& child : container.Controls()) child->SetEnabled(enabled);
}

}  // namespace

// `field` is a function and not a pointer into the record, so the field is looked up afresh at
// each call. A member pointer such as &S::CalculatorColFlags can be passed as it is, because
// std::function applies it to the TSettings argument. `rule` may be empty.
void TEinstellungen2Form::BindCheck(TCheckBox& box, std::function<bool&(TSettings&)> field, std::function<void()> rule)
{
    box.OnClick = [this, &box, field, rule](TComponent&) {
        // Only the write depends on the filling test. The rule below it runs in both cases,
        // because enabled states have to follow the box also when the program sets it.
        if (!Filling_()) field(Settings()) = box.Checked();
        if (rule) rule();
    };
    bindings_.push_back([this, &box, field] { box.SetChecked(field(Settings())); });
}

// The position in `choices` is the number `value` returns and `choose` receives, so the order of
// the buttons in the call is part of the mapping to the record.
void TEinstellungen2Form::BindChoice(std::vector<TRadioButton*> choices, std::function<int()> value,
                                     std::function<void(int)> choose, std::function<void()> rule)
{
    for (std::size_t i = 0; i < choices.size(); ++i)
        choices[i]->OnClick = [this, i, choose, rule](TComponent&) {
            if (!Filling_()) choose(static_cast<int>(i));
            if (rule) rule();
        };
    bindings_.push_back([choices, value] {
        // A number outside the list clears all the buttons instead of leaving the mark of the
        // record shown before: -1 when no Word style is set, or a precision of 7 with four
        // buttons.
        const int chosen = value();
        if (chosen >= 0 && chosen < static_cast<int>(choices.size()))
            choices[static_cast<std::size_t>(chosen)]->SetChecked(true);
        else
            for (TRadioButton* choice : choices) choice->SetChecked(false);
    });
}

// The text goes into the record at each change, unparsed. A half-typed rate is therefore stored as
// it stands and is looked at only when ValidateSettings runs.
void TEinstellungen2Form::BindText(TCustomEdit& edit, std::function<std::string&(TSettings&)> field)
{
    edit.OnChange = [this, &edit, field](TComponent&) {
        if (!Filling_()) field(Settings()) = edit.Text();
    };
    bindings_.push_back([this, &edit, field] { edit.SetText(field(Settings())); });
}

void TEinstellungen2Form::BindHotKey(THotKey& hot_key, std::function<std::uint16_t&(TSettings&)> field)
{
    UseCtrlAltRule(hot_key);
    hot_key.OnChange = [this, &hot_key, field](TComponent&) {
        if (!Filling_()) field(Settings()) = hot_key.HotKey();
    };
    bindings_.push_back([this, &hot_key, field] { hot_key.SetHotKey(field(Settings())); });
}

// The selected position is itself the stored value, so the entries of such a list must keep their
// order for saved settings to keep their meaning.
void TEinstellungen2Form::BindIndex(TListControl& list, std::function<std::int32_t&(TSettings&)> field)
{
    auto write = [this, &list, field](TComponent&) {
        if (!Filling_()) field(Settings()) = list.ItemIndex();
    };
    // A combo box gets the write as OnChange, any other list as OnClick.
    if (auto* combo = dynamic_cast<TComboBox*>(&list))
        combo->OnChange = write;
    else
        list.OnClick = write;
    bindings_.push_back([this, &list, field] { list.SetItemIndex(field(Settings())); });
}

void TEinstellungen2Form::BindControls()
{
    using S = TSettings;
    // Page "Allgemein"
    for (TComboBox* list : {&WaehrungComboBox, &StandardZielwaehrungComboBox, &ZielWaehrungWahlComboBox}) {
        // Reads the record, so the configuration has to exist before BindControls runs.
        FillCurrencyList(*list, Settings());
        // The cast to TListControl holds because this loop attaches the handler to combo boxes
        // only. The record is fetched at each drawing, so a custom symbol changed later is drawn
        // with its new text.
        list->OnDrawItem = [this](TComponent& control, int index, TCanvas& canvas, TRect rect, TOwnerDrawStates state) {
            DrawCurrencyItem(static_cast<TListControl&>(control), Settings(), index, canvas, rect, state);
        };
    }
    // Picking a default input currency also ticks the option for numbers without symbols, which is
    // what the default is used for. The early return keeps a mere display of the record from
    // ticking it.
    WaehrungComboBox.OnChange = [this](TComponent&) {
        if (Filling_()) return;
        const TCurrencyId id = SelectedCurrency(WaehrungComboBox);
        // Ids 0 to Count - 1 are stored, anything else becomes -1. With the ids 0..13, 13 is kept
        // and 14 turns into -1.
        Settings().InputDefaultCurrency = id < currency::Count ? id : -1;
        StandardWaehrungCheckBox.SetChecked(true);
    };
    bindings_.push_back([this] { SelectCurrency(WaehrungComboBox, ItemToCurrency(Settings().InputDefaultCurrency)); });
    StandardZielwaehrungComboBox.OnChange = [this](TComponent&) {
        if (Filling_()) return;
        const TCurrencyId id = SelectedCurrency(StandardZielwaehrungComboBox);
        // There is no stored value for "none" here, unlike the input default: a selection that is
        // not a currency id leaves the former target currency in the record.
        if (id < currency::Count) Settings().OutputDefaultCurrency = id;
    };
    bindings_.push_back(
        [this] { SelectCurrency(StandardZielwaehrungComboBox, ItemToCurrency(Settings().OutputDefaultCurrency)); });

    // Three parallel arrays, one element per row of the group. The record counts the custom
    // currencies from 1, the arrays from 0, hence n - 1 below.
    TEdit* symbols[] = {&Cus1ISOSymbolEdit, &Cus2ISOSymbolEdit, &Cus3ISOSymbolEdit};
    TEdit* rates[] = {&Cus1KursEdit, &Cus2KursEdit, &Cus3KursEdit};
    TEdit* names[] = {&Cus1NameEdit, &CUS2NameEdit, &CUS3NameEdit};
    for (int n = 1; n <= 3; ++n) {
        // `n` is captured by value because the accessor stays in bindings_ and in the edit's
        // handler long after this loop has ended.
        BindText(*symbols[n - 1], [n](S& s) -> std::string& { return s.CustomCurrencySymbol(n); });
        BindText(*rates[n - 1], [n](S& s) -> std::string& { return s.CustomCurrencyRate(n); });
        BindText(*names[n - 1], [n](S& s) -> std::string& { return s.CustomCurrencyName(n); });
    }
    // Compacting waits until the focus leaves the group. Done at each keystroke, it could move a
    // row while its symbol is still being typed.
    GroupBox17.OnExit = [this](TComponent&) { CompactCustomCurrencies(); };
    // Decimal key filter: the regional separator whichever of the two is typed.
    for (TEdit* edit : {&Cus1KursEdit, &Cus2KursEdit, &Cus3KursEdit, &VielfachesRundenEdit})
        edit->OnKeyPress = [](TComponent&, char& key) {
            if (key == ',' || key == '.') key = SystemDecimalSymbol();
        };

    BindChoice(
        {&ersetzenRadioButton, &hinzufuegenRadioButton}, [this] { return Settings().OutputReplace ? 0 : 1; },
        [this](int i) { Settings().OutputReplace = i == 0; }, [this] { ErsetzenRule(); });
    BindCheck(altesSymbolEinfuegenCheckBox, &S::OutputInsertOldCurrencySymbol);
    // In this pair the second button stands for true, in the pair above the first one; the two
    // functions of each call must agree on that.
    BindChoice(
        {&AltInKlammernRadioButton, &NeuInKlammernRadioButton},
        [this] { return Settings().OutputNewAmountInBrackets ? 1 : 0; },
        [this](int i) { Settings().OutputNewAmountInBrackets = i == 1; });
    BindCheck(stattKlammernCheckBox, &S::OutputUseAlternativeBrackets);
    BindText(KlammerAufEdit, &S::OutputLeftBracket);
    BindText(KlammerZuEdit, &S::OutputRightBracket);

    // Page "Währungen" keeps its own state (BindOutputPage).
    BindOutputPage();

    // Page "Währungsrechner"
    for (int id = 0; id < currency::Count; ++id)
        BindCheck(*DisplayCheckBox[static_cast<std::size_t>(id)],
                  [id](S& s) -> bool& { return s.CalculatorLine[static_cast<std::size_t>(id)]; });
    // Each of the three boxes passes itself, so that ColumnRule can tell which one was just
    // cleared.
    BindCheck(WrgCheckBox, &S::CalculatorColCurrencySymbols, [this] { ColumnRule(WrgCheckBox); });
    BindCheck(FlaggeCheckBox, &S::CalculatorColFlags, [this] { ColumnRule(FlaggeCheckBox); });
    BindCheck(NameCheckBox, &S::CalculatorColCurrencyNames, [this] { ColumnRule(NameCheckBox); });
    // The rate column has no rule: it does not count towards the one column that has to stay
    // visible.
    BindCheck(KursCheckBox, &S::CalculatorColCurrencyRates);
    BindChoice(
        {&RechnerAnzeigeRadioButton0, &RechnerAnzeigeRadioButton1, &RechnerAnzeigeRadioButton2,
         &RechnerAnzeigeRadioButton3},
        [this] { return Settings().CalculatorPrecision; }, [this](int i) { Settings().CalculatorPrecision = i; });
    BindCheck(RechnerHotkeyCheckBox, &S::CalculatorUseHotkey, [this] { RechnerHotkeyRule(); });
    BindHotKey(RechnerHotKey, &S::CalculatorHotkey);
    BindCheck(tastenweiseCheckBox, &S::CalculatorSingleKeyUpdate);

    // Page "Suchen: Symbole"
    for (int id = 0; id < currency::Count; ++id) {
        // The currency id is at once the index into the record's arrays and into the control
        // arrays.
        const auto i = static_cast<std::size_t>(id);
        BindCheck(*AcceptCheckBox[i], [i](S& s) -> bool& { return s.InputAccept[i]; });
        KontextButton[i]->OnClick = [this, id](TComponent&) { EditSymbolList(id); };
    }

    // Page "Suchen: Zahlen"
    BindText(DezimalSymbolEdit, &S::InputDecimalSymbols);
    BindText(TausenderSymbolEdit, &S::InputThousandSymbols);
    // Two flags hold three states: 0 always, 1 sometimes, 2 when neither is set. "Always" is
    // tested first and wins if a loaded record has both.
    BindChoice(
        {&TausenderImmerRadioButton, &TausenderManchmalRadioButton, &TausenderNieRadioButton},
        [this] { return Settings().InputThousandsAlways      ? 0
                        : Settings().InputThousandsSometimes ? 1
                                                             : 2; },
        [this](int i) {
            // Both flags are written at each choice, so they exclude each other afterwards: choice
            // 1 gives false and true, choice 2 gives false and false.
            Settings().InputThousandsAlways = i == 0;
            Settings().InputThousandsSometimes = i == 1;
        });
    BindCheck(negativeZahlenCheckBox, &S::InputAcceptNegatives);
    BindCheck(NullVorKommaCheckBox, &S::InputAcceptZero);
    BindCheck(StandardWaehrungCheckBox, &S::InputNumbersWithoutSymbols, [this] { StandardWaehrungRule(); });
    BindCheck(giltNurFuerCheckBox, &S::InputCheckForDecimalsActive, [this] { GiltNurFuerRule(); });
    // Text without a number, such as a field just emptied for retyping, leaves the last number in
    // the record. Spaces around it do not matter: " 2 " stores 2.
    EingabeNachkommastellenEdit.OnChange = [this](TComponent&) {
        if (Filling_()) return;
        if (const std::optional<int> value = ParseDecimalInt(TrimSpaces(EingabeNachkommastellenEdit.Text())))
            Settings().InputCheckForDecimals = *value;
    };
    // The number is shown through the up-down's position, while changes are read from the edit's
    // text. ShowNormalisedInputs uses the same way in.
    bindings_.push_back([this] { EingabeNachkommastellenUpDown.SetPosition(Settings().InputCheckForDecimals); });
    BindCheck(NonCurrencySymbolCheckBox, &S::InputCheckForNonCurrencySymbols);
    Button1.OnClick = [this](TComponent&) { EditSymbolList(kNonCurrencyList); };
    BindCheck(anhaltenCheckBox, &S::InputStopOnUnmarkedNumbers);

    // Page "Anwendungen"
    BindCheck(WordAenderungBestaetigenCheckBox, &S::WordConfirmChanges);
    BindCheck(WordBetragImRechnerCheckBox, &S::WordDisplayInCalculator);
    BindCheck(HervorhebenCheckBox, &S::WordTraceChanges, [this] { HervorhebenRule(); });
    BindChoice(
        {&fettCheckBox, &kursivCheckBox, &unterstrichenCheckBox},
        [this] {
            // The first set flag decides, so bold wins over italics and italics over underlined.
            // With none set, -1 leaves the three buttons unmarked.
            const S& s = Settings();
            return s.WordChangesBold ? 0 : s.WordChangesItalics ? 1 : s.WordChangesUnderlined ? 2 : -1;
        },
        [this](int i) {
            // Writing all three flags leaves exactly one of them true, whatever the loaded record
            // held.
            Settings().WordChangesBold = i == 0;
            Settings().WordChangesItalics = i == 1;
            Settings().WordChangesUnderlined = i == 2;
        });
    BindCheck(FarblichCheckBox, &S::WordChangesUseColor);
    FarbenComboBox.OnDrawItem = [](TComponent& control, int index, TCanvas& canvas, TRect rect,
                                   TOwnerDrawStates state) {
        DrawColourItem(static_cast<TListControl&>(control), index, canvas, rect, state);
    };
    BindIndex(FarbenComboBox, &S::WordChangesWhichColor);
    BindCheck(alteSchreibungCheckBox, &S::WordChangesShowErased);
    BindCheck(zeilenMarkierenCheckBox, &S::WordLeftMarkChanges);
    BindIndex(ExcelKonstanteZellenComboBox, &S::ExcelPrecision_ConstantCell);
    BindIndex(ExcelFormelkonstantenCombobox, &S::ExcelPrecision_ConstantInFormula);
    BindIndex(ExcelErgebnisseCombobox, &S::ExcelPrecision_Results);
    BindCheck(ExcelSymbolCheckBox, &S::ExcelUseCurrencySymbols);

    // Page "Zwischenablage"
    BindCheck(autoSucheCheckBox, &S::ClipboardSearch, [this] { AutoSucheRule(); });
    BindChoice(
        {&ClipboardAlsGanzesRadioButton, &ClipboardEnthaeltRadioButton},
        [this] { return Settings().ClipboardAsAWhole ? 0 : 1; },
        [this](int i) { Settings().ClipboardAsAWhole = i == 0; });
    // The two labels act as the texts of their radio buttons, so a click on the words marks the
    // choice too.
    Label2.OnClick = [this](TComponent&) { ClipboardAlsGanzesRadioButton.SetChecked(true); };
    Label7.OnClick = [this](TComponent&) { ClipboardEnthaeltRadioButton.SetChecked(true); };
    BindCheck(ClipboardHotkeyCheckBox, &S::ClipboardUseHotkey, [this] { ClipboardHotkeyRule(); });
    BindHotKey(ClipboardHotKey, &S::ClipboardHotkey);
    BindCheck(ClipboardBetragImRechnerCheckbox, &S::ClipboardDisplayInCalculator);
    BindCheck(ClipboardUmrechnenCheckBox, &S::ClipboardReplace, [this] { ClipboardUmrechnenRule(); });
    BindCheck(ClipboardAenderungBestaetigenCheckBox, &S::ClipboardConfirmChanges);
}

// ---------------------------------------------------------------- rules

void TEinstellungen2Form::ApplyEnablingRules()
{
    // Most rules read the controls and not the record, so the bindings must have filled the
    // controls before. Where two rules touch the same control, the wider one runs first and ends
    // by calling the narrower one itself.
    StandardWaehrungRule();
    ErsetzenRule();
    HervorhebenRule();
    AutoSucheRule();
    ClipboardUmrechnenRule();
    // Unlike its neighbours this step can change the record: it clears the flags of undefined
    // custom currencies.
    RenewCustomCurrencies();
    WaehrungssymbolRule();
    PrecisionRule();
    TausenderRule();
    RechnerHotkeyRule();
    ClipboardHotkeyRule();
}

void TEinstellungen2Form::StandardWaehrungRule()
{
    EnableChildren(NurZahlOptionsPanel, StandardWaehrungCheckBox.Checked());
    // Must come second. The line above enables the decimals field with all its siblings; this one
    // disables it again when giltNurFuerCheckBox is not ticked.
    GiltNurFuerRule();
}

void TEinstellungen2Form::GiltNurFuerRule()
{
    // Within the panel's rule: a disabled panel keeps the field disabled.
    const bool on = giltNurFuerCheckBox.Checked() && giltNurFuerCheckBox.Enabled();
    EingabeNachkommastellenEdit.SetEnabled(on);
    EingabeNachkommastellenUpDown.SetEnabled(on);
}

void TEinstellungen2Form::ErsetzenRule()
{
    EnableChildren(hinzufuegenPanel, hinzufuegenRadioButton.Checked());
}

void TEinstellungen2Form::HervorhebenRule()
{
    EnableChildren(VorlaeufigeAenderungenPanel, HervorhebenCheckBox.Checked());
}

// The conditions belong to the automatic search alone, while the actions also serve the hotkey.
// With the search off and the hotkey on, the first group is disabled and the second stays enabled.
void TEinstellungen2Form::AutoSucheRule()
{
    EnableChildren(BedingungGroupBox, autoSucheCheckBox.Checked());
    EnableChildren(autoSucheGroupBox, autoSucheCheckBox.Checked() || ClipboardHotkeyCheckBox.Checked());
    // Repeated because the line above gave the confirmation box the state of its whole group, even
    // if ClipboardUmrechnenCheckBox is not ticked.
    ClipboardUmrechnenRule();
}

void TEinstellungen2Form::ClipboardHotkeyRule()
{
    ClipboardHotKey.SetEnabled(ClipboardHotkeyCheckBox.Checked());
    // The same condition as in AutoSucheRule. If the two differed, the state of the group would
    // depend on which box was clicked last.
    EnableChildren(autoSucheGroupBox, autoSucheCheckBox.Checked() || ClipboardHotkeyCheckBox.Checked());
    ClipboardUmrechnenRule();
}

void TEinstellungen2Form::ClipboardUmrechnenRule()
{
    // Enabled() is asked as well, so that a ticked conversion box in a disabled group does not
    // leave the confirmation box enabled on its own.
    ClipboardAenderungBestaetigenCheckBox.SetEnabled(ClipboardUmrechnenCheckBox.Enabled() &&
                                                     ClipboardUmrechnenCheckBox.Checked());
}

void TEinstellungen2Form::RechnerHotkeyRule()
{
    RechnerHotKey.SetEnabled(RechnerHotkeyCheckBox.Checked());
}

void TEinstellungen2Form::ColumnRule(TCheckBox& clicked)
{
    // Only the user's clicks couple the boxes; a record shown as it is stays so.
    if (Filling_()) return;
    // At least one of symbol, flag and name stays on. Clearing the last one ticks a substitute:
    // the flag if the symbol was cleared, otherwise the symbol.
    if (WrgCheckBox.Checked() || FlaggeCheckBox.Checked() || NameCheckBox.Checked()) return;
    (&clicked == &WrgCheckBox ? FlaggeCheckBox : WrgCheckBox).SetChecked(true);
}

// ---------------------------------------------------------------- custom currencies

void TEinstellungen2Form::CompactCustomCurrencies()
{
    // The record is compacted first, since the two steps below only carry its new state into the
    // edits and into the dependent controls.
    CompactCustomCurrencyTexts(Settings());
    ShowCustomCurrencyEdits();
    RenewCustomCurrencies();
}

void TEinstellungen2Form::ShowCustomCurrencyEdits()
{
    // The texts come from the record, so the edits' handlers need not write them back.
    Filling filling(*this);
    // Laid out as three rows of symbol, rate and name, which the loop relies on: row n starts at
    // (n - 1) * 3, so row 2 starts at index 3 with Cus2ISOSymbolEdit.
    TEdit* edits[] = {&Cus1ISOSymbolEdit, &Cus1KursEdit,      &Cus1NameEdit, &Cus2ISOSymbolEdit, &Cus2KursEdit,
                      &CUS2NameEdit,      &Cus3ISOSymbolEdit, &Cus3KursEdit, &CUS3NameEdit};
    for (int n = 1; n <= 3; ++n) {
        TEdit** row = edits + (n - 1) * 3;
        // Only changed texts, so that the caret of the field being typed in stays.
        auto show = [](TEdit& edit, const std::string& text) {
            if (edit.Text() != text) edit.SetText(text);
        };
        show(*row[0], Settings().CustomCurrencySymbol(n));
        show(*row[1], Settings().CustomCurrencyRate(n));
        show(*row[2], Settings().CustomCurrencyName(n));
    }
}

void TEinstellungen2Form::RenewCustomCurrencies()
{
    for (int n = 1; n <= 3; ++n) {
        // Custom currencies 1 to 3 have the three ids directly after PTE.
        const auto i = static_cast<std::size_t>(currency::PTE + n);
        const std::string& symbol = Settings().CustomCurrencySymbol(n);
        // The symbol alone decides; a row with a rate or a name but no symbol counts as undefined.
        const bool defined = !symbol.empty();
        for (TControl* control : {static_cast<TControl*>(DisplayCheckBox[i]), static_cast<TControl*>(AcceptCheckBox[i]),
                                  static_cast<TControl*>(KontextButton[i])})
            control->SetEnabled(defined);
        if (!defined) {
            // An undefined currency is neither shown nor searched for.
            DisplayCheckBox[i]->SetChecked(false);
            AcceptCheckBox[i]->SetChecked(false);
            // Written directly, because during filling the boxes' handlers leave the record alone
            // and the flags would survive there.
            Settings().CalculatorLine[i] = false;
            Settings().InputAccept[i] = false;
        }
        DisplayCheckBox[i]->SetCaption(symbol);
        AcceptCheckBox[i]->SetCaption(symbol);
    }
    // Comes last, when the flags and captions of all three rows are settled.
    RebuildCurrencyLists();
}

void TEinstellungen2Form::RebuildCurrencyLists()
{
    const TSettings& s = Settings();
    // When the rebuild reports true, the new selection is read back into the record. During
    // filling this is left out, as the bindings are about to select what the record says.
    if (RebuildCurrencyList(WaehrungComboBox, s) && !Filling_()) {
        const TCurrencyId id = SelectedCurrency(WaehrungComboBox);
        Settings().InputDefaultCurrency = id < currency::Count ? id : -1;
    }
    if (RebuildCurrencyList(StandardZielwaehrungComboBox, s) && !Filling_()) {
        const TCurrencyId id = SelectedCurrency(StandardZielwaehrungComboBox);
        if (id < currency::Count) Settings().OutputDefaultCurrency = id;
    }
    if (RebuildCurrencyList(ZielWaehrungWahlComboBox, s) && !Filling_()) {
        // Store before show: the page may still hold edits of the former currency, and showing the
        // new one would overwrite them.
        StoreOutputFormat();
        ShowOutputFormat(SelectedCurrency(ZielWaehrungWahlComboBox));
    }
}

void TEinstellungen2Form::ShowSymbolLists()
{
    // Filling objects nest, so this is correct alone as well as inside RefreshFromSettings.
    Filling filling(*this);
    for (std::size_t id = 0; id < static_cast<std::size_t>(currency::Count); ++id)
        SymbolEdit[id]->SetText(SymbolDisplayText(Settings().InputSymbolsFor(static_cast<int>(id))));
    NonCurrencySymbolMemo.SetText(SymbolDisplayText(Settings().InputNonCurrencySymbols()));
}

}  // namespace tarvolino
