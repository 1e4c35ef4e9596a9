/*
 * Shows a found amount beside its conversion and waits for the user's answer, either for one
 * change or for each constant of a formula in turn. Buttons and keys only record an answer or a
 * mode; the message loop in WarteAufEingabe notices the answer and returns it to the waiting
 * method. The two currency lists and the current amount are the input from which
 * UmrechnungAnzeigen rebuilds the labels and the replacement pieces, so it must run after each
 * change to them. The formula walk borrows the same window and keeps its own state, which is
 * dropped when it ends.
 */
#include "dialogs/bestaetigung_form.h"

#include <algorithm>
#include <cassert>
#include <optional>
#include <string>

#include "dialogs/currency_list.h"
#include "dialogs/rechner_werte.h"
#include "config/settings.h"
#include "money/regional.h"
#include "money/regional_number.h"
#include "money/rounding.h"
#include "i18n/translation.h"
#include "ui/application.h"
#include "ui/translate_control.h"

namespace tarvolino {
namespace {

// Decrements on every way out of a wait, the failing headless one included.
class WaitCount {
public:
    explicit WaitCount(int& count) : count_(count) { ++count_; }
    ~WaitCount() { --count_; }
    WaitCount(const WaitCount&) = delete;
    WaitCount& operator=(const WaitCount&) = delete;

private:
    // A count and not a flag: messages handled during a wait may start another one, and the end of
    // the inner wait must not make the outer one look finished.
    int& count_;
};

constexpr int kFieldHeight = 21;

void Place(TControl& control, int left, int top, int width, int height, std::string_view hint = {})
{
    control.SetBounds(left, top, width, height);
    if (!hint.empty()) control.SetHint(hint);
}

void SetBold(TControl& control, bool bold)
{
    control.SetFontStyle(bold ? fsBold : fsNone);
}

bool AnswersKey(TKey key, const std::string& letter)
{
    // The key code is compared with the letter's own code, so the letter must be in the case that
    // key codes use. An empty or longer translation matches no key.
    return letter.size() == 1 && key == static_cast<unsigned char>(letter[0]);
}

}  // namespace

// Builds the controls, lays them out and connects their events. A child is added through its
// parent's reference, so each group box or panel must be declared in the class before the controls
// inside it. The body uses hooks_, since the parameter has been moved from.
TBestaetigungForm::TBestaetigungForm(TBestaetigungHooks hooks)
    : TForm("BestaetigungForm"), InputGroupBox(Add<TGroupBox>("InputGroupBox")),
      FormelZurueckButton(InputGroupBox.Add<TButton>("FormelZurueckButton")),
      AltbetragStringEdit(InputGroupBox.Add<TRichEdit>("AltbetragStringEdit")),
      QuellwaehrungGroupBox(Add<TGroupBox>("QuellwaehrungGroupBox")),
      AltBetragLabel(QuellwaehrungGroupBox.Add<TLabel>("AltBetragLabel")),
      QuellWaehrungComboBox(QuellwaehrungGroupBox.Add<TComboBox>("QuellWaehrungComboBox")),
      EuroPanel(Add<TPanel>("EuroPanel")), EuroImage(EuroPanel.Add<TImage>("EuroImage")),
      EuroLabel(EuroPanel.Add<TLabel>("EuroLabel")), EuroBetragLabel(EuroPanel.Add<TLabel>("EuroBetragLabel")),
      ZielwaehrungGroupBox(Add<TGroupBox>("ZielwaehrungGroupBox")),
      NeuBetragLabel(ZielwaehrungGroupBox.Add<TLabel>("NeuBetragLabel")),
      ZielWaehrungComboBox(ZielwaehrungGroupBox.Add<TComboBox>("ZielWaehrungComboBox")),
      OutputGroupBox(Add<TGroupBox>("OutputGroupBox")),
      AusgabeBetragEdit(OutputGroupBox.Add<TRichEdit>("AusgabeBetragEdit")), HilfeButton(Add<TButton>("HilfeButton")),
      EinstellungenButton(Add<TButton>("EinstellungenButton")), JaButton(Add<TButton>("JaButton")),
      NeinButton(Add<TButton>("NeinButton")), AnhaltenButton(Add<TButton>("AnhaltenButton")),
      AbbrechenButton(Add<TButton>("AbbrechenButton")), Button2(Add<TButton>("Button2")), hooks_(std::move(hooks))
{
    // Settings is the one hook called without a test, already in this constructor. The others may
    // be empty and are tested before each call.
    assert(hooks_.Settings && "the confirmation dialog needs the configuration");
    SetCaption("Tarvolino Umrechnung");
    SetBorderStyle(TBorderStyle::ToolWindow);
    SetSystemMenu(false);  // answered by its buttons only, no close box
    SetFormStyle(TFormStyle::StayOnTop);
    SetClientSize(461, 170);
    SetKeyPreview(true);
    SetHelpContext(HelpTopic);

    Place(InputGroupBox, 4, 0, 453, 38);
    InputGroupBox.SetCaption("Input");
    Place(FormelZurueckButton, 6, 13, 22, 20);
    FormelZurueckButton.SetCaption("<<");
    FormelZurueckButton.SetVisible(false);
    // Frameless and as high as a line of its font with room for descenders and brackets:
    // a frame would cut the comma's tail off ("250,00" read as "250.00").
    Place(AltbetragStringEdit, 32, 14, 415, kFieldHeight);
    AltbetragStringEdit.SetFramed(false);
    AltbetragStringEdit.SetReadOnly(true);
    AltbetragStringEdit.SetWantReturns(false);
    AltbetragStringEdit.SetWordWrap(false);
    // The selection marks the current constant of a formula while the focus sits on the Ja button,
    // so it has to stay visible without the focus.
    AltbetragStringEdit.SetHideSelection(false);

    Place(QuellwaehrungGroupBox, 4, 40, 160, 62, "QuellwaehrungGroupBox");
    QuellwaehrungGroupBox.SetCaption("Quellwährung");
    // Below the group caption, whose descenders it would otherwise cover.
    Place(AltBetragLabel, 8, 16, 144, 16);
    AltBetragLabel.SetAlignment(TAlignment::RightJustify);
    AltBetragLabel.SetAutoSize(false);
    Place(QuellWaehrungComboBox, 8, 32, 144, 25);

    Place(EuroPanel, 168, 44, 125, 56);
    Place(EuroImage, 4, 4, 32, 32);
    EuroImage.SetPicture(CurrencyFlag(currency::EUR));
    Place(EuroLabel, 40, 12, 30, 16);
    EuroLabel.SetCaption("EUR");
    Place(EuroBetragLabel, 4, 38, 117, 16);
    EuroBetragLabel.SetAlignment(TAlignment::RightJustify);
    EuroBetragLabel.SetAutoSize(false);

    Place(ZielwaehrungGroupBox, 297, 40, 160, 62, "ZielwaehrungGroupBox");
    ZielwaehrungGroupBox.SetCaption("Zielwährung");
    Place(NeuBetragLabel, 8, 16, 144, 16);
    NeuBetragLabel.SetAlignment(TAlignment::RightJustify);
    NeuBetragLabel.SetAutoSize(false);
    Place(ZielWaehrungComboBox, 8, 32, 144, 25);

    Place(OutputGroupBox, 4, 104, 453, 38);
    OutputGroupBox.SetCaption("Output");
    Place(AusgabeBetragEdit, 8, 14, 439, kFieldHeight);
    AusgabeBetragEdit.SetFramed(false);
    AusgabeBetragEdit.SetReadOnly(true);
    AusgabeBetragEdit.SetWantReturns(false);
    AusgabeBetragEdit.SetWordWrap(false);
    AusgabeBetragEdit.SetColor(clBtnFace);

    // Wide enough for the captions at 96 pixels per inch, where hinted text is wider.
    Place(HilfeButton, 4, 146, 60, 22, "BestaetigungHilfeButton");
    HilfeButton.SetCaption("&Hilfe");
    Place(EinstellungenButton, 68, 146, 96, 22, "BestaetigungEinstellungenButton");
    EinstellungenButton.SetCaption("&Einstellungen");
    Place(JaButton, 172, 146, 56, 22, "BestaetigungJaButton");
    JaButton.SetCaption("&Ja");
    JaButton.SetDefault(true);
    Place(NeinButton, 232, 146, 56, 22, "BestaetigungNeinButton");
    NeinButton.SetCaption("&Nein");
    // Covers exactly the place of Ja and Nein together (172 to 288, as 232 + 56 = 288).
    // AnpassenModus shows either the pair or this button.
    Place(AnhaltenButton, 172, 146, 116, 22);
    AnhaltenButton.SetCaption("An&halten");
    Place(AbbrechenButton, 298, 146, 80, 22, "BestaetigungAbbrechenButton");
    AbbrechenButton.SetCaption("A&bbrechen");
    AbbrechenButton.SetCancel(true);
    Place(Button2, 382, 146, 75, 22, "BestaetigungRechnerButton");
    Button2.SetCaption("&Rechner");

    SetBold(AltBetragLabel, true);
    SetBold(NeuBetragLabel, true);

    const TSettings& settings = Settings();
    for (TComboBox* list : {&QuellWaehrungComboBox, &ZielWaehrungComboBox}) {
        FillCurrencyList(*list, settings);
        // The handler outlives the constructor, so it asks for the settings at each drawing and
        // does not capture the local reference.
        list->OnDrawItem = [this](TComponent& control, int index, TCanvas& canvas, TRect rect, TOwnerDrawStates state) {
            DrawCurrencyItem(static_cast<TListControl&>(control), Settings(), index, canvas, rect, state);
        };
        // Choosing another currency converts again at once, also while a question is pending, so
        // an answer applies to the currencies shown at that moment.
        list->OnChange = [this](TComponent&) { UmrechnungAnzeigen(); };
    }
    WaehrungslistenAktualisieren();

    // The answer buttons only store the answer. One given while nobody waits has no effect on the
    // next question, because WarteAufEingabe clears it first.
    JaButton.OnClick = [this](TComponent&) { Antwort = TAntwort::Ja; };
    NeinButton.OnClick = [this](TComponent&) { Antwort = TAntwort::Nein; };
    AbbrechenButton.OnClick = [this](TComponent&) { Abbrechen(); };
    // Switches a running session to halted and back. While a question is asked it changes nothing.
    AnhaltenButton.OnClick = [this](TComponent&) {
        if (Modus == TModus::Laufend)
            Modus = TModus::Angehalten;
        else if (Modus == TModus::Angehalten)
            Modus = TModus::Laufend;
        else
            return;
        AnpassenModus();
    };
    EinstellungenButton.OnClick = [this](TComponent&) {
        if (hooks_.ShowSettings) hooks_.ShowSettings();
    };
    HilfeButton.OnClick = [this](TComponent&) {
        if (hooks_.ShowHelp) hooks_.ShowHelp(HelpTopic);
    };
    Button2.OnClick = [this](TComponent&) {
        // In a formula the calculator starts from the constant being asked about, otherwise from
        // the found amount.
        const Decimal value = FormelModus ? AktuellerKonstantenWert() : AltBetrag;
        if (hooks_.ShowCalculator) hooks_.ShowCalculator(value, SelectedCurrency(QuellWaehrungComboBox));
    };
    FormelZurueckButton.OnClick = [this](TComponent&) {
        if (!FormelKonstanten) return;
        // The walk reads this index only after its wait, so stepping back makes the next answer
        // count for the earlier constant. At the first constant it stays there.
        if (AktuelleKonstante > 0) --AktuelleKonstante;
        KonstanteZeigen();
    };
    AltbetragStringEdit.OnEnter = [this](TComponent&) { KonstanteAmCaret(); };
    AltbetragStringEdit.OnClick = [this](TComponent&) { KonstanteAmCaret(); };
    AltbetragStringEdit.OnKeyDown = [this](TComponent&, TKey& key, TShiftState shift) { EditKeyDown(key, shift); };
    AltbetragStringEdit.OnKeyPress = [](TComponent&, char& key) { key = 0; };
    OnKeyDown = [this](TComponent&, TKey& key, TShiftState shift) { FormKeyDown(key, shift); };

    OnShow = [this](TComponent&) {
        if (hooks_.RestorePosition) hooks_.RestorePosition(*this);
        // Showing the window starts afresh: a cancel from an earlier showing must not stop the new
        // session.
        Stoppzustand_ = TStoppzustand::Keiner;
        // The handlers capture this window, so they are registered only while it is shown; OnHide
        // and the destructor take them back.
        if (hooks_.SetSettingsHandlers)
            hooks_.SetSettingsHandlers([this] { WaehrungslistenAktualisieren(); }, [this] { UmrechnungAnzeigen(); });
        if (HasApplication()) Application().ProcessMessages();
    };
    OnHide = [this](TComponent&) {
        if (hooks_.SavePosition) hooks_.SavePosition(*this);
        if (hooks_.SetSettingsHandlers) hooks_.SetSettingsHandlers(nullptr, nullptr);
        // Nobody could answer an unseen question: a pending wait ends as Nein, which
        // leaves that amount as it is.
        if (waiting_ > 0 && Antwort == TAntwort::Keine) Antwort = TAntwort::Nein;
    };
    // Closing hides the window and counts as a cancel. The answer is set here, before the hiding,
    // so that OnHide finds it taken and does not turn it into Nein. A stop state already set is
    // kept.
    OnClose = [this](TComponent&, TCloseAction& action) {
        action = TCloseAction::Hide;
        if (Modus == TModus::Angehalten) Modus = TModus::Laufend;
        AnpassenModus();
        if (Stoppzustand_ == TStoppzustand::Keiner) Stoppzustand_ = TStoppzustand::Abgebrochen;
        if (Antwort == TAntwort::Keine) Antwort = TAntwort::Abbrechen;
    };

    Modus = TModus::Fragend;
    AnpassenModus();
    // Comes last, when the controls, captions and hints it works on are in place.
    TranslateControl(*this);
}

// A window destroyed while still shown would leave handlers behind that point to it.
TBestaetigungForm::~TBestaetigungForm()
{
    if (hooks_.SetSettingsHandlers && Visible()) hooks_.SetSettingsHandlers(nullptr, nullptr);
}

void TBestaetigungForm::PrepareForSession(bool show)
{
    Modus = TModus::Laufend;
    // Reset here as well as in OnShow, because a session prepared without showing the window does
    // not pass through OnShow.
    Stoppzustand_ = TStoppzustand::Keiner;
    AnpassenHinweise();
    AnpassenModus();
    if (show) {
        Show();
        // Ja and Nein are hidden in this mode, so the focus goes to a button that can be used.
        AbbrechenButton.SetFocus();
    }
}

// Brings the buttons in line with Modus; call it after changing the mode. In the running mode it
// also handles pending messages, which lets a click on Anhalten or Abbrechen through between two
// changes. Such a handler may change Modus before this method returns.
void TBestaetigungForm::AnpassenModus()
{
    const bool asking = Modus == TModus::Fragend;
    AbbrechenButton.SetEnabled(true);
    JaButton.SetVisible(asking);
    NeinButton.SetVisible(asking);
    AnhaltenButton.SetVisible(!asking);
    if (!asking)
        AnhaltenButton.SetCaption(FixedTranslation(Modus == TModus::Angehalten ? FixedText::FortsetzenSC : FixedText::AnhaltenSC));
    // While a session runs without questions, settings and help wait.
    EinstellungenButton.SetEnabled(Modus != TModus::Laufend);
    HilfeButton.SetEnabled(Modus != TModus::Laufend);
    if (Modus == TModus::Laufend && HasApplication()) Application().ProcessMessages();
}

void TBestaetigungForm::AnpassenHinweise()
{
    HinweiseAn = true;
}

void TBestaetigungForm::WaehrungslistenAktualisieren()
{
    RebuildCurrencyList(QuellWaehrungComboBox, Settings());
    RebuildCurrencyList(ZielWaehrungComboBox, Settings());
}

// Handles messages until some handler sets Antwort, then returns it. The old answer is cleared
// first, or the previous question's answer would settle this one.
TAntwort TBestaetigungForm::WarteAufEingabe()
{
    WaitCount count(waiting_);
    Antwort = TAntwort::Keine;
    // A hidden window cannot be answered (see OnHide).
    if (!Visible()) return Antwort = TAntwort::Nein;
    // When the hook sets an answer itself, the loop below is not entered.
    if (hooks_.AnswerUnattended) hooks_.AnswerUnattended(*this);
    while (Antwort == TAntwort::Keine) Application().HandleMessage("the answer in the confirmation dialog");
    return Antwort;
}

void TBestaetigungForm::Abbrechen()
{
    // Two effects are needed: the answer ends a pending wait, and the stop state tells the session
    // to end even when no question is open.
    Antwort = TAntwort::Abbrechen;
    Stoppzustand_ = TStoppzustand::Abgebrochen;
    if (Modus == TModus::Angehalten) Modus = TModus::Laufend;
}

// Shows one change and returns whether it is to be applied. Without warten the window is not
// brought up and the answer counts as Ja, but the labels and lists are still filled, because the
// replacement pieces are computed from them. Show comes first, since OnShow clears the stop state
// and handles messages.
bool TBestaetigungForm::AenderungAnzeigen(const TGeplanteAenderung& aenderung, bool warten, std::string_view klient)
{
    if (warten) Show();
    Aenderung = aenderung;
    AltBetrag = aenderung.Value;
    FormelModus = false;
    Modus = TModus::Fragend;
    AnpassenModus();
    if (warten) JaButton.SetFocus();
    SetCaption("Tarvolino " + FixedTranslation(FixedText::Umrechnung) + " (" + std::string(klient) + ")");
    InputGroupBox.SetCaption(FixedTranslation(FixedText::Input));
    OutputGroupBox.SetCaption(FixedTranslation(FixedText::Output));

    // A formula walk leaves the button visible and the fields in another colour and weight, so the
    // look for single changes is set again each time.
    FormelZurueckButton.SetVisible(false);
    for (TRichEdit* edit : {&AltbetragStringEdit, &AusgabeBetragEdit}) {
        edit->SetColor(clBtnFace);
        SetBold(*edit, true);
    }
    AltbetragStringEdit.SetText(aenderung.FoundText);

    const TCurrencyId source = aenderung.Currency;
    // Shows at least the currency's usual decimals, but cuts none that were found: with a standard
    // of 2, an amount found with 3 decimals shows 3 and one without decimals shows 2.
    const int decimals = std::max(StandardDecimals(source), static_cast<int>(aenderung.Decimals));
    AltBetragLabel.SetCaption(RoundAndFormat({.UseThousandSymbol = true,
                                              .ThousandSymbol = SystemThousandSymbol(),
                                              .DecimalSymbol = SystemDecimalSymbol(),
                                              .Decimals = decimals,
                                              .Strategy = rounding_strategy::MultipleOfStep},
                                             AltBetrag));
    // Both selections must stand before UmrechnungAnzeigen, which reads source and target from the
    // lists and not from the change.
    SelectCurrency(QuellWaehrungComboBox, source);
    SelectCurrency(ZielWaehrungComboBox, ItemToCurrency(Settings().OutputDefaultCurrency));
    UmrechnungAnzeigen();

    const TAntwort answer = warten ? WarteAufEingabe() : TAntwort::Ja;
    // After a cancel or a close the mode is not set back to running here.
    if (Stoppzustand_ == TStoppzustand::Keiner) {
        Modus = TModus::Laufend;
        AnpassenModus();
    }
    // Without a conversion nothing is accepted: the client hears a declined change and
    // the found text stays.
    return answer == TAntwort::Ja && CanConvert(SelectedCurrency(QuellWaehrungComboBox), SelectedCurrency(ZielWaehrungComboBox));
}

// Recomputes everything shown from the selected currencies: first the labels, then the three
// replacement pieces, then the output field. It can be repeated freely, since each run starts
// again from the found value or the current constant and not from an earlier result.
void TBestaetigungForm::UmrechnungAnzeigen()
{
    const TSettings& settings = Settings();
    const TCurrencyId source = SelectedCurrency(QuellWaehrungComboBox);
    const TCurrencyId target = SelectedCurrency(ZielWaehrungComboBox);
    // An amount written with a scale word ("3 Mio. DM") is replaced in that scale; the
    // labels show it in full.
    std::optional<std::string> scaled_text;
    if (CanConvert(source, target)) {
        if (FormelModus)
            AltBetrag = AktuellerKonstantenWert();
        else if (Aenderung)
            AltBetrag = Aenderung->Value;
        // Dereferenced without a test, relying on the CanConvert check above.
        const TNewAmount amount = *FormatNewAmount(settings, AltBetrag, source, target);

        // The panel shows the euro amount in between, so it appears only when neither side is the
        // euro itself, as from DM to a third currency.
        const bool euro_shown = source != currency::EUR && target != currency::EUR;
        EuroPanel.SetVisible(euro_shown);
        if (euro_shown)
            EuroBetragLabel.SetCaption(RoundAndFormat(EuroLineFormat(), amount.Euro) + "…");

        if (FormelModus) {
            NeuBetragLabel.SetCaption(RoundAndFormat(FormelKonstantenFormat(settings, target), amount.Amount));
            if (FormelKonstanten && AktuelleKonstante >= 0 &&
                AktuelleKonstante < static_cast<int>(FormelKonstanten->size())) {
                const TFormelKonstante& k = (*FormelKonstanten)[static_cast<std::size_t>(AktuelleKonstante)];
                AltbetragStringEdit.Select(k.Start, k.Laenge);
            }
        } else {
            NeuBetragLabel.SetCaption(amount.Text);
            // A scale power of 6, as for "Mio.", takes the scaled text for the replacement while
            // the label keeps the full amount. With power 0 the label's text is used.
            if (Aenderung && Aenderung->ScalePower > 0)
                scaled_text = ScaledAmountText(settings, *Aenderung, target, amount.Amount);
        }
    }

    // In a formula this is only a first value: FormelAusgabeZeigen below replaces it with the
    // whole composed formula.
    if (FormelModus) {
        AusgabeBetrag = NeueKonstante();
    } else if (Aenderung) {
        // Without a conversion there is no new amount: the found text stays. A currency
        // outside the lists has no output format to compose with.
        TReplacement r{"", Aenderung->FoundText, ""};
        if (scaled_text)
            r = ComposeReplacement(settings, *scaled_text, Aenderung->FoundText, Aenderung->SymbolFound, source, target,
                                   !Aenderung->SymbolBefore);
        else if (CanConvert(source, target))
            r = ComposeReplacement(settings, NeuBetragLabel.Caption(), Aenderung->FoundText, Aenderung->SymbolFound,
                                   source, target);
        AusgabeVorher = r.AusgabeVorher;
        AusgabeBetrag = r.AusgabeBetrag;
        AusgabeNachher = r.AusgabeNachher;
    }
    if (FormelModus && FormelKonstanten)
        FormelAusgabeZeigen();
    else
        AusgabeBetragEdit.SetText(AusgabeVorher + AusgabeBetrag + AusgabeNachher);
}

Decimal TBestaetigungForm::AktuellerKonstantenWert() const
{
    // Without a walk, or with an index outside the list, a default value is returned instead of
    // reading past the end.
    if (!FormelKonstanten || AktuelleKonstante < 0 || AktuelleKonstante >= static_cast<int>(FormelKonstanten->size()))
        return {};
    return (*FormelKonstanten)[static_cast<std::size_t>(AktuelleKonstante)].Wert;
}

std::string TBestaetigungForm::NeueKonstante() const
{
    // The label keeps the amount of an earlier conversion when nothing converts now; the
    // constant then stays as it stands (an empty replacement).
    if (!CanConvert(SelectedCurrency(QuellWaehrungComboBox), SelectedCurrency(ZielWaehrungComboBox))) return {};
    return NeuBetragLabel.Caption();
}

// Gives the output as it would be after answering Ja now. For a formula the new constant is put
// into a copy of the list, so asking does not record an answer; constants decided earlier keep
// their replacements.
std::string TBestaetigungForm::AusgabeBeiJa() const
{
    if (!FormelModus || !FormelKonstanten || AktuelleKonstante < 0 ||
        AktuelleKonstante >= static_cast<int>(FormelKonstanten->size()))
        return AusgabeBetragEdit.Text();
    std::vector<TFormelKonstante> constants = *FormelKonstanten;
    constants[static_cast<std::size_t>(AktuelleKonstante)].Ersatz = NeueKonstante();
    return FormelZusammensetzen(FormelText, constants);
}

// Composes the formula with the replacements decided so far and marks each constant in bold,
// replaced ones in red. The caller must have checked that FormelKonstanten is set. The text has to
// be in the field before the pieces are selected, as their offsets refer to it.
void TBestaetigungForm::FormelAusgabeZeigen()
{
    std::vector<TFormelStueck> pieces;
    AusgabeBetrag = FormelZusammensetzen(FormelText, *FormelKonstanten, &pieces);
    AusgabeBetragEdit.SetText(AusgabeBetrag);
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        AusgabeBetragEdit.Select(it->Offset, it->Laenge);
        AusgabeBetragEdit.SetSelFormat({fsBold, it->Ersetzt ? clRed : clWindowText});
    }
    // Formatting moved the selection, so the current constant is selected last. This takes the
    // pieces to be in the same order as the constants.
    if (AktuelleKonstante >= 0 && AktuelleKonstante < static_cast<int>(pieces.size())) {
        const TFormelStueck& current = pieces[static_cast<std::size_t>(AktuelleKonstante)];
        AusgabeBetragEdit.Select(current.Offset, current.Laenge);
    }
}

