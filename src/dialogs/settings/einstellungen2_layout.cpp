// The designed look of the settings dialog: positions (at 120 pixels per inch), German
// captions and translation keys of every control, page by page.
#include "dialogs/settings/einstellungen2_form.h"

#include "dialogs/settings/colour_list.h"
#include "dialogs/currency_list.h"
#include "ui/design.h"

#include <string>

namespace tarvolino {

namespace {

// Builds the settings dialog in fixed steps: BuildControls sets the frame and the tabs, runs one
// builder per page, places the bottom buttons and finally applies one font to the whole tree. The
// builders hand Design a control with left, top, width and height, then where given a caption and
// a translation key. Coordinates start again inside each group box or panel, so a control is
// placed relative to the box around it. Most controls are members of the form, while those
// repeated per currency are created in loops and their addresses stored in arrays indexed by
// currency id. The loops on both currency pages take captions from this table, so its order has to
// follow TCurrencyId from 0 to PTE.
constexpr const char* kCalculatorCaptions[] = {"&EUR", "&ATS", "&BEF", "&DEM", "E&SP", "FI&M",
                                               "&FRF", "IE&P", "&ITL", "&NLG", "P&TE"};

// One row of the tab table in BuildControls. The sheet pointer refers to a member of the form and
// owns nothing; the rows live only while BuildControls runs.
struct PageDesign {
    TTabSheet* sheet;
    const char* caption;
    // Ends up in the sheet's hint, so the hint of a tab carries its translation key and not a text
    // meant for the user.
    const char* key;
    int help_context;
};

// Makes a field display-only and gives it the button-face colour, so that it doesn't look like one
// the user can type in. It takes a TEdit, which is why the memo on the number search page repeats
// both steps by itself.
void ReadOnlyField(TEdit& edit)
{
    edit.SetReadOnly(true);
    edit.SetColor(clBtnFace);
}

// A flag beside a currency: the visible band of the icon, scaled to the control.
TImage& FlagImage(TControl& parent, TCurrencyId id, const std::string& name)
{
    // Callers store the address of this control in the form's arrays, which relies on the parent
    // keeping the control for as long as the form uses it.
    TImage& image = parent.Add<TImage>(name);
    image.SetPicture(CurrencyFlagBand(id));
    // The same band is shown at two sizes, 32 x 22 on the calculator page and 26 x 18 on the
    // symbol page. Without stretching, the picture would not follow the size given by Design.
    image.SetStretch(true);
    return image;
}

}  // namespace

// Runs the page builders between the tab setup and the font pass. The font pass has to stay last:
// it walks the controls that exist at that moment, and the calculator and symbol pages add flags,
// check boxes, edits and buttons while they are being built.
void TEinstellungen2Form::BuildControls()
{
    SetCaption("Tarvolino Einstellungen");
    SetHint("SettingsForm");
    SetBorderStyle(TBorderStyle::Dialog);
    // The bounds below are larger by 6 in width and 26 in height, which leaves room for the
    // dialog's border and title bar. Change both sizes together.
    SetClientSize(491, 468);
    SetBounds(0, 0, 497, 494);
    SetHelpContext(4000);

    // Leaves a margin of 4 at the left, top and right (4 + 483 = 487 of 491). The lower edge is at
    // 428, so the buttons at 436 stay clear of it.
    Design(PageControl1, 4, 4, 483, 424);
    // Lets the eight tabs wrap onto a further row when their captions don't fit side by side;
    // otherwise some would have to be scrolled into view.
    PageControl1.SetMultiLine(true);
    // Member names are a poor guide to the pages: WaehrungenTabSheet shows the symbol search,
    // OutputTabSheet the currencies and InputTabSheet the number search. Go by the caption in the
    // row.
    const PageDesign pages[] = {
        {&AllgemeinTabSheet, "Allgemein", "AllgemeinTabSheet", 1010},
        {&OutputTabSheet, "Währungen", "WährungenTabSheet", 1040},
        {&WaehrungsrechnerTabSheet, "Währungsrechner", "WährungsrechnerTabSheet", 1160},
        {&WaehrungenTabSheet, "Suchen: Symbole", "SuchenSymboleTabSheet", 1150},
        {&InputTabSheet, "Suchen: Zahlen", "SuchenZahlenTabSheet", 1030},
        {&TabSheet3, "Anwendungen", "AnwendungenTabSheet", 1060},
        {&TabSheet2, "Zwischenablage", "ZwischenablageTabSheet", 1070},
        {&WordTabSheet, "Profile", "ProfileTabSheet", 1080},
    };
    for (const PageDesign& page : pages) {
        page.sheet->SetCaption(page.caption);
        page.sheet->SetHint(page.key);
        page.sheet->SetHelpContext(page.help_context);
    }

    BuildAllgemeinPage();
    BuildOutputPage();
    BuildRechnerPage();
    BuildSymbolePage();
    BuildZahlenPage();
    BuildAnwendungenPage();
    BuildZwischenablagePage();
    BuildProfilePage();
    BuildButtons();
    SetFontOfTree(*this, TFont{"Arial", 14});
}

void TEinstellungen2Form::BuildAllgemeinPage()
{
    // Group boxes on this page are stacked by hand with gaps of 4: this one ends at 4 + 74 = 78
    // and the next starts at 82. Changing a height means moving the boxes below it as well.
    Design(GroupBox9, 8, 4, 459, 74, "Standard-Umrechnung", "StandardUmrechnungGroupbox");
    Design(Label5, 12, 18, 170, 16, "Standard-Quellwährung", "StandardQuellwährungLabel");
    Design(WaehrungComboBox, 12, 38, 150, 25);
    Design(Label10, 184, 43, 30, 16, "==>");
    Design(Label9, 236, 18, 170, 16, "Standard-Zielwährung", "StandardZielwährungLabel");
    Design(StandardZielwaehrungComboBox, 236, 38, 150, 25);

    Design(GroupBox17, 8, 82, 459, 114, "Nicht-Euro-Währungen", "NichtEuroWährungenGroupBox");
    Design(Label22, 36, 16, 64, 16, "Symbol", "SymbolCaption");
    Design(Label23, 104, 16, 104, 16, "Kurs/Euro", "KursJeEuroCaption");
    Design(Label24, 216, 16, 200, 16, "Bezeichnung", "BezeichnungCaption");
    // Four parallel arrays turn the separately named members into rows. The same index must mean
    // the same currency in each, or a rate would appear beside another currency's symbol.
    TLabel* heads[] = {&Label3, &Label6, &Label21};
    TEdit* symbols[] = {&Cus1ISOSymbolEdit, &Cus2ISOSymbolEdit, &Cus3ISOSymbolEdit};
    TEdit* rates[] = {&Cus1KursEdit, &Cus2KursEdit, &Cus3KursEdit};
    TEdit* names[] = {&Cus1NameEdit, &CUS2NameEdit, &CUS3NameEdit};
    for (int row = 0; row < 3; ++row) {
        // Rows start at 34, 60 and 86. The last one ends at 86 + 22 = 108, inside the group's
        // height of 114, so a fourth row would need a taller box.
        const int y = 34 + row * 26;
        // The offset of 3 centres a label of height 16 against edits of height 22.
        Design(*heads[row], 16, y + 3, 14, 16, std::to_string(row + 1));
        Design(*symbols[row], 36, y, 62, 22);
        Design(*rates[row], 104, y, 104, 22);
        Design(*names[row], 216, y, 233, 22);
    }

    Design(GroupBox2, 8, 200, 459, 162, "Konvertierung in Textdaten", "KonvertierungInTextdatenGroupBox");
    Design(ersetzenRadioButton, 12, 18, 320, 20, "alte Währungsangaben &ersetzen", "AlteAngabenErsetzenRadioButton");
    // Keys are spelled unevenly (RadioButton, Radiobutton, Checkbox, CheckBox), so copy an
    // existing key exactly instead of deriving it from the member name.
    Design(hinzufuegenRadioButton, 12, 40, 320, 20, "neue Währungsangaben h&inzufügen",
           "neueAngabenHinzufügenRadioButton");
    // Holds the choices that refine "hinzufügen", indented beneath it. Positions restart at 0, 0
    // in the panel: the radio button at 0, 24 appears at 28, 86 within the group box. Moving the
    // panel moves its contents along.
    Design(hinzufuegenPanel, 28, 62, 425, 94);
    Design(altesSymbolEinfuegenCheckBox, 0, 0, 420, 20, "altes &Währungszeichen einfügen falls nicht vorhanden",
           "AltesSymbolEinfügenCheckbox");
    Design(AltInKlammernRadioButton, 0, 24, 420, 20, "&alter Betrag in Klammern: NEU (ALT)",
           "AltInKlammernRadiobutton");
    Design(NeuInKlammernRadioButton, 0, 46, 420, 20, "&neuer Betrag in Klammern: ALT (NEU)",
           "NeuInKlammernRadioButton");
    Design(stattKlammernCheckBox, 0, 70, 286, 20, "&statt '(' und ')' folgende Strings verwenden",
           "AlternativeKlammernCheckbox");
    Design(KlammerAufEdit, 292, 69, 40, 22);
    Design(KlammerZuEdit, 340, 69, 40, 22);
}

void TEinstellungen2Form::BuildOutputPage()
{
    Design(ZielWaehrungWahlComboBox, 8, 6, 104, 25);
    Design(EuroLabel, 124, 11, 64, 16, "1 EURO =");
    Design(KursEdit, 190, 8, 130, 22);
    // The rate is only displayed on this page; the editable rates are those of the three rows on
    // the general page.
    ReadOnlyField(KursEdit);
    // Shares the key NWELabel with NWELabel2 and NWELabel3 further down, so a translation stored
    // under that key applies to all three places.
    Design(NWELabel1, 326, 11, 60, 16, "", "NWELabel");

    Design(GroupBox12, 8, 36, 246, 120, "Zahlenformat (Ausgabe)", "AusgabeZahlenformatGroupbox");
    Design(AusgabeNachkommastellenEdit, 10, 18, 36, 22);
    // Starts at 10 + 36 = 46, exactly where the edit ends, so the two look like one control. The
    // other edit and spin pairs are joined the same way; a new edit width means a new left
    // position here.
    Design(AusgabeNachkommastellenUpDown, 46, 18, 16, 22);
    Design(Label8, 68, 21, 150, 16, "Nachkommastellen", "AusgabeNachkommastellenLabel");
    Design(DezimalsymbolLabel, 10, 47, 150, 16, "Dezimaltrennsymbol", "AusgabeDezimaltrennsymbolLabel");
    Design(AusgabeDezimalSymbolEdit, 168, 44, 30, 22);
    Design(AusgabeTausenderSymbolCheckBox, 10, 70, 154, 20, "1000er-Trennsymbol", "Ausgabe1000erTrennsymbolLabel");
    Design(AusgabeTausenderSymbolEdit, 168, 69, 30, 22);
    Design(Label1, 10, 96, 46, 16, "Minus", "AusgabeMinusLabel");
    Design(AusgabeMinusVorherRadioButton, 60, 94, 84, 20, "führend", "AusgabeMinusführendRadiobutton");
    Design(AusgabeMinusNachherRadioButton, 148, 94, 84, 20, "folgend", "AusgabeMinusfolgendRadiobutton");

    Design(GroupBox8, 260, 36, 207, 120, "Rundung", "RundungGroupBox");
    Design(kaufmaennischButton, 10, 18, 180, 20, "kaufmännisch", "RundungKaufmännischRadioButton");
    Design(aufrundenButton, 10, 40, 180, 20, "aufrunden", "AufrundenRadiobutton");
    Design(abrundenButton, 10, 62, 180, 20, "abrunden", "AbrundenRadiobutton");
    Design(Button2, 10, 88, 110, 25, "gesetzlich", "AusgabeGesetzlichButton");

    Design(GroupBox13, 8, 160, 459, 112, "Genauigkeit", "GenauigkeitGroupbox");
    Design(Label20, 262, 14, 80, 16, "1 NWE =");
    // These rows are 20 apart and the edits 20 high, against 22 elsewhere, so the fields touch
    // without overlapping. A taller edit would cover the row below.
    Design(kleinsteMuenzeRadioButton, 10, 30, 236, 20, "kleinste gebräuchliche Münze", "KleinsteMünzeRadioButton");
    Design(KleinsteMuenzeEdit, 262, 30, 104, 20);
    ReadOnlyField(KleinsteMuenzeEdit);
    Design(NWELabel2, 372, 32, 80, 16, "", "NWELabel");
    Design(kleinsteUeberweisungRadioButton, 10, 50, 236, 20, "kleinster Betrag bei Überweisungen",
           "KleinsteÜberweisungRadioButton");
    Design(KleinsteUeberweisungEdit, 262, 50, 104, 20);
    ReadOnlyField(KleinsteUeberweisungEdit);
    Design(NWELabel3, 372, 52, 80, 16, "", "NWELabel");
    Design(VielfacheRundenRadioButton, 10, 70, 236, 20, "ein ganzzahliges Vielfaches von",
           "GanzzahligesVielfachesRadiobutton");
    // Stays editable, unlike the two fields above it, because the user enters the multiple here.
    Design(VielfachesRundenEdit, 262, 70, 104, 20);
    Design(signifikanteStellenRundenRadioButton, 10, 90, 236, 20, "N sigifikante Stellen",
           "NSinifikanteStellenRadiobutton");
    Design(Label16, 262, 92, 24, 16, "N=");
    Design(signifikanteStellenRundenEdit, 288, 90, 36, 20);
    Design(signifikanteStellenRundenUpDown, 324, 90, 16, 20);

    Design(GroupBox3, 8, 276, 459, 88, "Währungssymbol (Ausgabe)", "AusgabeWährungssymbolGroupbox");
    Design(AusgabeWaehrungssymbolCheckBox, 10, 18, 210, 20,
           "Währungssymbol verwenden:", "AusgabeWährungssymbolVerwendenCheckbox");
    Design(ZielWaehrungszeichenEdit, 224, 17, 60, 22);
    // Sits beneath the check box that turns the symbol on and groups the options for its position
    // and spacing. Its children count from 0, 0 of the panel.
    Design(WaherungssymbolPanel, 10, 40, 440, 44);
    Design(SymbolNachherRadioButton, 0, 0, 196, 20, "Symbol nach dem Betrag", "AusgabeSymbolNachDemBetragRadioButton");
    Design(SymbolVorherRadioButton, 214, 0, 196, 20, "Symbol vor dem Betrag", "AusgabeSymbolVorDemBetragRadioButton");
    Design(AusgabeLeerzeichenCheckBox, 0, 22, 300, 20, "Leerzeichen zwischen Betrag und Symbol",
           "AusgabeLeerzeichenCheckbox");

    // The lower limit is negative, so values from -6 to 15 can be set here, while the decimal
    // places on the number search page start at 0.
    AusgabeNachkommastellenUpDown.SetRange(-6, 15);
    // The link makes the arrows change the number in the edit; adjacent positions alone would not
    // connect the two controls.
    AusgabeNachkommastellenUpDown.SetAssociate(&AusgabeNachkommastellenEdit);
    // Starts at 1 because rounding to zero significant digits would leave no number.
    signifikanteStellenRundenUpDown.SetRange(1, 16);
    signifikanteStellenRundenUpDown.SetAssociate(&signifikanteStellenRundenEdit);
}

void TEinstellungen2Form::BuildRechnerPage()
{
    Design(GroupBox10, 8, 4, 459, 126, "im Währungsrechner anzeigen:", "WährungsrechnerWährungenGroupbox");
    // Fills a grid of five columns, row by row in id order. Id 7, for example, gives column 2 and
    // row 1, so x = 10 + 2 * 89 = 188 and y = 20 + 34 = 54. The box has height for three rows,
    // that is 15 currencies.
    for (int id = 0; id < currency::Count; ++id) {
        const auto i = static_cast<std::size_t>(id);
        const std::string code(CurrencyCode(static_cast<TCurrencyId>(id)));
        const int x = 10 + (id % 5) * 89, y = 20 + (id / 5) * 34;
        // Flags are made only for ids up to PTE. This loop leaves the later entries of
        // DisplayFlagImage unassigned, so code that reads the array has to allow for them.
        if (id <= currency::PTE) {
            DisplayFlagImage[i] = &FlagImage(GroupBox10, static_cast<TCurrencyId>(id), code + "DisplayImage");
            Design(*DisplayFlagImage[i], x, y + 4, 32, 22);
        }
        // The name is the currency code plus a suffix. The symbol page uses "CheckBox" and "Image"
        // instead, which keeps the names on the two pages apart.
        DisplayCheckBox[i] = &GroupBox10.Add<TCheckBox>(code + "DisplayCheckBox");
        // Beside a flag the box starts 36 further right and is 50 wide; without one it takes the
        // full 86. Both end at x + 86, just short of the next column at x + 89. The test also
        // guards the caption table, which has no entries beyond PTE.
        Design(*DisplayCheckBox[i], id <= currency::PTE ? x + 36 : x, y + 5, id <= currency::PTE ? 50 : 86, 20,
               id <= currency::PTE ? kCalculatorCaptions[id] : "");
    }

    Design(GroupBox11, 8, 134, 459, 62, "folgende Spalten anzeigen", "WährungsrechnerSpaltenGroupbox");
    Design(WrgCheckBox, 10, 16, 210, 20, "ISO-Währungs&code", "ISOWährungscodeCheckBox");
    Design(FlaggeCheckBox, 230, 16, 210, 20, "Fla&gge", "FlaggeCheckBox");
    Design(NameCheckBox, 10, 38, 210, 20, "&Währungsbezeichnung ", "WährungsbezeichnungCheckbox");
    Design(KursCheckBox, 230, 38, 210, 20, "&Umrechnungskurs", "UmrechnungskursCheckbox");

    Design(GroupBox14, 8, 200, 459, 100, "Anzeige", "WährungsrechnerAnzeigeGroupbox");
    // The digits 0 to 3 in the member names follow the order from top to bottom, so keep position
    // and digit in step when rearranging.
    Design(RechnerAnzeigeRadioButton0, 10, 16, 420, 20, "hoch&genau", "RechnerHochgenauAnzeigeRadioButton");
    Design(RechnerAnzeigeRadioButton1, 10, 36, 420, 20, "runden auf kleinste Einheit bei Überweisungen",
           "RechnerUeberweisungRundenRadioButton");
    Design(RechnerAnzeigeRadioButton2, 10, 56, 420, 20, "runden auf kleinste gebräuchliche Münze",
           "RechnerMünzeRundenRadioButton");
    Design(RechnerAnzeigeRadioButton3, 10, 76, 420, 20, "runden laut Einstellungen: Währungen",
           "RechnerRundenLautEinstellungenRadioButton");

    // Reaches down to 304 + 62 = 366, the lowest edge of any group box on the pages. It is the one
    // to check first when the page control is made smaller.
    Design(GroupBox16, 8, 304, 459, 62, "sonstige Optionen", "sonstigeOptionenGroupbox");
    Design(RechnerHotkeyCheckBox, 10, 16, 90, 20, "Hotke&y", "HotkeyCheckbox");
    Design(RechnerHotKey, 104, 15, 170, 22);
    Design(tastenweiseCheckBox, 10, 38, 400, 20, "Umrechnung nach jeder eingegebenen Ziffer ", "ZiffernweiseCheckbox");
}

void TEinstellungen2Form::BuildSymbolePage()
{
    Design(GroupBox5, 8, 4, 459, 360, "Währungssymbole (Eingabe)", "EingabeWährungssymboleGroupbox");
    for (int id = 0; id < currency::Count; ++id) {
        const auto i = static_cast<std::size_t>(id);
        const std::string code(CurrencyCode(static_cast<TCurrencyId>(id)));
        // One line per currency, 24 apart. Id 13 starts at 18 + 13 * 24 = 330 and ends at 352,
        // within the box height of 360; id 14 would end at 376 and be cut off.
        const int y = 18 + id * 24;
        if (id <= currency::PTE) {
            AcceptFlagImage[i] = &FlagImage(GroupBox5, static_cast<TCurrencyId>(id), code + "Image");
            Design(*AcceptFlagImage[i], 14, y + 2, 26, 18);
        }
        AcceptCheckBox[i] = &GroupBox5.Add<TCheckBox>(code + "CheckBox");
        // The captions mark eleven different letters as access keys, and none of them is the O, R
        // or H of the bottom buttons. Check for such clashes before changing a marked letter.
        Design(*AcceptCheckBox[i], 48, y + 1, 66, 20, id <= currency::PTE ? kCalculatorCaptions[id] : "");
        SymbolEdit[i] = &GroupBox5.Add<TEdit>(code + "SymbolEdit");
        Design(*SymbolEdit[i], 118, y, 302, 22);
        // The symbols can't be typed in here; the "..." button at the end of the same line stands
        // next to the list it belongs to.
        ReadOnlyField(*SymbolEdit[i]);
        KontextButton[i] = &GroupBox5.Add<TButton>(code + "KontextButton");
        Design(*KontextButton[i], 424, y, 26, 22, "...");
    }
}

void TEinstellungen2Form::BuildZahlenPage()
{
    Design(ZahlenformatGroupBox, 8, 4, 459, 144, "Zahlenformat beim Suchen (in Textumgebungen)",
           "EingabeZahlenformatGroupbox");
    Design(Label12, 10, 21, 160, 16, "Dezimaltrennsymbole", "EingabeDezimaltrennsymboleLabel");
    Design(DezimalSymbolEdit, 176, 18, 80, 22);
    Design(Label11, 10, 47, 160, 16, "1000er-Trennsymbole", "Eingabe1000ertrennsymboleLabel");
    Design(TausenderSymbolEdit, 176, 44, 80, 22);
    Design(Label4, 10, 72, 160, 16, "1000er-Trennung", "Eingabe1000erTrennungLabel");
    Design(TausenderImmerRadioButton, 176, 70, 80, 20, "immer", "EingabeTausendertrennungImmerRadiobutton");
    Design(TausenderManchmalRadioButton, 260, 70, 100, 20, "manchmal", "EingabeTausendertrennungManchmalRadiobutton");
    Design(TausenderNieRadioButton, 364, 70, 80, 20, "nie", "EingabeTausendertrennungNieRadiobutton");
    Design(negativeZahlenCheckBox, 10, 94, 440, 20, "&negative Zahlen akzeptieren (z.B. 3.00-, -2.30, ...)",
           "EingabeNegativezahlenCheckbox");
    Design(NullVorKommaCheckBox, 10, 116, 440, 20, "Null vor &Komma darf fehlen (z.B. '.50' statt '0.50')",
           "EingabeNullVorKommaOptionalCheckbox");

    Design(GroupBox1, 8, 152, 459, 210, "Zahlen ohne Währungssymbol (in Textumgebungen)",
           "ZahlenOhneWährungssymbolGroupbox");
    Design(StandardWaehrungCheckBox, 10, 18, 440, 20, "interpretieren als Standard-&Quellwährung",
           "AlsStandardQuellwährungCheckbox");
    // Groups the options that narrow the check box above it. The last child ends at 138 + 20 =
    // 158, inside the panel's 164, and the panel ends at 204 in a box of 210, so there is hardly
    // room for another line.
    Design(NurZahlOptionsPanel, 26, 40, 426, 164);
    Design(giltNurFuerCheckBox, 0, 0, 300, 20, "gilt nur für Zahlen mit &N Nachkommastellen",
           "FixeAnzahlNachkommastellenCheckbox");
    Design(NachkommastellenLabel, 308, 2, 24, 16, "N=");
    Design(EingabeNachkommastellenEdit, 334, 0, 36, 22);
    Design(EingabeNachkommastellenUpDown, 370, 0, 16, 22);
    Design(NonCurrencySymbolCheckBox, 0, 28, 420, 20, "gilt nicht für Zahlen mit folgenden S&ymbolen",
           "NichtwährungssymboleCheckbox");
    Design(NonCurrencySymbolMemo, 18, 52, 368, 76);
    NonCurrencySymbolMemo.SetReadOnly(true);
    NonCurrencySymbolMemo.SetColor(clBtnFace);
    Design(Button1, 392, 52, 26, 22, "...");
    Design(anhaltenCheckBox, 0, 138, 420, 20, "s&olche Änderungen immer bestätigen ",
           "BestätigenWennKeinSymbolCheckbox");

    // Zero is allowed, since whole numbers have no decimal places; there is no negative range as
    // on the currency page.
    EingabeNachkommastellenUpDown.SetRange(0, 15);
    EingabeNachkommastellenUpDown.SetAssociate(&EingabeNachkommastellenEdit);
}

void TEinstellungen2Form::BuildAnwendungenPage()
{
    Design(GroupBox4, 8, 4, 459, 190, "Microsoft Word", "MicrosoftWordGroupbox");
    Design(WordAenderungBestaetigenCheckBox, 10, 18, 440, 20, "&Änderungen bestätigen",
           "WordÄnderungenBestätigenCheckbox");
    Design(WordBetragImRechnerCheckBox, 10, 40, 440, 20, "gefundene Beträge im Währungsrechner anzeigen",
           "WordBetragInDenRechnerCheckbox");
    Design(HervorhebenCheckBox, 10, 62, 440, 20, "vorläufige Änderungen verwenden und hervorheben",
           "WordVorläufigeÄnderungenCheckbox");
    Design(VorlaeufigeAenderungenPanel, 28, 84, 425, 100);
    // Bold, italic and underlined are check boxes and can be combined, even though their keys end
    // in RadioButton.
    Design(fettCheckBox, 0, 0, 90, 20, "fett", "WordÄnderungenFettRadioButton");
    Design(kursivCheckBox, 96, 0, 90, 20, "kursiv", "WordÄnderungenKursivRadioButton");
    Design(unterstrichenCheckBox, 192, 0, 140, 20, "unterstrichen", "WordÄnderungenUnterstrichenRadioButton");
    Design(FarblichCheckBox, 0, 26, 90, 20, "Farbe", "WordÄnderungenFarbeCheckbox");
    Design(FarbenComboBox, 96, 24, 130, 22);
    Design(alteSchreibungCheckBox, 0, 54, 420, 20, "gelöschte Textstellen durchgestrichen anzeigen",
           "WordAlteStellenDurchgestrichenCheckbox");
    Design(zeilenMarkierenCheckBox, 0, 76, 420, 20, "vorläufige Änderungen am linken Rand markieren",
           "WordVorläufigeÄnderungenMarkierenCheckbox");
    // The entries come from the shared colour list and not from this layout, so colours are added
    // there.
    FillColourList(FarbenComboBox);

    Design(GroupBox15, 8, 198, 459, 164, "Microsoft Excel", "MicrosoftExcelGroupbox");
    // The doubled ampersand shows a single "&". One alone would be read as the mark for an access
    // key and vanish from the text.
    Design(Label26, 10, 18, 300, 16, "Rundung && Genauigkeit", "ExcelRundungUndGenauigkeitLabel");
    Design(Label13, 10, 45, 170, 16, "konstante Zellen", "ExcelKonstanteZellenLabel");
    Design(ExcelKonstanteZellenComboBox, 186, 40, 230, 22);
    Design(Label14, 10, 73, 170, 16, "Konstanten in Formeln", "ExcelFormelkonstantenLabel");
    Design(ExcelFormelkonstantenCombobox, 186, 68, 230, 22);
    Design(Label15, 10, 101, 170, 16, "Ergebnisse von Formeln", "ExcelFormelergebnisseLabel");
    Design(ExcelErgebnisseCombobox, 186, 96, 230, 22);
    Design(ExcelSymbolCheckBox, 10, 130, 440, 20, "neues Währungssymbol in jede Zelle",
           "ExcelSymbolInJederZelleCheckbox");
    // Limits the three Excel lists to picking an entry, with no free typing. Their entries are not
    // filled in here.
    for (TComboBox* list : {&ExcelKonstanteZellenComboBox, &ExcelFormelkonstantenCombobox, &ExcelErgebnisseCombobox})
        list->SetStyle(TComboBoxStyle::DropDownList);
}

void TEinstellungen2Form::BuildZwischenablagePage()
{
    Design(GroupBox6, 8, 4, 459, 344, "Zwischenablage", "ZwischenablageGroupbox");
    // The sentence is too long for one line, so it continues in the label below, indented to 28 to
    // line up with the caption. Each half has its own key, and a translation has to be split
    // between the two. The same pattern returns three more times on this page.
    Design(autoSucheCheckBox, 10, 18, 440, 20, "bei Änderung &automatisch nach  Währungsangaben",
           "ZwischenablageAutoSucheCheckbox");
    Design(autoSucheLabel, 28, 38, 300, 16, "durchsuchen", "ZwischenablageAutoSucheLabel");
    Design(BedingungGroupBox, 26, 60, 424, 100, "Voraussetzung für erfolgreiche Suche", "SuchVoraussetzungGroupbox");
    // Positions now count from BedingungGroupBox. This button and ClipboardEnthaeltRadioButton are
    // the two alternatives: the clipboard is an amount as a whole, or an amount occurs somewhere
    // in its text.
    Design(ClipboardAlsGanzesRadioButton, 10, 18, 400, 20, "der &Inhalt der Zwischenablage als Ganzes ist eine",
           "GanzerInhaltWährungsangabeRadiobutton");
    Design(Label2, 28, 38, 300, 16, "Währungsangabe ", "GanzerInhaltWährungsangabeLabel");
    Design(ClipboardEnthaeltRadioButton, 10, 58, 400, 20, "der &Text in der Zwischenablage enthält eine",
           "EnthältWährungsangabeRadiobutton");
    Design(Label7, 28, 78, 300, 16, "Währungsangabe", "EnthältWährungsangabeLabel");
    // Back to the coordinates of the outer box: 168 lies below the inner box, which ends at 60 +
    // 100 = 160.
    Design(ClipboardHotkeyCheckBox, 10, 168, 336, 20,
           "bei Hotke&y nach Währungsangaben durchsuchen:", "ZwischenablageHotkeyCheckbox");
    Design(ClipboardHotKey, 28, 192, 170, 22);
    Design(autoSucheGroupBox, 26, 222, 424, 112, "gefundene Währungsangaben", "ZwischenablageGefundenGroupbox");
    Design(ClipboardBetragImRechnerCheckbox, 10, 18, 400, 20, "im &Währungsrechner anzeigen",
           "ZwischenablageInDenRechnerCheckbox");
    Design(ClipboardUmrechnenCheckBox, 10, 40, 400, 20, "in die Standard-&Zielwährung umrechnen ",
           "ZwischenablageUmrechnenCheckbox");
    Design(BetragErsetzenLabel, 28, 62, 300, 16, "und in die Zwischenablage schreiben", "ZwischenablageUmrechnenLabel");
    Design(ClipboardAenderungBestaetigenCheckBox, 10, 84, 400, 20, "&Änderung bestätigen",
           "ZwischenablageÄnderungenBestätigenCheckbox");
}

void TEinstellungen2Form::BuildProfilePage()
{
    Design(ProfileGroupBox, 8, 8, 459, 356, "Profile", "ProfileGroupbox");
    Design(AktivesProfilLabel, 16, 24, 200, 16, "aktives Profil:", "AktivesProfilLabel");
    // Gets only a position, with neither caption nor key, and is as wide as the list below it to
    // leave room for a long profile name.
    Design(StandardProfilNameLabel, 16, 44, 427, 16);
    Design(profileListBox, 16, 68, 427, 240);
    // The three buttons run from 16 to 444 with gaps of 6, matching the list's width to within one
    // pixel. Widening one for a longer caption means shifting those to its right.
    Design(ProfilSpeichernButton, 16, 320, 256, 25, "aktuelle Einstellungen &speichern als...",
           "EinstellungenSpeichernAlsProfil");
    Design(ProfilAktivierenButton, 278, 320, 80, 25, "&Aktivieren", "ProfilAktivierenButton");
    Design(ProfilLoeschenButton, 364, 320, 80, 25, "&Löschen", "ProfilLöschenButton");
}

// Places the buttons below the page control, in the coordinates of the form, so they stay visible
// whichever tab is open. They are 6 apart, and the last ends at 412 + 75 = 487, flush with the
// page control.
void TEinstellungen2Form::BuildButtons()
{
    Design(OkButton, 150, 436, 80, 25, "&OK", "OkButton");
    // Enter triggers the default button and Esc the cancel button set below. Each role should
    // belong to one button only.
    OkButton.SetDefault(true);
    Design(AbbrechenButton, 236, 436, 80, 25, "Abb&rechen", "AbbrechenButton_SC_R");
    AbbrechenButton.SetCancel(true);
    Design(UebernehmenButton, 322, 436, 84, 25, "&Übernehmen", "ÜbernehmenButton");
    Design(HilfeButton, 412, 436, 75, 25, "&Hilfe", "HilfeButton");
}

}  // namespace tarvolino
