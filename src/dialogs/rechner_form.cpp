/*
 * Builds the calculator window and keeps its rows, columns and precision marks in step with the
 * settings. Typing in a row reaches FeldGeaendert, which converts at once through WertSetzen or,
 * without single-key update, blanks the other rows until Return converts. WertSetzen stores the
 * results in Werte, and WerteAnzeigen writes them while AenderungenAktiv is false, so that these
 * writes do not count as typing. RechnerEinrichten tags the rows with their currencies; it has to
 * run before ZeileVon can find the row of a currency.
 */
#include "dialogs/rechner_form.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "dialogs/currency_list.h"
#include "config/currency_lookups.h"
#include "config/settings.h"
#include "money/regional.h"
#include "money/regional_number.h"
#include "i18n/translation.h"
#include "ui/translate_control.h"

namespace tarvolino {
namespace {

// Designed at 120 pixels per inch.
constexpr int kClientWidth = 481;
constexpr int kClientHeight = 340;
constexpr int kFirstTop = 4;
constexpr int kRowSpacing = 24;
constexpr int kEditHeight = 21;
constexpr int kLabelOffset = 3;
constexpr int kLabelHeight = 16;
constexpr int kFlagHeight = 22;
constexpr int kGap = 7;
enum Spalte { Betrag, Code, Flagge, NameSpalte, Kurs };
// Neighbouring columns are kGap apart: the amount ends at 6 + 140 = 146 and the code starts at
// 153. The rate ends at 400 + 75 = 475, which leaves a right margin of 6 in the 481 pixels.
// ZeileEinrichten computes with the same gap, so a changed width moves the lefts after it.
constexpr std::array<int, 5> kLefts = {6, 153, 194, 233, 400};
constexpr std::array<int, 5> kWidths = {140, 34, 32, 160, 75};

// The flag without the blank margins of its icon, so that it fits a row and scales
// without distortion.
TBitmap FlagOfRow(TCurrencyId c)
{
    const TBitmap icon = CurrencyFlag(c);
    // The limits start outside the picture, so the first pixel that is not white sets all four. An
    // empty or wholly white picture leaves right at -1, which the test below the loops turns into
    // an empty bitmap.
    int left = icon.Width(), top = icon.Height(), right = -1, bottom = -1;
    for (int y = 0; y < icon.Height(); ++y)
        for (int x = 0; x < icon.Width(); ++x)
            if (icon.Pixel(x, y) != clWhite) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < left) return {};
    // Both edges belong to the flag, hence the + 1: rows 5 to 26 give a height of 22.
    TBitmap flag(right - left + 1, bottom - top + 1);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) flag.SetPixel(x - left, y - top, icon.Pixel(x, y));
    return flag;
}

bool IstKopierTaste(TKey key, TShiftState shift)
{
    // The shift state is compared as a whole, so Ctrl+Shift+C does not count as a copy.
    if (shift == ssCtrl) return key == 'C' || key == 'X' || key == vk::Insert;
    return shift == ssShift && key == vk::Delete;
}

// AenderungenAktiv is false while the calculator writes the fields itself.
class Schreibschutz {
public:
    // The destructor sets the flag to true whatever it was before. Guards must therefore not be
    // nested: the inner one would switch change handling back on while the outer one is still
    // writing.
    explicit Schreibschutz(bool& aktiv) : aktiv_(aktiv) { aktiv_ = false; }
    ~Schreibschutz() { aktiv_ = true; }
    Schreibschutz(const Schreibschutz&) = delete;
    Schreibschutz& operator=(const Schreibschutz&) = delete;

private:
    bool& aktiv_;
};

}  // namespace