void TBestaetigungForm::KonstanteZeigen()
{
    if (!FormelKonstanten || FormelKonstanten->empty()) return;
    const TFormelKonstante& k = (*FormelKonstanten)[static_cast<std::size_t>(AktuelleKonstante)];
    // The label shows the constant exactly as written, cut out of FormelText. Start and Laenge fit
    // only the text the constants were searched in, and the index must already lie within the
    // list.
    AltBetragLabel.SetCaption(FormelText.substr(k.Start, k.Laenge));
    UmrechnungAnzeigen();
}

// Makes the constant at the caret the current one: the first whose end is not before the caret, or
// the last when the caret lies behind them all. With constants at 1 to 3 and 10 to 13, caret 3
// picks the first, caret 5 the second and caret 20 again the second. The list has to be in text
// order.
void TBestaetigungForm::KonstanteAmCaret()
{
    if (!FormelKonstanten || FormelKonstanten->empty()) return;
    const std::size_t caret = AltbetragStringEdit.SelStart();
    const auto& list = *FormelKonstanten;
    int index = static_cast<int>(list.size()) - 1;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].Start + list[i].Laenge >= caret) {
            index = static_cast<int>(i);
            break;
        }
    AktuelleKonstante = index;
    KonstanteZeigen();
}

// Lets the arrow keys, Home and End move from constant to constant, stopping at both ends. Keys
// pressed with a modifier are left alone.
void TBestaetigungForm::EditKeyDown(TKey& key, TShiftState shift)
{
    if (!FormelKonstanten || FormelKonstanten->empty() || shift != ssNone) return;
    const int last = static_cast<int>(FormelKonstanten->size()) - 1;
    if (key == vk::Home)
        AktuelleKonstante = 0;
    else if (key == vk::End)
        AktuelleKonstante = last;
    else if (key == vk::Left)
        AktuelleKonstante = std::max(0, AktuelleKonstante - 1);
    else if (key == vk::Right)
        AktuelleKonstante = std::min(last, AktuelleKonstante + 1);
    KonstanteZeigen();
    // Other unmodified keys are consumed too, so the edit does not move its caret away from the
    // selected constant.
    key = 0;
}

