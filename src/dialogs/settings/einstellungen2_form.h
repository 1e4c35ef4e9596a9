// The settings dialog: eight pages bound to the configuration record, OK, Abbrechen,
// Übernehmen and Hilfe, the enabling rules, the custom currencies, the output page and
// the symbol list editors. Creating the dialog creates the configuration and loads the
// active profile.
//
// Editing is live: a change in a control changes the record at once. The exceptions
// are the page "Währungen", which edits one currency's output format at a time and
// writes it back at fixed moments, and the separator sets, which follow the texts at the
// next load or save.
#pragma once

#include "config/configuration.h"
#include "money/currency.h"
#include "ui/buttons.h"
#include "ui/containers.h"
#include "ui/edits.h"
#include "ui/form.h"
#include "ui/lists.h"
#include "ui/misc_controls.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvolino {

// Declarations are enough for these four, as the header uses them only through references and
// pointers.
struct Platform;
class TStringInputForm;
class TSymbolListForm;
class TTransferIniFile;

// Two things are shared by almost all methods: the record behind Settings() and the filling
// counter. A handler that writes the record has to test the counter first, and a method that puts
// values into bound controls has to raise it, or showing a record would change it.
class TEinstellungen2Form : public TForm {
public:
    // Builds the controls, then runs the configuration's start-up: profile list, active
    // profile, first load or save, the controls prepared, the one-time euro sign
    // information. The store, the platform and the input dialog must outlive the form.
    TEinstellungen2Form(TTransferIniFile& store, Platform& platform, TStringInputForm& input);
    ~TEinstellungen2Form() override;

    // Gives out the configuration the form owns; the reference is good as long as the form exists.
    TConfiguration& Config() { return *configuration_; }
    // The live record the controls edit, not a copy. It exists only once the constructor has
    // created the configuration, so code that builds controls must not call this.
    TSettings& Settings() { return configuration_->Settings; }
    // The symbol list editor the "..." buttons open: the program's one instance, created
    // after this dialog and attached to it (none attached: the buttons do nothing).
    void SetSymbolListForm(TSymbolListForm* editor);
    // Null until an editor has been attached.
    TSymbolListForm* SymbolListForm() const { return symbol_list_form_; }

    // Index of the active profile in profileListBox, -1 for none.
    int ActiveProfileIndex = -1;
    // The active profile's name, empty when none.
    std::string ActiveProfileName() const;

    // Makes the entry at this index the active profile and shows its settings. An index outside
    // the list is ignored, so -1 for "nothing selected" may be passed on as it is.
    void ActivateProfile(int index);
    // Asks for a name, with the selected profile's name as the preset, and saves the current
    // record under it. The saved profile becomes the active one; replacing an existing profile
    // needs a Yes.
    void ProfilSpeichernButtonClick();
    // Activates the entry highlighted in profileListBox.
    void ProfilAktivierenButtonClick();
    // Deletes the highlighted profile after a Yes. The active profile is refused with a message,
    // so the dialog does not lose the profile it is working on.
    void ProfilLoeschenButtonClick();
    // An entry of the tray's profile menu.
    void ProfilClick(int index);

    // Every control shows its field again, the page "Währungen" its currency's format.
    void RefreshFromSettings();

    // The buttons' actions. OkClick and UebernehmenClick return false when the
    // validation refused.
    bool OkClick();
    // Saves like OkClick but leaves the dialog open.
    bool UebernehmenClick();
    // Hides the dialog, then loads the active profile again and refreshes the controls, which
    // undoes the live edits made since the last save.
    void AbbrechenClick();
    // Opens the help topic of the active page, or the form's own when no page is active.
    void HilfeClick();
    // The custom currency rows without gaps, then every control that depends on them.
    void CompactCustomCurrencies();
    // True when every custom currency with a symbol has a usable rate; otherwise turns
    // to the page "Allgemein", puts the focus into the first such rate field and says so.
    bool ValidateSettings();

    // Page "Währungen".
    TCurrencyId PageCurrency() const { return page_currency_; }
    // Puts one currency's output format into the page. Call StoreOutputFormat first if the page
    // may hold edits of another currency.
    void ShowOutputFormat(TCurrencyId id);
    // Takes the page's edits into the record. It runs when the dialog hides, before applying and
    // before a profile is saved, because this page does not write live.
    void StoreOutputFormat();