// Members are initialised in the order of their declaration in the class, not of this list. A menu
// has to be declared before the items added to it, and hooks_ comes last, so no initialiser may
// call Settings().
TRechnerForm::TRechnerForm(TRechnerHooks hooks)
    : TForm("RechnerForm"), MainMenu1(AddComponent<TMainMenu>("MainMenu1")),
      Anzeige1(MainMenu1.Items().Add("Anzeige1", "&Datei")),
      Einstellungenndern1(Anzeige1.Add("Einstellungenndern1", "&Einstellungen")),
      Schlieen1(Anzeige1.Add("Schlieen1", "&Schließen")),
      Einstellungen2(MainMenu1.Items().Add("Einstellungen2", "&Genauigkeit")),
      hochgenauMenuItem(Einstellungen2.Add("hochgenauMenuItem", "&hochgenau")),
      kleinsteUeberweisungMenuItem(
          Einstellungen2.Add("kleinsteUeberweisungMenuItem", "kleinste Einheit bei &Überweisungen")),
      kleinsteMuenzeMenuItem(Einstellungen2.Add("kleinsteMuenzeMenuItem", "kleinste gebräuchliche &Münze")),
      lautEinstellungenMenuItem(Einstellungen2.Add("lautEinstellungenMenuItem", "laut &Währungseinstellungen")),
      Hilfe2(MainMenu1.Items().Add("Hilfe2", "&Hilfe")),
      Whrungsrechner1(Hilfe2.Add("Whrungsrechner1", "Hilfe zum &Währungsrechner")),
      Inhalt1(Hilfe2.Add("Inhalt1", "&Inhalt")), Infober1(Hilfe2.Add("Infober1", "&Info über...")),
      RechnerWebsiteMenuItem(Hilfe2.Add("RechnerWebsiteMenuItem")),
      ActionList1(AddComponent<TActionList>("ActionList1")), Copy1(ActionList1.Add("Copy1")),
      Cut1(ActionList1.Add("Cut1")), Paste1(ActionList1.Add("Paste1")), hooks_(std::move(hooks))
{
    assert(hooks_.Settings && "the calculator needs the configuration");
    SetCaption("Tarvolino Währungsrechner");
    SetHint("CalculatorForm");
    SetBorderStyle(TBorderStyle::ToolWindow);
    TFont font = Font();
    font.name = "Arial";
    SetFont(font);
    SetClientSize(kClientWidth, kClientHeight);
    SetKeyPreview(true);
    SetHelpContext(HelpTopic);
    SetMenu(&MainMenu1);
    BuildRows();
    BuildMenu();

    // The design measures are taken once, after BuildRows has placed the controls and before
    // RechnerEinrichten first shrinks the window. Later layouts start from these values and not
    // from the current size, so repeated calls do not add up.
    SpaltenLinks = kLefts;
    SpaltenBreiten = kWidths;
    Fensterbreite = ClientWidth();
    Fensterhoehe = ClientHeight();
    Zeilenabstand = Felder[2]->Top() - Felder[1]->Top();

    Copy1.SetHint("Copy");
    Copy1.SetShortCut(ShortCut('C', ssCtrl));
    Copy1.OnExecute = [this](TComponent&) {
        if (TNumericEdit* feld = AktivesFeld()) feld->CopyToClipboard();
    };
    Cut1.SetHint("Cut");
    Cut1.SetShortCut(ShortCut('X', ssCtrl));
    Cut1.OnExecute = [this](TComponent&) {
        if (TNumericEdit* feld = AktivesFeld()) feld->CutToClipboard();
    };
    Paste1.SetHint("Paste");
    Paste1.SetShortCut(ShortCut('V', ssCtrl));
    Paste1.OnExecute = [this](TComponent&) {
        if (TNumericEdit* feld = AktivesFeld()) feld->PasteFromClipboard();
    };
    // The action is recognised by its hint, so the hints set above must stay "Cut" and "Copy".
    // Paste is left out because it does not change the clipboard.
    ActionList1.OnExecute = [this](TAction& action, bool&) {
        if ((action.Hint() == "Cut" || action.Hint() == "Copy") && hooks_.SkipNextClipboardChange)
            hooks_.SkipNextClipboardChange();
    };

    OnKeyDown = [this](TComponent&, TKey& key, TShiftState shift) { FormKeyDown(key, shift); };
    OnDblClick = [this](TComponent&) {
        if (hooks_.ShowSettings) hooks_.ShowSettings();
    };
    OnShow = [this](TComponent&) {
        ImAnzeigen = true;
        RechnerEinrichten();
        ImAnzeigen = false;
        // The input row comes first: its SetText raises the change event, which without single-key
        // update blanks the other rows. WerteAnzeigen then fills them again; in the reverse order
        // they would stay empty.
        EingabeAnzeigen();
        WerteAnzeigen(false);
        if (hooks_.RestorePosition) hooks_.RestorePosition(*this);
        // Settings applied while the window is shown lay out the rows again. The handler captures
        // this, so OnHide clears it, and the destructor does so for a window that is still
        // visible.
        if (hooks_.SetSettingsHandler) hooks_.SetSettingsHandler([this] { RechnerEinrichten(); });
        const int zeile = ZeileVon(AktuelleWaehrung);
        if (zeile >= 0 && Felder[zeile]->SetFocus()) Felder[zeile]->SelectAll();
    };
    OnHide = [this](TComponent&) {
        if (hooks_.SavePosition) hooks_.SavePosition(*this);
        if (hooks_.SetSettingsHandler) hooks_.SetSettingsHandler(nullptr);
    };

    for (TNumericEdit* feld : Felder) feld->SetFontStyle(fsNone);
    TranslateControl(*this);
    TranslateMenuItem(MainMenu1.Items());
    // Every row belongs to its currency from the start, so that an amount set before the
    // window was first shown finds its row.
    RechnerEinrichten();
}