void TBestaetigungForm::FormKeyDown(TKey& key, TShiftState)
{
    // The digits 1 and 2 answer in any language, while the letters follow the translated words.
    // The key is cleared so that it is not handled a second time.
    if (key == '1' || AnswersKey(key, FixedTranslation(FixedText::AnfangsbuchstabeJa))) {
        Antwort = TAntwort::Ja;
        key = 0;
    } else if (key == '2' || AnswersKey(key, FixedTranslation(FixedText::AnfangsbuchstabeNein))) {
        Antwort = TAntwort::Nein;
        key = 0;
    }
}

TBestaetigungForm::TFormelErgebnis
TBestaetigungForm::FormelUmrechnen(std::string_view formel, TCurrencyId quellwaehrung, TCurrencyId zielwaehrung)
{
    // The client gets a reply whatever happens: a walk that failed is reported as every
    // fault is and leaves the formula as it is, like a cancel.
    try {
        return FormelDurchlaufen(formel, quellwaehrung, zielwaehrung);
    } catch (...) {
        // The formula state is dropped before the fault is reported, so whatever the report sets
        // off no longer finds a half-finished walk.
        FormelModus = false;
        FormelKonstanten.reset();
        Application().HandleException(std::current_exception());
        return {true, "CANCEL"};
    }
}