    // Opens the symbol list editor for currency 0..13, or for the units with 14.
    void EditSymbolList(int list);

    // Each control is created by the initialiser of its member, and the references point to
    // objects the parent hands out. Members are initialised in the order of their declaration, so
    // a container has to stand before the controls added to it; moving a line above its parent
    // would use an unset reference.
    TPageControl& PageControl1 = Add<TPageControl>("PageControl1");
    TTabSheet& AllgemeinTabSheet = PageControl1.Add<TTabSheet>("AllgemeinTabSheet");
    // Carries the page "Währungen", while WaehrungenTabSheet below carries "Suchen: Symbole".
    TTabSheet& OutputTabSheet = PageControl1.Add<TTabSheet>("OutputTabSheet");
    TTabSheet& WaehrungsrechnerTabSheet = PageControl1.Add<TTabSheet>("WaehrungsrechnerTabSheet");
    TTabSheet& WaehrungenTabSheet = PageControl1.Add<TTabSheet>("WaehrungenTabSheet");
    TTabSheet& InputTabSheet = PageControl1.Add<TTabSheet>("InputTabSheet");
    // Carries the page "Anwendungen" with the Word and Excel options.
    TTabSheet& TabSheet3 = PageControl1.Add<TTabSheet>("TabSheet3");
    // Carries the page "Zwischenablage".
    TTabSheet& TabSheet2 = PageControl1.Add<TTabSheet>("TabSheet2");
    // Carries the page "Profile"; the Word options are on TabSheet3.
    TTabSheet& WordTabSheet = PageControl1.Add<TTabSheet>("WordTabSheet");

    // Page "Allgemein"
    TGroupBox& GroupBox9 = AllgemeinTabSheet.Add<TGroupBox>("GroupBox9");
    TLabel& Label5 = GroupBox9.Add<TLabel>("Label5");
    // Default currency for input. A choice made by the user also ticks StandardWaehrungCheckBox on
    // another page.
    TComboBox& WaehrungComboBox = GroupBox9.Add<TComboBox>("WaehrungComboBox");
    TLabel& Label10 = GroupBox9.Add<TLabel>("Label10");
    TLabel& Label9 = GroupBox9.Add<TLabel>("Label9");
    // Default target currency. It also decides which currency the page "Währungen" shows first.
    TComboBox& StandardZielwaehrungComboBox = GroupBox9.Add<TComboBox>("StandardZielwaehrungComboBox");
    // Holds the three custom currency rows. Leaving the group closes gaps between the rows and
    // renews the controls that depend on them.
    TGroupBox& GroupBox17 = AllgemeinTabSheet.Add<TGroupBox>("GroupBox17");
    TLabel& Label22 = GroupBox17.Add<TLabel>("Label22");
    TLabel& Label23 = GroupBox17.Add<TLabel>("Label23");
    TLabel& Label24 = GroupBox17.Add<TLabel>("Label24");
    TLabel& Label3 = GroupBox17.Add<TLabel>("Label3");
    // The symbol defines the currency: while it is empty, the row's boxes on the calculator and
    // search pages are disabled and cleared.
    TEdit& Cus1ISOSymbolEdit = GroupBox17.Add<TEdit>("Cus1ISOSymbolEdit");
    // Kept in the record as text. A typed comma or point becomes the system's decimal separator.
    TEdit& Cus1KursEdit = GroupBox17.Add<TEdit>("Cus1KursEdit");
    TEdit& Cus1NameEdit = GroupBox17.Add<TEdit>("Cus1NameEdit");
    TLabel& Label6 = GroupBox17.Add<TLabel>("Label6");
    TEdit& Cus2ISOSymbolEdit = GroupBox17.Add<TEdit>("Cus2ISOSymbolEdit");
    TEdit& Cus2KursEdit = GroupBox17.Add<TEdit>("Cus2KursEdit");
    TEdit& CUS2NameEdit = GroupBox17.Add<TEdit>("CUS2NameEdit");
    TLabel& Label21 = GroupBox17.Add<TLabel>("Label21");
    TEdit& Cus3ISOSymbolEdit = GroupBox17.Add<TEdit>("Cus3ISOSymbolEdit");
    TEdit& Cus3KursEdit = GroupBox17.Add<TEdit>("Cus3KursEdit");
    TEdit& CUS3NameEdit = GroupBox17.Add<TEdit>("CUS3NameEdit");
    TGroupBox& GroupBox2 = AllgemeinTabSheet.Add<TGroupBox>("GroupBox2");
    TRadioButton& ersetzenRadioButton = GroupBox2.Add<TRadioButton>("ersetzenRadioButton");
    TRadioButton& hinzufuegenRadioButton = GroupBox2.Add<TRadioButton>("hinzufuegenRadioButton");
    // The options of "add instead of replace"; its children are enabled together while
    // hinzufuegenRadioButton is marked.
    TPanel& hinzufuegenPanel = GroupBox2.Add<TPanel>("hinzufuegenPanel");
    TCheckBox& altesSymbolEinfuegenCheckBox = hinzufuegenPanel.Add<TCheckBox>("altesSymbolEinfuegenCheckBox");
    TRadioButton& AltInKlammernRadioButton = hinzufuegenPanel.Add<TRadioButton>("AltInKlammernRadioButton");
    // Marked when OutputNewAmountInBrackets is true; its partner stands for false.
    TRadioButton& NeuInKlammernRadioButton = hinzufuegenPanel.Add<TRadioButton>("NeuInKlammernRadioButton");
    TCheckBox& stattKlammernCheckBox = hinzufuegenPanel.Add<TCheckBox>("stattKlammernCheckBox");
    TEdit& KlammerAufEdit = hinzufuegenPanel.Add<TEdit>("KlammerAufEdit");
    TEdit& KlammerZuEdit = hinzufuegenPanel.Add<TEdit>("KlammerZuEdit");