TRechnerForm::~TRechnerForm()
{
    if (hooks_.SetSettingsHandler && Visible()) hooks_.SetSettingsHandler(nullptr);
}

void TRechnerForm::BuildRows()
{
    auto on_double_click = [this](TComponent&) {
        if (hooks_.ShowSettings) hooks_.ShowSettings();
    };
    for (int z = 0; z < Zeilen; ++z) {
        const std::string n = std::to_string(z);
        const int top = kFirstTop + z * kRowSpacing;
        TNumericEdit& feld = Add<TNumericEdit>("Edit" + n);
        feld.SetBounds(kLefts[Betrag], top, kWidths[Betrag], kEditHeight);
        // The text is set before OnChange is attached, so the initial zero does not pass through
        // FeldGeaendert as typed input.
        feld.SetText("0");
        feld.SetDecimalSymbol(SystemDecimalSymbol());
        // The handler passes the field itself; its currency is read from the tag at the time of
        // the change, because RechnerEinrichten may give the row another currency later.
        feld.OnChange = [this, &feld](TComponent&) { FeldGeaendert(feld); };
        feld.OnEnter = [&feld](TComponent&) { feld.SelectAll(); };
        Felder[z] = &feld;
        auto label = [&](const char* prefix, Spalte spalte) -> TLabel& {
            TLabel& l = Add<TLabel>(prefix + n);
            l.SetBounds(kLefts[spalte], top + kLabelOffset, kWidths[spalte], kLabelHeight);
            l.SetAutoSize(false);
            return l;
        };
        TLabel& code = label("WrgLabel", Code);
        Codes[z] = &code;
        TImage& flagge = Add<TImage>("Image" + n);
        flagge.SetBounds(kLefts[Flagge], top, kWidths[Flagge], kFlagHeight);
        flagge.SetStretch(true);
        Flaggen[z] = &flagge;
        TLabel& name = label("NameLabel", NameSpalte);
        Namen[z] = &name;
        TLabel& kurs = label("KursLabel", Kurs);
        kurs.SetAlignment(TAlignment::RightJustify);
        Kurse[z] = &kurs;
        for (TControl* control :
             {static_cast<TControl*>(&feld), static_cast<TControl*>(&code), static_cast<TControl*>(&flagge),
              static_cast<TControl*>(&name), static_cast<TControl*>(&kurs)})
            control->OnDblClick = on_double_click;
    }
}

