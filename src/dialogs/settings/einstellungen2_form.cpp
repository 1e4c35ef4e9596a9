/*
 * Runs the settings dialog from its creation to its closing and manages the profile list. The
 * constructor builds the controls, creates the configuration that holds the record, and only then
 * binds the two together, because the handlers reach the record through the configuration.
 * RefreshFromSettings carries the record into the controls; the way back is the live bindings plus
 * StoreOutputFormat for the output page. Apply validates and saves, Abbrechen loads the stored
 * profile again. The profile actions keep the list box, the active index and the configuration's
 * active name in step and then notify the listeners.
 */
#include "dialogs/settings/einstellungen2_form.h"

#include "dialogs/currency_list.h"
#include "config/currency_lookups.h"
#include "config/custom_currencies.h"
#include "config/euro_sign_info.h"
#include "dialogs/settings/symbol_display.h"
#include "config/transfer_ini_file.h"
#include "dialogs/window_pos.h"
#include "dialogs/symbol_list_form.h"
#include "i18n/message_box.h"
#include "i18n/translation.h"
#include "platform/platform.h"
#include "ui/application.h"
#include "ui/string_input_form.h"
#include "ui/translate_control.h"

namespace tarvolino {

namespace {

// Names the window position in the registry for both reading and writing; with another prefix a
// position stored earlier is no longer found.
constexpr std::string_view kWindowPosPrefix = "SettingsForm";
// Translation keys in the order of the stored values: choosing the third entry stores 2.
// Reordering them would change what saved settings mean.
constexpr std::array<std::string_view, 4> kExcelEntries = {"ExcelHochgenauCBEntry", "ExcelKleinsteÜberweisungCBEntry",
                                                           "ExcelKleinsteMünzeCBEntry",
                                                           "ExcelGenauigkeitLautEinstellungenCBEntry"};

}  // namespace

TEinstellungen2Form::TEinstellungen2Form(TTransferIniFile& store, Platform& platform, TStringInputForm& input)
    : TForm("SettingsForm"), store_(store), platform_(platform), input_(input)
{
    BuildControls();
    // Runs while the controls hold only their built texts. Profile names and custom currency
    // symbols are filled in later and so are not touched here.
    TranslateControl(*this);

    // Has to precede BindControls, which already reads Settings() to fill the currency lists.
    configuration_ = std::make_unique<TConfiguration>(store_);

    BindControls();
    OkButton.OnClick = [this](TComponent&) { OkClick(); };
    UebernehmenButton.OnClick = [this](TComponent&) { UebernehmenClick(); };
    AbbrechenButton.OnClick = [this](TComponent&) { AbbrechenClick(); };
    HilfeButton.OnClick = [this](TComponent&) { HilfeClick(); };
    ProfilSpeichernButton.OnClick = [this](TComponent&) { ProfilSpeichernButtonClick(); };
    ProfilAktivierenButton.OnClick = [this](TComponent&) { ProfilAktivierenButtonClick(); };
    ProfilLoeschenButton.OnClick = [this](TComponent&) { ProfilLoeschenButtonClick(); };
    // Closing is refused while a custom currency lacks its rate. This only validates; nothing is
    // saved on this way out.
    OnCloseQuery = [this](TComponent&, bool& can_close) { can_close = ValidateSettings(); };
    // Others change the record while the dialog is hidden (the calculator's precision
    // menu, the tray's profiles): every page shows the record again when it opens. The
    // page "Währungen" goes into the record when the dialog hides, so that its edits
    // outlive the close box as the other pages' do.
    OnShow = [this](TComponent&) {
        RefreshFromSettings();
        RestoreWindowPos(platform_.registry, kWindowPosPrefix, *this);
    };
    OnHide = [this](TComponent&) {
        StoreOutputFormat();
        TransferWindowPos(platform_.registry, kWindowPosPrefix, *this, true);
    };

    // StartUp delivers the profile names and the active index, which Prepare puts into the
    // controls, so the two cannot change places.
    const TStartUpProfiles profiles = configuration_->StartUp();
    Prepare(profiles);
    EuroSignInfoAtStartUp(store_, platform_, Application().HelpFile());
}

TEinstellungen2Form::~TEinstellungen2Form() = default;

void TEinstellungen2Form::SetSymbolListForm(TSymbolListForm* editor)
{
    // The former editor loses its callback before the new one gets it. Passing the same editor
    // again therefore works, and passing null just detaches.
    if (symbol_list_form_) symbol_list_form_->ShowHelp = nullptr;
    symbol_list_form_ = editor;
    // The callback holds this dialog, so an editor that is to be used after the dialog's end has
    // to be detached first.
    if (editor) editor->ShowHelp = [this](int topic) { ShowHelpTopic(topic); };
}

void TEinstellungen2Form::Prepare(const TStartUpProfiles& profiles)
{
    // The three spreadsheet lists: four translated entries, the position is the value.
    for (TComboBox* list : {&ExcelKonstanteZellenComboBox, &ExcelFormelkonstantenCombobox, &ExcelErgebnisseCombobox}) {
        // Cleared first, so that a second run would not double the four entries.
        list->ClearItems();
        for (std::string_view key : kExcelEntries) list->AddItem(Translate(key));
    }
    profileListBox.SetItems(profiles.Names);
    ActiveProfileIndex = profiles.ActiveIndex;
    // The page "Währungen" starts with the default target currency.
    page_currency_ = ItemToCurrency(Settings().OutputDefaultCurrency);
    // A stored default that maps to no currency falls back to the euro, since the page needs one
    // currency to edit.
    if (page_currency_ == currency::UNDEF) page_currency_ = currency::EUR;
    // Last, because it reads the active index and the page currency set above.
    RefreshFromSettings();
}

void TEinstellungen2Form::RefreshFromSettings()
{
    {
        // The block ends the filling before ShowOutputFormat runs at the end.
        Filling filling(*this);
        // This changes the record itself, not just its display, and comes first so that lists,
        // edits and boxes all show the compacted rows.
        CompactCustomCurrencyTexts(Settings());
        // The custom rows first, so that the fields' currencies can be selected.
        RebuildCurrencyLists();
        for (const Binding& show : bindings_) show();
        ShowSymbolLists();
        StandardProfilNameLabel.SetCaption(ActiveProfileName());
        profileListBox.SetItemIndex(ActiveProfileIndex);
        // After the bindings, as the rules read the ticks that these have just set.
        ApplyEnablingRules();
        // The page's currency may have gone, for instance a custom currency that the newly loaded
        // profile does not define.
        if (ZielWaehrungWahlComboBox.IndexOfData(page_currency_) < 0) page_currency_ = currency::EUR;
    }
    ShowOutputFormat(page_currency_);
}

// ---------------------------------------------------------------- buttons

bool TEinstellungen2Form::ValidateSettings()
{
    // Returns 0 when nothing is missing, otherwise the number 1..3 of the failing row, hence
    // failing - 1 below.
    const int failing = FirstCustomCurrencyWithoutRate(Settings());
    if (failing == 0) return true;
    TEdit* rates[] = {&Cus1KursEdit, &Cus2KursEdit, &Cus3KursEdit};
    // The page is turned first, because a field on a hidden page cannot take the focus.
    PageControl1.SetActivePage(AllgemeinTabSheet);
    rates[failing - 1]->SetFocus();
    ShowBox(Translate("KursAngeben"), "Tarvolino", MbOk | MbIconStop);
    return false;
}

void TEinstellungen2Form::ReadBackUnmarkedChoices()
{
    // A precision outside 0..3 showed no choice; an unmarked group reads back as 3.
    const bool marked = RechnerAnzeigeRadioButton0.Checked() || RechnerAnzeigeRadioButton1.Checked() ||
                        RechnerAnzeigeRadioButton2.Checked() || RechnerAnzeigeRadioButton3.Checked();
    if (!marked) Settings().CalculatorPrecision = 3;
}

bool TEinstellungen2Form::Apply()
{
    // Both steps complete the record before it is validated and saved. They take effect even if
    // the validation then refuses.
    StoreOutputFormat();
    ReadBackUnmarkedChoices();
    if (!ValidateSettings()) return false;
    // The function runs as part of ApplySettings and brings the controls in line with what that
    // call changed in the record.
    const bool saved = configuration_->ApplySettings([this](bool output_changed) {
        if (output_changed) {
            // Show before store: the other way round, the page's old texts would overwrite the
            // changed formats.
            ShowOutputFormat(page_currency_);
            StoreOutputFormat();
        }
        ShowNormalisedInputs();
    });
    // The settings apply for this run all the same.
    if (!saved) ShowBox(Translate("FehlerBeimSchreiben") + ": " + ActiveProfileName(), Caption(), MbOk | MbIconWarning);
    // False is reserved for a refused validation. After a failed write OkClick still hides the
    // dialog.
    return true;
}

void TEinstellungen2Form::ShowNormalisedInputs()
{
    // The normalisation may have replaced these two; the fields show what is saved.
    Filling filling(*this);
    // Compared first, so that an unchanged text is not set again.
    if (DezimalSymbolEdit.Text() != Settings().InputDecimalSymbols)
        DezimalSymbolEdit.SetText(Settings().InputDecimalSymbols);
    if (EingabeNachkommastellenUpDown.Position() != Settings().InputCheckForDecimals)
        EingabeNachkommastellenUpDown.SetPosition(Settings().InputCheckForDecimals);
}

bool TEinstellungen2Form::OkClick()
{
    // After a refusal the dialog stays open, with the focus in the missing rate.
    if (!Apply()) return false;
    Hide();
    return true;
}

bool TEinstellungen2Form::UebernehmenClick()
{
    return Apply();
}

void TEinstellungen2Form::AbbrechenClick()
{
    // Hiding must come first: OnHide writes the output page into the record, and the reload after
    // it discards that again. In the other order the cancelled edits would return.
    Hide();
    // Back to the stored values; a profile of the store's own list always loads.
    if (configuration_->ActiveProfile) (void)configuration_->TransferProfile(false, *configuration_->ActiveProfile);
    RefreshFromSettings();
}

void TEinstellungen2Form::HilfeClick()
{
    // With no active page the topic of the form itself is shown.
    const TTabSheet* page = PageControl1.ActivePage();
    ShowHelpTopic(page ? page->HelpContext() : HelpContext());
}

void TEinstellungen2Form::ShowHelpTopic(int topic)
{
    platform_.help.ShowTopic(Application().HelpFile(), topic);
}

void TEinstellungen2Form::EditSymbolList(int list)
{
    // Accepts 0 up to and including kNonCurrencyList, the list of the units.
    if (list < 0 || list > kNonCurrencyList || !symbol_list_form_) return;
    TSymbolListForm& editor = *symbol_list_form_;
    // A reference into the record, so the editor works on the list itself and there is nothing to
    // copy back.
    TSymbolList& symbols = Settings().SymbolLists[static_cast<std::size_t>(list)];
    const bool units = list == kNonCurrencyList;
    const std::string caption =
        units ? Translate("NichtWaehrungssymbole")
              : Translate("WaehrungssymboleFuer") + CurrencyDisplayCode(Settings(), static_cast<TCurrencyId>(list));
    // The one editor instance serves all lists. Its label is changed for the units and restored
    // after the call, or the next currency would be edited under the wrong heading.
    if (units) editor.WaehrungssymbolLabel.SetCaption(Translate("Symbol"));
    editor.EditList(symbols, caption);
    if (units) editor.WaehrungssymbolLabel.SetCaption(Translate("Waehrungssymbol"));
    // Also after Abbrechen: definitions saved in the editor stay changed in the list.
    Filling filling(*this);
    if (units)
        NonCurrencySymbolMemo.SetText(SymbolDisplayText(symbols));
    else
        SymbolEdit[static_cast<std::size_t>(list)]->SetText(SymbolDisplayText(symbols));
}

// ---------------------------------------------------------------- profiles

std::string TEinstellungen2Form::ActiveProfileName() const
{
    // Covers -1 for none and an index past the end of a shortened list.
    if (ActiveProfileIndex < 0 || ActiveProfileIndex >= profileListBox.ItemCount()) return {};
    return profileListBox.Item(ActiveProfileIndex);
}

void TEinstellungen2Form::SetActiveProfile(int index)
{
    ActiveProfileIndex = index;
    // Index and name are set together; AbbrechenClick goes by the name, the dialog by the index.
    // The entry must already be in the list box when this is called.
    if (index >= 0)
        configuration_->ActiveProfile = profileListBox.Item(index);
    else
        configuration_->ActiveProfile.reset();
}

int TEinstellungen2Form::ShowBox(std::string_view text, std::string_view caption, unsigned flags)
{
    // The toolkit gives forms no system window handle yet, so the box has no owner.
    return ShowMessageBox(platform_.messageBoxes, WindowHandle::None, text, caption, flags);
}

void TEinstellungen2Form::ActivateProfile(int index)
{
    if (index < 0 || index >= profileListBox.ItemCount()) return;
    SetActiveProfile(index);
    const std::string name = profileListBox.Item(index);
    // A failed write is reported but does not stop the switch: label, listeners and controls
    // follow the new profile all the same.
    if (!configuration_->ActivateProfile(name))
        ShowBox(Translate("FehlerBeimSchreiben") + ": " + name, Caption(), MbOk | MbIconWarning);
    StandardProfilNameLabel.SetCaption(name);
    configuration_->NotifyActiveProfileChanged();
    RefreshFromSettings();
}

void TEinstellungen2Form::ProfilAktivierenButtonClick()
{
    // Takes the highlighted entry, which may differ from the active one; with nothing highlighted
    // ActivateProfile returns at once.
    ActivateProfile(profileListBox.ItemIndex());
}

void TEinstellungen2Form::ProfilClick(int index)
{
    ActivateProfile(index);
    profileListBox.SetItemIndex(index);
}

void TEinstellungen2Form::ProfilSpeichernButtonClick()
{
    const int selected = profileListBox.ItemIndex();
    const std::string preset = selected >= 0 ? profileListBox.Item(selected) : std::string();
    const std::optional<std::string> entered =
        input_.Ask(Translate("Profilname"), Translate("ProfilSpeichernAls"), preset);
    // A function called on the spot, so that each early return ends only the saving and the
    // notifications below still go out.
    [&] {
        if (!entered || entered->empty()) return;
        const std::string& name = *entered;
        if (!IsValidProfileName(name)) {
            // Such a name cannot be a section of the store; saving would silently fail.
            ShowBox(Translate("UngueltigerProfilname"), Translate("ProfilSpeichern"), MbOk | MbIconStop);
            return;
        }
        const int existing = IndexOfProfileName(profileListBox.Items(), name);
        if (existing != -1) {
            const std::string question = Translate("WollenSieDasProfilXUeberschreiben1") + "'" + name + "'" +
                                         Translate("WollenSieDasProfilXUeberschreiben2");
            // Any answer but Yes leaves before the list or the record has been touched.
            if (ShowBox(question, Translate("ProfilSpeichern"), MbYesNoCancel | MbIconQuestion) != IdYes) return;
            profileListBox.DeleteItem(existing);
        }
        // The old entry was deleted above, so the position has to come from AddItem; the former
        // index may no longer fit.
        const int index = profileListBox.AddItem(name);
        SetActiveProfile(index);
        profileListBox.SetItemIndex(index);
        // The page "Währungen" may hold edits of its currency that the record lacks yet.
        StoreOutputFormat();
        if (!configuration_->SaveProfileAs(name))
            ShowBox(Translate("FehlerBeimSchreiben") + ": " + name, Translate("ProfilSpeichern"), MbOk | MbIconStop);
        StandardProfilNameLabel.SetCaption(name);
    }();
    configuration_->NotifyProfilesChanged();
    configuration_->NotifyActiveProfileChanged();
}

void TEinstellungen2Form::ProfilLoeschenButtonClick()
{
    // The name is kept because deleting shifts the indexes. With A, B, C and C active at 2,
    // deleting A moves C to 1, which the search by name at the end finds.
    const std::string active = ActiveProfileName();
    const int selected = profileListBox.ItemIndex();
    if (selected != -1) {
        // Since the active profile is refused, the entry deleted below is a different one.
        if (selected == ActiveProfileIndex) {
            ShowBox(Translate("DasAktiveProfilKannNichtGeloeschtWerden"), Translate("ProfilLoeschen"),
                    MbOk | MbIconInformation);
        } else {
            const std::string name = profileListBox.Item(selected);
            const std::string question = Translate("WollenSieDasProfilXLoeschen1") + "'" + name + "'" +
                                         Translate("WollenSieDasProfilXLoeschen2");
            if (ShowBox(question, Translate("ProfilLoeschen"), MbYesNoCancel | MbIconQuestion) == IdYes) {
                configuration_->DeleteProfile(name);
                profileListBox.DeleteItem(selected);
            }
        }
    }
    // An empty name means there was no active profile, so the index stays -1 without a search.
    SetActiveProfile(active.empty() ? -1 : IndexOfProfileName(profileListBox.Items(), active));
    if (ActiveProfileIndex == -1) StandardProfilNameLabel.SetCaption("");
    configuration_->NotifyProfilesChanged();
    configuration_->NotifyActiveProfileChanged();
}

}  // namespace tarvolino