    // Page "Währungen"
    TComboBox& ZielWaehrungWahlComboBox = OutputTabSheet.Add<TComboBox>("ZielWaehrungWahlComboBox");
    TLabel& EuroLabel = OutputTabSheet.Add<TLabel>("EuroLabel");
    TEdit& KursEdit = OutputTabSheet.Add<TEdit>("KursEdit");
    TLabel& NWELabel1 = OutputTabSheet.Add<TLabel>("NWELabel1");
    TGroupBox& GroupBox12 = OutputTabSheet.Add<TGroupBox>("GroupBox12");
    TEdit& AusgabeNachkommastellenEdit = GroupBox12.Add<TEdit>("AusgabeNachkommastellenEdit");
    TUpDown& AusgabeNachkommastellenUpDown = GroupBox12.Add<TUpDown>("AusgabeNachkommastellenUpDown");
    TLabel& Label8 = GroupBox12.Add<TLabel>("Label8");
    TLabel& DezimalsymbolLabel = GroupBox12.Add<TLabel>("DezimalsymbolLabel");
    TEdit& AusgabeDezimalSymbolEdit = GroupBox12.Add<TEdit>("AusgabeDezimalSymbolEdit");
    TCheckBox& AusgabeTausenderSymbolCheckBox = GroupBox12.Add<TCheckBox>("AusgabeTausenderSymbolCheckBox");
    TEdit& AusgabeTausenderSymbolEdit = GroupBox12.Add<TEdit>("AusgabeTausenderSymbolEdit");
    TLabel& Label1 = GroupBox12.Add<TLabel>("Label1");
    TRadioButton& AusgabeMinusVorherRadioButton = GroupBox12.Add<TRadioButton>("AusgabeMinusVorherRadioButton");
    TRadioButton& AusgabeMinusNachherRadioButton = GroupBox12.Add<TRadioButton>("AusgabeMinusNachherRadioButton");
    TGroupBox& GroupBox8 = OutputTabSheet.Add<TGroupBox>("GroupBox8");
    TRadioButton& kaufmaennischButton = GroupBox8.Add<TRadioButton>("kaufmaennischButton");
    TRadioButton& aufrundenButton = GroupBox8.Add<TRadioButton>("aufrundenButton");
    TRadioButton& abrundenButton = GroupBox8.Add<TRadioButton>("abrundenButton");
    TButton& Button2 = GroupBox8.Add<TButton>("Button2");
    TGroupBox& GroupBox13 = OutputTabSheet.Add<TGroupBox>("GroupBox13");
    TLabel& Label20 = GroupBox13.Add<TLabel>("Label20");
    TRadioButton& kleinsteMuenzeRadioButton = GroupBox13.Add<TRadioButton>("kleinsteMuenzeRadioButton");
    TEdit& KleinsteMuenzeEdit = GroupBox13.Add<TEdit>("KleinsteMuenzeEdit");
    TLabel& NWELabel2 = GroupBox13.Add<TLabel>("NWELabel2");
    TRadioButton& kleinsteUeberweisungRadioButton = GroupBox13.Add<TRadioButton>("kleinsteUeberweisungRadioButton");
    TEdit& KleinsteUeberweisungEdit = GroupBox13.Add<TEdit>("KleinsteUeberweisungEdit");
    TLabel& NWELabel3 = GroupBox13.Add<TLabel>("NWELabel3");
    TRadioButton& VielfacheRundenRadioButton = GroupBox13.Add<TRadioButton>("VielfacheRundenRadioButton");
    // Shares the decimal key filter of the rate edits, although it belongs to another page.
    TEdit& VielfachesRundenEdit = GroupBox13.Add<TEdit>("VielfachesRundenEdit");
    TRadioButton& signifikanteStellenRundenRadioButton =
        GroupBox13.Add<TRadioButton>("signifikanteStellenRundenRadioButton");
    TLabel& Label16 = GroupBox13.Add<TLabel>("Label16");
    TEdit& signifikanteStellenRundenEdit = GroupBox13.Add<TEdit>("signifikanteStellenRundenEdit");
    TUpDown& signifikanteStellenRundenUpDown = GroupBox13.Add<TUpDown>("signifikanteStellenRundenUpDown");
    TGroupBox& GroupBox3 = OutputTabSheet.Add<TGroupBox>("GroupBox3");
    TCheckBox& AusgabeWaehrungssymbolCheckBox = GroupBox3.Add<TCheckBox>("AusgabeWaehrungssymbolCheckBox");
    TEdit& ZielWaehrungszeichenEdit = GroupBox3.Add<TEdit>("ZielWaehrungszeichenEdit");
    TPanel& WaherungssymbolPanel = GroupBox3.Add<TPanel>("WaherungssymbolPanel");
    TRadioButton& SymbolNachherRadioButton = WaherungssymbolPanel.Add<TRadioButton>("SymbolNachherRadioButton");
    TRadioButton& SymbolVorherRadioButton = WaherungssymbolPanel.Add<TRadioButton>("SymbolVorherRadioButton");
    TCheckBox& AusgabeLeerzeichenCheckBox = WaherungssymbolPanel.Add<TCheckBox>("AusgabeLeerzeichenCheckBox");