void TRechnerForm::BuildMenu()
{
    Anzeige1.SetHint("RechnerDateiMenuitem");
    Einstellungenndern1.SetHint("RechnerDateiEinstellungenMenuitem");
    Schlieen1.SetHint("RechnerDateiSchließenMenuItem");
    Einstellungen2.SetHint("RechnerGenauigkeitMenuItem");
    hochgenauMenuItem.SetHint("RechnerHochgenauMenuitem");
    kleinsteUeberweisungMenuItem.SetHint("RechnerKleinsteÜberweisungMenuitem");
    kleinsteMuenzeMenuItem.SetHint("RechnerKleinsteMünzeMenuitem");
    lautEinstellungenMenuItem.SetHint("RechnerGenauigkeitLautEinstellungenMenuItem");
    Hilfe2.SetHint("RechnerHilfeMenuItem");
    Whrungsrechner1.SetHint("RechnerHilfeZumWährungsrechnerMenuItem");
    Inhalt1.SetHint("RechnerHilfeInhaltMenuitem");
    Infober1.SetHint("RechnerHilfeInfoüberMenuitem");
    RechnerWebsiteMenuItem.SetCaption(hooks_.WebsiteAddress);
    RechnerWebsiteMenuItem.SetVisible(!hooks_.WebsiteAddress.empty());

    Einstellungenndern1.OnClick = [this](TComponent&) {
        if (hooks_.ShowSettings) hooks_.ShowSettings();
    };
    Schlieen1.OnClick = [this](TComponent&) { Hide(); };
    // An item's place in this list is the mode stored in CalculatorPrecision, from 0 for
    // hochgenauMenuItem to 3 for lautEinstellungenMenuItem. The order must match the check marks
    // in RechnerEinrichten. The handler captures the number by value, as the counter goes on.
    int genauigkeit = 0;
    for (TMenuItem* item :
         {&hochgenauMenuItem, &kleinsteUeberweisungMenuItem, &kleinsteMuenzeMenuItem, &lautEinstellungenMenuItem}) {
        item->SetRadioItem(true);
        item->OnClick = [this, genauigkeit](TComponent&) { GenauigkeitSetzen(genauigkeit); };
        ++genauigkeit;
    }
    Whrungsrechner1.OnClick = [this](TComponent&) {
        if (hooks_.ShowHelp) hooks_.ShowHelp(HelpTopic);
    };
    Inhalt1.OnClick = [this](TComponent&) {
        if (hooks_.ShowHelpContents) hooks_.ShowHelpContents();
    };
    Infober1.OnClick = [this](TComponent&) {
        if (hooks_.ShowAbout) hooks_.ShowAbout();
    };
    RechnerWebsiteMenuItem.OnClick = [this](TComponent&) {
        if (hooks_.OpenWebsite) hooks_.OpenWebsite();
    };
}

void TRechnerForm::GenauigkeitSetzen(int genauigkeit)
{
    Settings().CalculatorPrecision = genauigkeit;
    RechnerEinrichten();
}

int TRechnerForm::ZeileVon(TCurrencyId c) const
{
    // A hidden row keeps the tag of its last currency, so the tag alone could find a row that is
    // no longer in use.
    for (int z = 0; z < Zeilen; ++z)
        if (Felder[z]->Visible() && Felder[z]->Tag() == c) return z;
    return -1;
}

TNumericEdit* TRechnerForm::AktivesFeld() const
{
    for (TNumericEdit* feld : Felder)
        if (feld == ActiveControl()) return feld;
    return nullptr;
}

void TRechnerForm::SetRowFont(int zeile, bool fett)
{
    const TFontStyles style = fett ? fsBold : fsNone;
    Felder[zeile]->SetFontStyle(style);
    Codes[zeile]->SetFontStyle(style);
    Namen[zeile]->SetFontStyle(style);
    Kurse[zeile]->SetFontStyle(style);
}

