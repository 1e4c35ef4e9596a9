// The confirmation dialog: shows each change a session finds, lets the user pick source
// and target currency and answer Ja, Nein or Abbrechen, and walks spreadsheet formulas
// constant by constant.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/confirmation.h"
#include "core/formula_constants.h"
#include "ui/buttons.h"
#include "ui/containers.h"
#include "ui/edits.h"
#include "ui/form.h"
#include "ui/lists.h"
#include "ui/misc_controls.h"

namespace tarvolino {

struct TSettings;
class TBestaetigungForm;

// Fragend: a change waits for Ja or Nein. Laufend: the session runs without asking
// (Anhalten is shown). Angehalten: the user paused the run (Fortsetzen is shown).
enum class TModus { Angehalten, Laufend, Fragend };

// What the dialog reaches outside itself; empty members do nothing.
struct TBestaetigungHooks {
    std::function<const TSettings&()> Settings{};  // required: the active configuration
    std::function<void()> ShowSettings{};
    std::function<void(const Decimal& value, TCurrencyId currency)> ShowCalculator{};
    std::function<void(int topic)> ShowHelp{};
    // Fills (or, with empty functions, clears) the settings-applied slots of the dialog's
    // currency lists and of its conversion.
    std::function<void(std::function<void()> currency_lists, std::function<void()> conversion)> SetSettingsHandlers{};
    std::function<void(TForm&)> RestorePosition{};  // under "ConfirmForm"
    std::function<void(TForm&)> SavePosition{};
    // Where nobody can answer (a native program without a screen): runs instead of the
    // wait for input and answers through the dialog's own buttons.
    std::function<void(TBestaetigungForm&)> AnswerUnattended{};
};

class TBestaetigungForm final : public TForm, public IConfirmation {
public:
    static constexpr int HelpTopic = 1090;

    explicit TBestaetigungForm(TBestaetigungHooks hooks);
    ~TBestaetigungForm() override;

    // IConfirmation
    void PrepareForSession(bool show) override;
    bool AenderungAnzeigen(const TGeplanteAenderung& aenderung, bool warten, std::string_view klient) override;
    TReplacement Ausgabe() const override { return {AusgabeVorher, AusgabeBetrag, AusgabeNachher}; }
    TStoppzustand Stoppzustand() const override { return Stoppzustand_; }
    bool IsWaiting() const override { return waiting_ > 0; }
    bool IsVisible() const override { return Visible(); }
    void Hide() override { TForm::Hide(); }

    struct TFormelErgebnis {
        bool Abgebrochen = false;
        std::string Ergebnis;
    };
    // A failed walk is reported (Application().HandleException) and comes back as "CANCEL".
    TFormelErgebnis FormelUmrechnen(std::string_view formel, TCurrencyId quellwaehrung, TCurrencyId zielwaehrung);

    // What the output becomes when the user says "Ja" now: in a formula walk, the formula
    // with the constant in question replaced too.
    std::string AusgabeBeiJa() const;

    void AnpassenModus();
    void AnpassenHinweise();
    TAntwort WarteAufEingabe();
    void UmrechnungAnzeigen();
    void WaehrungslistenAktualisieren();

    // Controls, in creation order.
    TGroupBox& InputGroupBox;
    TButton& FormelZurueckButton;
    TRichEdit& AltbetragStringEdit;
    TGroupBox& QuellwaehrungGroupBox;
    TLabel& AltBetragLabel;
    TComboBox& QuellWaehrungComboBox;
    TPanel& EuroPanel;
    TImage& EuroImage;
    TLabel& EuroLabel;
    TLabel& EuroBetragLabel;
    TGroupBox& ZielwaehrungGroupBox;
    TLabel& NeuBetragLabel;
    TComboBox& ZielWaehrungComboBox;
    TGroupBox& OutputGroupBox;
    TRichEdit& AusgabeBetragEdit;
    TButton& HilfeButton;
    TButton& EinstellungenButton;
    TButton& JaButton;
    TButton& NeinButton;
    TButton& AnhaltenButton;
    TButton& AbbrechenButton;
    TButton& Button2;

    // State.
    TAntwort Antwort = TAntwort::Keine;
    TModus Modus = TModus::Laufend;
    TStoppzustand Stoppzustand_ = TStoppzustand::Keiner;
    // A copy of the change shown last: the settings may recompute it after the answer,
    // when the session's record may be gone.
    std::optional<TGeplanteAenderung> Aenderung;
    Decimal AltBetrag;
    bool FormelModus = false;
    std::optional<std::vector<TFormelKonstante>> FormelKonstanten;
    int AktuelleKonstante = 0;
    std::string FormelText;
    std::string AusgabeVorher, AusgabeBetrag, AusgabeNachher;
    bool HinweiseAn = false;

private:
    const TSettings& Settings() const { return hooks_.Settings(); }
    void Abbrechen();
    TFormelErgebnis FormelDurchlaufen(std::string_view formel, TCurrencyId quellwaehrung, TCurrencyId zielwaehrung);
    // The replacement of the current constant: empty (it stays) when nothing converts.
    std::string NeueKonstante() const;
    // The value of the constant in question of a formula walk; zero outside one.
    Decimal AktuellerKonstantenWert() const;
    void KonstanteZeigen();
    void KonstanteAmCaret();
    void FormelAusgabeZeigen();
    void FormKeyDown(TKey& key, TShiftState shift);
    void EditKeyDown(TKey& key, TShiftState shift);

    TBestaetigungHooks hooks_;
    int waiting_ = 0;
};

}  // namespace tarvolino