    // Page "Währungsrechner": a flag and a box per currency, ids 0..13 (no flag for 11..13).
    TGroupBox& GroupBox10 = WaehrungsrechnerTabSheet.Add<TGroupBox>("GroupBox10");
    // Null where a currency has no flag, so test an element before using it.
    std::array<TImage*, currency::Count> DisplayFlagImage{};
    // Indexed by currency id. BindControls dereferences all elements, so the page has to be built
    // completely before that.
    std::array<TCheckBox*, currency::Count> DisplayCheckBox{};  // "EURDisplayCheckBox" ...
    TGroupBox& GroupBox11 = WaehrungsrechnerTabSheet.Add<TGroupBox>("GroupBox11");
    // One of this box and the next two stays ticked: when the user clears the last of them,
    // ColumnRule ticks another.
    TCheckBox& WrgCheckBox = GroupBox11.Add<TCheckBox>("WrgCheckBox");
    TCheckBox& FlaggeCheckBox = GroupBox11.Add<TCheckBox>("FlaggeCheckBox");
    TCheckBox& NameCheckBox = GroupBox11.Add<TCheckBox>("NameCheckBox");
    // Independent of the three boxes above; ticking it does not replace one of them.
    TCheckBox& KursCheckBox = GroupBox11.Add<TCheckBox>("KursCheckBox");
    TGroupBox& GroupBox14 = WaehrungsrechnerTabSheet.Add<TGroupBox>("GroupBox14");
    // The digit of each of these four buttons is the CalculatorPrecision it stands for. A stored
    // value outside 0..3 marks none, and applying then saves 3.
    TRadioButton& RechnerAnzeigeRadioButton0 = GroupBox14.Add<TRadioButton>("RechnerAnzeigeRadioButton0");
    TRadioButton& RechnerAnzeigeRadioButton1 = GroupBox14.Add<TRadioButton>("RechnerAnzeigeRadioButton1");
    TRadioButton& RechnerAnzeigeRadioButton2 = GroupBox14.Add<TRadioButton>("RechnerAnzeigeRadioButton2");
    TRadioButton& RechnerAnzeigeRadioButton3 = GroupBox14.Add<TRadioButton>("RechnerAnzeigeRadioButton3");
    TGroupBox& GroupBox16 = WaehrungsrechnerTabSheet.Add<TGroupBox>("GroupBox16");
    // Enables RechnerHotKey. Clearing it leaves the stored key combination untouched, so ticking
    // it again brings the same one back.
    TCheckBox& RechnerHotkeyCheckBox = GroupBox16.Add<TCheckBox>("RechnerHotkeyCheckBox");
    THotKey& RechnerHotKey = GroupBox16.Add<THotKey>("RechnerHotKey");
    TCheckBox& tastenweiseCheckBox = GroupBox16.Add<TCheckBox>("tastenweiseCheckBox");