void TRechnerForm::RechnerEinrichten()
{
    // The window is not hidden for the rebuild: the controls change within one message,
    // and hiding would run the hide and show steps (position, subscription, amounts).
    const TSettings& settings = Settings();
    const TCurrencySet gezeigt = CalculatorCurrencySet(settings);
    // The index of the last row filled. Shown currencies are packed from the top in order of their
    // ids: ids 0, 2 and 5 take rows 0, 1 and 2.
    int zeile = -1;
    for (TCurrencyId c = 0; c < currency::Count; ++c) {
        if (!gezeigt[c]) continue;
        ++zeile;
        Felder[zeile]->SetTag(c);
        Codes[zeile]->SetCaption(CurrencyDisplayCode(settings, c));
        Flaggen[zeile]->SetPicture(FlagOfRow(c));
        Namen[zeile]->SetCaption(CurrencyName(c, SystemLanguage()));
        Kurse[zeile]->SetCaption(RechnerKursText(c));
        SetRowFont(zeile, c == AktuelleWaehrung);
        if (c == AktuelleWaehrung) Felder[zeile]->SelectAll();
        ZeileEinrichten(zeile, true);
    }
    for (int z = zeile + 1; z < Zeilen; ++z) ZeileEinrichten(z, false);
    // Zeilen - 1 - zeile is the number of hidden rows; four of them give 340 - 4 * 24 = 244. The
    // width is taken over from ZeileEinrichten, which has set it in the loop above.
    SetClientSize(ClientWidth(), Fensterhoehe - (Zeilen - 1 - zeile) * Zeilenabstand);

    const int genauigkeit = settings.CalculatorPrecision;
    hochgenauMenuItem.SetChecked(genauigkeit == 0);
    kleinsteUeberweisungMenuItem.SetChecked(genauigkeit == 1);
    kleinsteMuenzeMenuItem.SetChecked(genauigkeit == 2);
    lautEinstellungenMenuItem.SetChecked(genauigkeit == 3);
}

void TRechnerForm::ZeileEinrichten(int zeile, bool gezeigt)
{
    // The order must be that of Spalte, since s indexes this array, the switches in an and the
    // column measures alike.
    const std::array<TControl*, 5> spalten = {Felder[zeile], Codes[zeile], Flaggen[zeile], Namen[zeile], Kurse[zeile]};
    if (!gezeigt) {
        for (TControl* control : spalten) control->SetVisible(false);
        return;
    }
    const TSettings& settings = Settings();
    const std::array<bool, 5> an = {true, settings.CalculatorColCurrencySymbols, settings.CalculatorColFlags,
                                    settings.CalculatorColCurrencyNames, settings.CalculatorColCurrencyRates};
    Felder[zeile]->SetVisible(true);
    // The amount column is always shown; the others close up to the left behind it. With the codes
    // switched off the flag moves from 194 to 153, the name to 192 and the rate to 359.
    int x = SpaltenLinks[Betrag] + SpaltenBreiten[Betrag] + kGap;
    for (int s = Code; s <= Kurs; ++s) {
        spalten[s]->SetVisible(an[s]);
        if (!an[s]) continue;
        spalten[s]->SetLeft(x);
        x += SpaltenBreiten[s] + (s == Kurs ? 0 : kGap);
    }
    // Keeps the designed right margin of 481 - 475 = 6 behind the last column. Without the codes x
    // ends at 434 and the window is 440 wide, 41 less for the column and its gap.
    SetClientSize(Fensterbreite - (SpaltenLinks[Kurs] + SpaltenBreiten[Kurs]) + x, ClientHeight());
}

void TRechnerForm::ZeileHervorheben()
{
    const int aktuell = ZeileVon(AktuelleWaehrung);
    if (aktuell >= 0) SetRowFont(aktuell, true);
    const int vorher = ZeileVon(VorherigeWaehrung);
    // When the currency has not changed both rows are the same, and resetting the font would undo
    // the bold just set.
    if (vorher >= 0 && vorher != aktuell) SetRowFont(vorher, false);
    VorherigeWaehrung = AktuelleWaehrung;
}

void TRechnerForm::WertSetzen(TCurrencyId Waehrung, bool EingabeZeigen, const Decimal& Betrag)
{
    // The current currency is set first because the three display steps below read it.
    // EingabeAnzeigen has to precede WerteAnzeigen, as its change event may blank the other rows.
    AktuelleWaehrung = Waehrung;
    Werte = RechnerUmrechnen(Waehrung, Betrag);
    ZeileHervorheben();
    if (EingabeZeigen) EingabeAnzeigen();
    WerteAnzeigen(false);
}

