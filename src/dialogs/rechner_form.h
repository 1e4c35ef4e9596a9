// The currency calculator: one row per shown currency; an amount typed into any row is
// converted into every other shown currency at once, rounded by one of four precision
// modes. Created hidden, once; shown and hidden by the tray, the hot key, the DDE
// commands and the confirmation dialog.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "money/currency.h"
#include "dialogs/rechner_werte.h"
#include "ui/actions.h"
#include "ui/form.h"
#include "ui/menu.h"
#include "ui/misc_controls.h"
#include "ui/numeric_edit.h"

namespace tarvolino {

struct TSettings;

// What the calculator reaches outside itself; empty members do nothing.
struct TRechnerHooks {
    std::function<TSettings&()> Settings;  // required: the active configuration (read, and the precision set)
    std::function<void()> ShowSettings;    // the settings dialog on its calculator page
    std::function<void(int topic)> ShowHelp;
    std::function<void()> ShowHelpContents;
    std::function<void()> ShowAbout;
    // The web-site item: its caption is the address, the tray window's launcher opens it.
    std::string WebsiteAddress;
    std::function<void()> OpenWebsite;
    // The clipboard search ignores the next change (the calculator's own copy or cut).
    std::function<void()> SkipNextClipboardChange;
    // Fills (or, with an empty function, clears) the second settings-applied slot.
    std::function<void(std::function<void()>)> SetSettingsHandler;
    std::function<void(TForm&)> RestorePosition;  // under "CalculatorForm"
    std::function<void(TForm&)> SavePosition;
};

class TRechnerForm final : public TForm {
public:
    static constexpr int HelpTopic = 1100;
    static constexpr int Zeilen = currency::Count;

    explicit TRechnerForm(TRechnerHooks hooks);
    ~TRechnerForm() override;

    void WertSetzen(TCurrencyId Waehrung, bool EingabeZeigen, const Decimal& Betrag);
    void RechnerEinrichten();
    void EingabeAnzeigen();
    void WerteAnzeigen(bool Leeren);
    void ZeileHervorheben();

    // The row that shows currency `c`, -1 when none does.
    int ZeileVon(TCurrencyId c) const;

    // The controls of each row, column by column.
    std::array<TNumericEdit*, Zeilen> Felder{};
    std::array<TLabel*, Zeilen> Codes{};
    std::array<TImage*, Zeilen> Flaggen{};
    std::array<TLabel*, Zeilen> Namen{};
    std::array<TLabel*, Zeilen> Kurse{};

    TMainMenu& MainMenu1;
    TMenuItem& Anzeige1;
    TMenuItem& Einstellungenndern1;
    TMenuItem& Schlieen1;
    TMenuItem& Einstellungen2;
    TMenuItem& hochgenauMenuItem;
    TMenuItem& kleinsteUeberweisungMenuItem;
    TMenuItem& kleinsteMuenzeMenuItem;
    TMenuItem& lautEinstellungenMenuItem;
    TMenuItem& Hilfe2;
    TMenuItem& Whrungsrechner1;
    TMenuItem& Inhalt1;
    TMenuItem& Infober1;
    TMenuItem& RechnerWebsiteMenuItem;

    TActionList& ActionList1;
    TAction& Copy1;
    TAction& Cut1;
    TAction& Paste1;

    // State.
    TRechnerWerte Werte{};
    TCurrencyId AktuelleWaehrung = currency::EUR;
    TCurrencyId VorherigeWaehrung = currency::EUR;
    bool AenderungenAktiv = true;
    bool ImAnzeigen = false;
    // Columns: amount, code, flag, name, rate, as designed in row 1.
    std::array<int, 5> SpaltenLinks{};
    std::array<int, 5> SpaltenBreiten{};
    int Fensterbreite = 0;
    int Fensterhoehe = 0;
    int Zeilenabstand = 0;

private:
    TSettings& Settings() const { return hooks_.Settings(); }
    void BuildRows();
    void BuildMenu();
    void ZeileEinrichten(int zeile, bool gezeigt);
    void SetRowFont(int zeile, bool fett);
    void FeldGeaendert(TNumericEdit& feld);
    void FeldUmrechnen(TNumericEdit& feld);
    void FormKeyDown(TKey& key, TShiftState shift);
    void GenauigkeitSetzen(int genauigkeit);
    TNumericEdit* AktivesFeld() const;

    TRechnerHooks hooks_;
};

}  // namespace tarvolino