    // Page "Suchen: Symbole": one row per currency id 0..13.
    TGroupBox& GroupBox5 = WaehrungenTabSheet.Add<TGroupBox>("GroupBox5");
    std::array<TImage*, currency::Count> AcceptFlagImage{};
    std::array<TCheckBox*, currency::Count> AcceptCheckBox{};  // "EURCheckBox" ...
    // Shows the symbol list of its currency. These edits are not bound to the record:
    // ShowSymbolLists and EditSymbolList fill them, and the button beside each opens the editor.
    std::array<TEdit*, currency::Count> SymbolEdit{};          // "EURSymbolEdit" ...
    // Button number id calls EditSymbolList with the same id.
    std::array<TButton*, currency::Count> KontextButton{};     // "EURKontextButton" ...

    // Page "Suchen: Zahlen"
    TGroupBox& ZahlenformatGroupBox = InputTabSheet.Add<TGroupBox>("ZahlenformatGroupBox");
    TLabel& Label12 = ZahlenformatGroupBox.Add<TLabel>("Label12");
    // Saving may normalise this text, so the field is shown again afterwards.
    TEdit& DezimalSymbolEdit = ZahlenformatGroupBox.Add<TEdit>("DezimalSymbolEdit");
    TLabel& Label11 = ZahlenformatGroupBox.Add<TLabel>("Label11");
    TEdit& TausenderSymbolEdit = ZahlenformatGroupBox.Add<TEdit>("TausenderSymbolEdit");
    TLabel& Label4 = ZahlenformatGroupBox.Add<TLabel>("Label4");
    // This button and the next two share two flags in the record; the last one means that neither
    // is set.
    TRadioButton& TausenderImmerRadioButton = ZahlenformatGroupBox.Add<TRadioButton>("TausenderImmerRadioButton");
    TRadioButton& TausenderManchmalRadioButton = ZahlenformatGroupBox.Add<TRadioButton>("TausenderManchmalRadioButton");
    TRadioButton& TausenderNieRadioButton = ZahlenformatGroupBox.Add<TRadioButton>("TausenderNieRadioButton");
    TCheckBox& negativeZahlenCheckBox = ZahlenformatGroupBox.Add<TCheckBox>("negativeZahlenCheckBox");
    TCheckBox& NullVorKommaCheckBox = ZahlenformatGroupBox.Add<TCheckBox>("NullVorKommaCheckBox");
    TGroupBox& GroupBox1 = InputTabSheet.Add<TGroupBox>("GroupBox1");
    TCheckBox& StandardWaehrungCheckBox = GroupBox1.Add<TCheckBox>("StandardWaehrungCheckBox");
    // Its children are enabled together with StandardWaehrungCheckBox; the decimals field also
    // needs giltNurFuerCheckBox.
    TPanel& NurZahlOptionsPanel = GroupBox1.Add<TPanel>("NurZahlOptionsPanel");
    TCheckBox& giltNurFuerCheckBox = NurZahlOptionsPanel.Add<TCheckBox>("giltNurFuerCheckBox");
    TLabel& NachkommastellenLabel = NurZahlOptionsPanel.Add<TLabel>("NachkommastellenLabel");
    // Typing here writes the number into the record if it can be parsed; otherwise the last valid
    // number stays.
    TEdit& EingabeNachkommastellenEdit = NurZahlOptionsPanel.Add<TEdit>("EingabeNachkommastellenEdit");
    // The way in for the stored number: the binding sets this position and not the edit's text.
    TUpDown& EingabeNachkommastellenUpDown = NurZahlOptionsPanel.Add<TUpDown>("EingabeNachkommastellenUpDown");
    TCheckBox& NonCurrencySymbolCheckBox = NurZahlOptionsPanel.Add<TCheckBox>("NonCurrencySymbolCheckBox");
    // Shows the list of units, which Button1 opens for editing. Like the SymbolEdit array it is
    // filled by the program and has no binding.
    TMemo& NonCurrencySymbolMemo = NurZahlOptionsPanel.Add<TMemo>("NonCurrencySymbolMemo");
    TButton& Button1 = NurZahlOptionsPanel.Add<TButton>("Button1");
    TCheckBox& anhaltenCheckBox = NurZahlOptionsPanel.Add<TCheckBox>("anhaltenCheckBox");