void TRechnerForm::EingabeAnzeigen()
{
    const int zeile = ZeileVon(AktuelleWaehrung);
    if (zeile < 0) return;
    TNumericEdit& feld = *Felder[zeile];
    // Raises the change event as typing does.
    // The row typed in holds the amount as entered.
    feld.SetText(RechnerZahlText(Werte[AktuelleWaehrung].Numerator));
    // An amount set while the window is hidden changes the text but leaves the focus alone.
    if (Visible() && feld.Showing() && feld.SetFocus()) feld.SelectAll();
}

void TRechnerForm::WerteAnzeigen(bool Leeren)
{
    const TSettings& settings = Settings();
    // Without the guard the first SetText below would reach FeldGeaendert and make its row the
    // current one.
    Schreibschutz schutz(AenderungenAktiv);
    for (TNumericEdit* feld : Felder) {
        if (!feld->Visible()) continue;
        const auto c = static_cast<TCurrencyId>(feld->Tag());
        if (c == AktuelleWaehrung) continue;  // the row being typed in keeps its text
        feld->SetText(Leeren ? std::string() : RechnerBetragText(settings, c, Werte[c], settings.CalculatorPrecision));
    }
}

void TRechnerForm::FeldGeaendert(TNumericEdit& feld)
{
    if (!AenderungenAktiv) return;
    if (Settings().CalculatorSingleKeyUpdate) {
        FeldUmrechnen(feld);
        return;
    }
    // Without single-key update the first change in another row makes that row current and moves
    // the bold font. The other rows are blanked so that no old amounts stand beside the new input;
    // Werte stays as it is until Return.
    const auto c = static_cast<TCurrencyId>(feld.Tag());
    if (c != AktuelleWaehrung) {
        AktuelleWaehrung = c;
        ZeileHervorheben();
    }
    WerteAnzeigen(true);
}

void TRechnerForm::FeldUmrechnen(TNumericEdit& feld)
{
    // Text that is no number, such as an empty field, converts as a default Decimal. Passing false
    // leaves the typed text alone and ends the chain: EingabeAnzeigen would set the text, raise
    // the change event and come back here.
    WertSetzen(static_cast<TCurrencyId>(feld.Tag()), false, ParseDecimal(feld.Text()).value_or(Decimal()));
}

void TRechnerForm::FormKeyDown(TKey& key, TShiftState shift)
{
    // This stands before the shortcut test, which returns early. Ctrl+Insert and Shift+Delete are
    // not among the shortcuts of ActionList1, so they are reported here.
    if (IstKopierTaste(key, shift) && hooks_.SkipNextClipboardChange) hooks_.SkipNextClipboardChange();
    if (ActionList1.IsShortCut(key, shift)) {
        key = 0;
        return;
    }
    if (shift != ssNone) return;
    TNumericEdit* feld = AktivesFeld();
    switch (key) {
    case vk::Escape:
        key = 0;
        Hide();
        return;
    case vk::Return:
        if (!feld) return;
        key = 0;
        feld->SelectAll();
        // The overflow text does not parse as a number; converting it would replace the stored
        // amounts with those of a default Decimal.
        if (feld->Text() != FixedTranslation(FixedText::Overflow)) FeldUmrechnen(*feld);
        return;
    case vk::Up:
    case vk::Down: {
        if (!feld) return;
        // The direction has to be read before key is cleared.
        const bool hoch = key == vk::Up;
        key = 0;
        std::vector<TNumericEdit*> gezeigt;
        for (TNumericEdit* f : Felder)
            if (f->Visible()) gezeigt.push_back(f);
        const auto at = static_cast<std::size_t>(std::find(gezeigt.begin(), gezeigt.end(), feld) - gezeigt.begin());
        const std::size_t n = gezeigt.size();
        // Wraps around at both ends. Adding n before subtracting keeps the unsigned index from
        // going below zero: with three rows, up from 0 gives (0 + 3 - 1) % 3 = 2, and down from 2
        // gives 0.
        TNumericEdit* ziel = gezeigt[hoch ? (at + n - 1) % n : (at + 1) % n];
        if (ziel->SetFocus()) ziel->SelectAll();
        return;
    }
    default:
        return;
    }
}

}  // namespace tarvolino