// Asks about the constants one after the other and returns the formula with the accepted ones
// replaced. A cancel at any point discards the replacements made before it and returns "CANCEL" in
// place of the formula.
TBestaetigungForm::TFormelErgebnis
TBestaetigungForm::FormelDurchlaufen(std::string_view formel, TCurrencyId quellwaehrung, TCurrencyId zielwaehrung)
{
    TFormelErgebnis result{false, std::string(formel)};
    // A walk inside another pending question would take over its window and answers.
    if (IsWaiting()) return {true, "CANCEL"};
    std::vector<TFormelKonstante> found = KonstantenSuchen(formel, SystemDecimalSymbol());
    // A formula without constants comes back unchanged and not cancelled, without the window being
    // shown.
    if (found.empty()) return result;
    FormelKonstanten = std::move(found);

    SetCaption("Tarvolino " + FixedTranslation(FixedText::Umrechnung) + "  " +
               FixedTranslation(FixedText::ExcelFormel));
    InputGroupBox.SetCaption("");
    OutputGroupBox.SetCaption("");
    FormelZurueckButton.SetVisible(true);
    for (TRichEdit* edit : {&AltbetragStringEdit, &AusgabeBetragEdit}) {
        edit->SetColor(clWindow);
        SetBold(*edit, false);
    }
    Show();
    SelectCurrency(QuellWaehrungComboBox, quellwaehrung);
    SelectCurrency(ZielWaehrungComboBox, zielwaehrung);
    Modus = TModus::Fragend;
    AnpassenModus();
    JaButton.SetFocus();

    AltbetragStringEdit.SetText(formel);
    for (const TFormelKonstante& k : *FormelKonstanten) {
        AltbetragStringEdit.Select(k.Start, k.Laenge);
        AltbetragStringEdit.SetSelStyle(fsBold);
    }
    FormelModus = true;
    FormelText = formel;
    AktuelleKonstante = 0;

    // The index may move during the wait, by the back button, the keys or a click, so the constant
    // is looked up only after the answer. Example with three constants: going back from index 2 to
    // 1 and answering Ja sets the replacement of 1, then asks about 2 again.
    while (AktuelleKonstante < static_cast<int>(FormelKonstanten->size()) && !result.Abgebrochen) {
        KonstanteZeigen();
        // If the window is hidden without a close, this and the following waits return Nein, so
        // the walk runs to its end with the earlier replacements kept.
        const TAntwort answer = WarteAufEingabe();
        auto& current = (*FormelKonstanten)[static_cast<std::size_t>(AktuelleKonstante)];
        if (answer == TAntwort::Abbrechen)
            result.Abgebrochen = true;
        else if (answer == TAntwort::Ja)
            current.Ersatz = NeueKonstante();
        else if (answer == TAntwort::Nein)
            current.Ersatz.clear();
        ++AktuelleKonstante;
    }
    // After a full walk the index equals the list's size; it is set to the last constant so that
    // the final display has a valid one.
    AktuelleKonstante = static_cast<int>(FormelKonstanten->size()) - 1;
    if (!result.Abgebrochen) {
        // The last answer is not yet in the output field, so it is composed once more before its
        // text is read. The formula mode must still be on for this and is ended only afterwards.
        UmrechnungAnzeigen();
        result.Ergebnis = AusgabeBetragEdit.Text();
    } else {
        result.Ergebnis = "CANCEL";
    }
    FormelModus = false;
    FormelKonstanten.reset();
    return result;
}

}  // namespace tarvolino