    // Page "Anwendungen"
    TGroupBox& GroupBox4 = TabSheet3.Add<TGroupBox>("GroupBox4");
    TCheckBox& WordAenderungBestaetigenCheckBox = GroupBox4.Add<TCheckBox>("WordAenderungBestaetigenCheckBox");
    TCheckBox& WordBetragImRechnerCheckBox = GroupBox4.Add<TCheckBox>("WordBetragImRechnerCheckBox");
    TCheckBox& HervorhebenCheckBox = GroupBox4.Add<TCheckBox>("HervorhebenCheckBox");
    TPanel& VorlaeufigeAenderungenPanel = GroupBox4.Add<TPanel>("VorlaeufigeAenderungenPanel");
    // A radio button despite its name, as are the next two: one style at a time, or none marked if
    // the record has none set.
    TRadioButton& fettCheckBox = VorlaeufigeAenderungenPanel.Add<TRadioButton>("fettCheckBox");
    TRadioButton& kursivCheckBox = VorlaeufigeAenderungenPanel.Add<TRadioButton>("kursivCheckBox");
    TRadioButton& unterstrichenCheckBox = VorlaeufigeAenderungenPanel.Add<TRadioButton>("unterstrichenCheckBox");
    TCheckBox& FarblichCheckBox = VorlaeufigeAenderungenPanel.Add<TCheckBox>("FarblichCheckBox");
    // The position in the list is what the record stores as the colour.
    TComboBox& FarbenComboBox = VorlaeufigeAenderungenPanel.Add<TComboBox>("FarbenComboBox");
    TCheckBox& alteSchreibungCheckBox = VorlaeufigeAenderungenPanel.Add<TCheckBox>("alteSchreibungCheckBox");
    TCheckBox& zeilenMarkierenCheckBox = VorlaeufigeAenderungenPanel.Add<TCheckBox>("zeilenMarkierenCheckBox");
    TGroupBox& GroupBox15 = TabSheet3.Add<TGroupBox>("GroupBox15");
    TLabel& Label26 = GroupBox15.Add<TLabel>("Label26");
    TLabel& Label13 = GroupBox15.Add<TLabel>("Label13");
    // This list and the two below get the same four entries from Prepare, and the entry's position
    // is the stored precision.
    TComboBox& ExcelKonstanteZellenComboBox = GroupBox15.Add<TComboBox>("ExcelKonstanteZellenComboBox");
    TLabel& Label14 = GroupBox15.Add<TLabel>("Label14");
    TComboBox& ExcelFormelkonstantenCombobox = GroupBox15.Add<TComboBox>("ExcelFormelkonstantenCombobox");
    TLabel& Label15 = GroupBox15.Add<TLabel>("Label15");
    TComboBox& ExcelErgebnisseCombobox = GroupBox15.Add<TComboBox>("ExcelErgebnisseCombobox");
    TCheckBox& ExcelSymbolCheckBox = GroupBox15.Add<TCheckBox>("ExcelSymbolCheckBox");

    // Page "Zwischenablage"
    TGroupBox& GroupBox6 = TabSheet2.Add<TGroupBox>("GroupBox6");
    // Switches the conditions in BedingungGroupBox. The actions in autoSucheGroupBox stay
    // available as long as this box or ClipboardHotkeyCheckBox is ticked.
    TCheckBox& autoSucheCheckBox = GroupBox6.Add<TCheckBox>("autoSucheCheckBox");
    TLabel& autoSucheLabel = GroupBox6.Add<TLabel>("autoSucheLabel");
    TGroupBox& BedingungGroupBox = GroupBox6.Add<TGroupBox>("BedingungGroupBox");
    TRadioButton& ClipboardAlsGanzesRadioButton = BedingungGroupBox.Add<TRadioButton>("ClipboardAlsGanzesRadioButton");
    // Clicking this label marks ClipboardAlsGanzesRadioButton; Label7 does the same for the other
    // choice.
    TLabel& Label2 = BedingungGroupBox.Add<TLabel>("Label2");
    TRadioButton& ClipboardEnthaeltRadioButton = BedingungGroupBox.Add<TRadioButton>("ClipboardEnthaeltRadioButton");
    TLabel& Label7 = BedingungGroupBox.Add<TLabel>("Label7");
    TCheckBox& ClipboardHotkeyCheckBox = GroupBox6.Add<TCheckBox>("ClipboardHotkeyCheckBox");
    THotKey& ClipboardHotKey = GroupBox6.Add<THotKey>("ClipboardHotKey");
    TGroupBox& autoSucheGroupBox = GroupBox6.Add<TGroupBox>("autoSucheGroupBox");
    TCheckBox& ClipboardBetragImRechnerCheckbox = autoSucheGroupBox.Add<TCheckBox>("ClipboardBetragImRechnerCheckbox");
    // The confirmation box below depends on this one: it is enabled only while this box is both
    // enabled and ticked.
    TCheckBox& ClipboardUmrechnenCheckBox = autoSucheGroupBox.Add<TCheckBox>("ClipboardUmrechnenCheckBox");
    TLabel& BetragErsetzenLabel = autoSucheGroupBox.Add<TLabel>("BetragErsetzenLabel");
    TCheckBox& ClipboardAenderungBestaetigenCheckBox =
        autoSucheGroupBox.Add<TCheckBox>("ClipboardAenderungBestaetigenCheckBox");

    // Page "Profile"
    TGroupBox& ProfileGroupBox = WordTabSheet.Add<TGroupBox>("ProfileGroupBox");
    TLabel& AktivesProfilLabel = ProfileGroupBox.Add<TLabel>("AktivesProfilLabel");
    // Shows the name of the active profile, which need not be the highlighted one.
    TLabel& StandardProfilNameLabel = ProfileGroupBox.Add<TLabel>("StandardProfilNameLabel");
    // The dialog's own list of profile names. ActiveProfileIndex counts its entries, so after
    // inserting or deleting one the active index has to be determined again.
    TListBox& profileListBox = ProfileGroupBox.Add<TListBox>("profileListBox");
    TButton& ProfilSpeichernButton = ProfileGroupBox.Add<TButton>("ProfilSpeichernButton");
    TButton& ProfilAktivierenButton = ProfileGroupBox.Add<TButton>("ProfilAktivierenButton");
    TButton& ProfilLoeschenButton = ProfileGroupBox.Add<TButton>("ProfilLoeschenButton");

    // Below the pages
    TButton& OkButton = Add<TButton>("OkButton");
    // Leaves without saving; see AbbrechenClick for the order this needs.
    TButton& AbbrechenButton = Add<TButton>("AbbrechenButton");
    TButton& UebernehmenButton = Add<TButton>("UebernehmenButton");
    TButton& HilfeButton = Add<TButton>("HilfeButton");

private:
    // A control's link to its field: `show` puts the field's value into the control.
    using Binding = std::function<void()>;

    // Runs first in the constructor, before the configuration exists, so neither it nor the page
    // builders may read the record.
    void BuildControls();
    void BuildAllgemeinPage();
    void BuildOutputPage();
    void BuildRechnerPage();
    void BuildSymbolePage();
    void BuildZahlenPage();
    void BuildAnwendungenPage();
    void BuildZwischenablagePage();
    void BuildProfilePage();
    void BuildButtons();
    // Sets the handlers and fills bindings_. It is meant to run once: a second run would add each
    // binding again.
    void BindControls();
    // The part for the page "Währungen", called by BindControls.
    void BindOutputPage();
    // Puts the start-up results into the controls, picks the first currency of the output page and
    // ends with a full refresh.
    void Prepare(const TStartUpProfiles& profiles);
    // Brings back into view the two input fields that saving may have changed.
    void ShowNormalisedInputs();

    // Binding helpers: the control writes its field on every change unless the program
    // is filling it; `rule` runs on every change.
    void BindCheck(TCheckBox& box, std::function<bool&(TSettings&)> field, std::function<void()> rule = {});
    // `value` returns the index of the button to mark, or a number outside the list for none.
    // `choose` receives the index of the button clicked.
    void BindChoice(std::vector<TRadioButton*> choices, std::function<int()> value, std::function<void(int)> choose,
                    std::function<void()> rule = {});
    // Takes the common base of the edit controls, so it is not limited to TEdit.
    void BindText(TCustomEdit& edit, std::function<std::string&(TSettings&)> field);
    // The first parameter is the control, the second the function that finds its field in the
    // record.
    void BindHotKey(THotKey& field, std::function<std::uint16_t&(TSettings&)> value);
    // For lists whose selected position is the stored number.
    void BindIndex(TListControl& list, std::function<std::int32_t&(TSettings&)> field);

    // Enabling and coupling rules.
    void ApplyEnablingRules();
    void StandardWaehrungRule();
    void ErsetzenRule();
    void HervorhebenRule();
    // Sets the state of two groups and then runs ClipboardUmrechnenRule, which corrects one box in
    // the second of them.
    void AutoSucheRule();
    void ClipboardUmrechnenRule();
    // Also called by StandardWaehrungRule, because enabling the panel would otherwise enable the
    // decimals field with it.
    void GiltNurFuerRule();
    void RechnerHotkeyRule();
    void ClipboardHotkeyRule();
    // Couples the boxes of the calculator columns. It does nothing during filling, so a stored
    // record without such a column is displayed as it is.
    void ColumnRule(TCheckBox& clicked);
    void WaehrungssymbolRule();
    void PrecisionRule();
    void TausenderRule();

    // The custom-currency dependent boxes, buttons, captions and currency lists.
    void RenewCustomCurrencies();
    // Fills the three currency lists again and, outside filling, takes a changed selection over
    // into the record.
    void RebuildCurrencyLists();
    void ShowSymbolLists();
    // Sets only the texts that differ, since writing into a field would move its caret.
    void ShowCustomCurrencyEdits();

    // Shared by OK and Übernehmen. True means the settings are in effect, even when writing them
    // failed and a message said so.
    bool Apply();
    void ReadBackUnmarkedChoices();
    void Gesetzlich();
    void ShowRoundingStrategy();
    void ShowHelpTopic(int topic);
    // Keeps the index and the configuration's active name in step; -1 clears the name. It neither
    // loads nor saves anything.
    void SetActiveProfile(int index);
    // Returns the identifier of the button pressed, to be compared with IdYes and the like.
    int ShowBox(std::string_view text, std::string_view caption, unsigned flags);

    // While one exists, the program fills controls: bindings do not write the record
    // and rules meant for the user's own edits stay quiet.
    class Filling {
    public:
        // Counts instead of setting a flag, because these objects nest: RefreshFromSettings raises
        // the counter to 1, ShowSymbolLists inside it to 2 and back to 1, and the refresh is still
        // protected.
        explicit Filling(TEinstellungen2Form& form) : form_(form) { ++form_.filling_; }
        // Runs on each way out of the block, early returns and exceptions included, so the counter
        // cannot stay raised.
        ~Filling() { --form_.filling_; }
        // A copy would lower the counter a second time for a single increase.
        Filling(const Filling&) = delete;
        Filling& operator=(const Filling&) = delete;

    private:
        TEinstellungen2Form& form_;
    };
    int filling_ = 0;
    // Asked by the handlers before they write the record.
    bool Filling_() const { return filling_ > 0; }

    // This reference and the next two belong to the caller, who has to keep the objects alive
    // longer than the form.
    TTransferIniFile& store_;
    Platform& platform_;
    TStringInputForm& input_;
    // Empty while the controls are being built, set in the constructor before BindControls. The
    // form owns it, so the record ends with the dialog.
    std::unique_ptr<TConfiguration> configuration_;
    // Not owned; null means that the buttons for the symbol lists do nothing.
    TSymbolListForm* symbol_list_form_ = nullptr;
    // One entry per bound control or group of choices. A refresh runs them in the order in which
    // they were added.
    std::vector<Binding> bindings_;
    // The currency whose format the output page is showing. A refresh puts it back to the euro
    // when the selection list no longer contains it.
    TCurrencyId page_currency_ = currency::EUR;
};

}  // namespace tarvolino
