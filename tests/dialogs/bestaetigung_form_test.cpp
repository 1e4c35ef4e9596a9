/*
 * Drives the confirmation dialog through a headless message loop and checks what it shows, answers
 * and writes. A test queues clicks or keys first and then calls the dialog, which blocks until one
 * of them answers; the replacement is read from the form afterwards, or from the engine when that
 * does the asking. Settings reach the form by reference through its hooks, so a test changes them
 * between calls without building a new form. The later tests draw the currency list and its flags
 * into bitmaps and probe single pixels.
 */
#include "dialogs/bestaetigung_form.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>

#include "dialogs/currency_list.h"
#include "core/engine.h"
#include "money/regional.h"
#include "core/test_settings.h"
#include "i18n/translation.h"
#include "platform/headless/headless_private_profile.h"
#include "support/headless_app.h"
#include "ui/simulate.h"
#include "test_paths.h"

namespace tarvolino {
namespace {

// Members are destroyed in reverse order, so the form goes first, while the application, the
// settings and the slots captured by its hooks still exist. Keep the form last when adding
// members.
class BestaetigungFormTest : public ::testing::Test {
protected:
    // The body runs after the member initialisers, so the form already exists when the
    // translations start; the destructor body ends them before the form goes.
    BestaetigungFormTest() { StartTranslationsFromFile(profile, test_paths::Source("data/i18n.dat")); }
    ~BestaetigungFormTest() override { EndTranslations(); }

    // Builds an amount without a scale word; a test that needs one sets the scale fields itself.
    // Without a found symbol the dialog names the currency by its code, so "200" becomes "(DEM
    // 200)".
    TGeplanteAenderung Change(double value, std::string found, bool symbol = true, TCurrencyId currency = currency::DEM)
    {
        TGeplanteAenderung c;
        c.Currency = currency;
        c.Value = *Decimal::FromDouble(value);
        c.FoundText = std::move(found);
        c.SymbolFound = symbol;
        return c;
    }

    // Shows the change, lets the user act once the dialog waits, returns the answer.
    bool Ask(const TGeplanteAenderung& change, std::function<void()> act)
    {
        // The action must be queued before the call, because the call returns only once the dialog
        // is answered.
        app.WhenIdle(std::move(act));
        // The second argument makes the dialog wait for an answer. Tests that pass false get the
        // result at once and queue nothing.
        return form->AenderungAnzeigen(change, true, "Word");
    }

    HeadlessPrivateProfile profile;
    ScopedRegionalValues regional{CapturedRegionalValues{',', '.'}};
    testing::HeadlessApp app;
    TSettings settings = testing::GermanSettings();
    std::function<void()> first_slot, third_slot;
    std::vector<int> help_topics;
    // The settings hook hands out the fixture's own object, so a change made by a test counts at
    // the next read. The handlers are only stored, which lets a test fire a settings notification
    // itself and see when the form withdraws them.
    TBestaetigungHooks hooks{.Settings = [this]() -> const TSettings& { return settings; },
                             .ShowHelp = [this](int topic) { help_topics.push_back(topic); },
                             .SetSettingsHandlers =
                                 [this](std::function<void()> currency_lists, std::function<void()> conversion) {
                                     first_slot = std::move(currency_lists);
                                     third_slot = std::move(conversion);
                                 }};
    std::unique_ptr<TBestaetigungForm> form = std::make_unique<TBestaetigungForm>(hooks);
};

TEST_F(BestaetigungFormTest, AnswersByButtonAndKey)
{
    struct Case {
        const char* how;
        std::function<void(TBestaetigungForm&)> act;
        bool accepted;
        // Nein and Abbrechen both return false; only this state tells a declined change from a
        // cancelled run.
        TStoppzustand stopp;
    };
    const Case cases[] = {
        {"Ja button", [](TBestaetigungForm& f) { user::Click(f.JaButton); }, true, TStoppzustand::Keiner},
        {"Enter", [](TBestaetigungForm& f) { user::PressKey(f, vk::Return); }, true, TStoppzustand::Keiner},
        {"key 1", [](TBestaetigungForm& f) { user::PressKey(f, '1'); }, true, TStoppzustand::Keiner},
        {"initial letter J", [](TBestaetigungForm& f) { user::PressKey(f, 'J'); }, true, TStoppzustand::Keiner},
        {"Nein button", [](TBestaetigungForm& f) { user::Click(f.NeinButton); }, false, TStoppzustand::Keiner},
        {"key 2", [](TBestaetigungForm& f) { user::PressKey(f, '2'); }, false, TStoppzustand::Keiner},
        {"initial letter N", [](TBestaetigungForm& f) { user::PressKey(f, 'N'); }, false, TStoppzustand::Keiner},
        {"Abbrechen button", [](TBestaetigungForm& f) { user::Click(f.AbbrechenButton); }, false, TStoppzustand::Abgebrochen},
        {"Esc", [](TBestaetigungForm& f) { user::PressKey(f, vk::Escape); }, false, TStoppzustand::Abgebrochen},
    };
    for (const Case& c : cases) {
        // The rows share one form, so each begins a session of its own.
        form->PrepareForSession(true);
        const TGeplanteAenderung change = Change(100, "DM 100");
        EXPECT_EQ(Ask(change, [&] { c.act(*form); }), c.accepted) << c.how;
        EXPECT_EQ(form->Stoppzustand(), c.stopp) << c.how;
        EXPECT_FALSE(form->IsWaiting());
        // An action left over would mean that the dialog returned without waiting for it.
        EXPECT_EQ(app.loop.ScriptedActionsLeft(), 0u) << c.how;
    }
}

TEST_F(BestaetigungFormTest, ShowsTheConversionAndTheTargetResetsPerChange)
{
    form->PrepareForSession(true);
    const TGeplanteAenderung first = Change(100, "DM 100");
    // The checks run inside the action because the window shows the change only while it waits. A
    // failed ASSERT leaves just this lambda, before the click on Ja, and the wait would then have
    // no answer.
    EXPECT_TRUE(Ask(first, [&] {
        EXPECT_EQ(form->Caption(), "Tarvolino Umrechnung (Word)");
        EXPECT_EQ(form->AltbetragStringEdit.Text(), "DM 100");
        EXPECT_EQ(form->AltBetragLabel.Caption(), "100,00");
        EXPECT_EQ(form->NeuBetragLabel.Caption(), "51,13");
        EXPECT_FALSE(form->EuroPanel.Visible());  // the target is the euro
        EXPECT_EQ(form->AusgabeBetragEdit.Text(), "€ 51,13 (DM 100)");
        EXPECT_TRUE(form->JaButton.Visible());
        EXPECT_FALSE(form->AnhaltenButton.Visible());
        // The user picks French francs: the euro panel shows the intermediate euro.
        ASSERT_TRUE(user::Pick(form->ZielWaehrungComboBox, form->ZielWaehrungComboBox.IndexOfData(currency::FRF)));
        EXPECT_TRUE(form->EuroPanel.Visible());
        // The conversion goes through the euro: 100 / 1.95583 = 51.1292 euros, times 6.55957 gives
        // 335.39 francs. The dots mark that the euro figure is cut and not exact.
        EXPECT_EQ(form->EuroBetragLabel.Caption(), "51,1292…");
        EXPECT_EQ(form->AusgabeBetragEdit.Text(), "FRF 335,39 (DM 100)");
        user::Click(form->JaButton);
    }));
    EXPECT_EQ(form->Ausgabe().Joined(), "FRF 335,39 (DM 100)");
    // After the answer the window shows the running state.
    EXPECT_EQ(form->Modus, TModus::Laufend);
    EXPECT_TRUE(form->AnhaltenButton.Visible());
    EXPECT_FALSE(form->JaButton.Visible());

    // The next change starts with the configured target again.
    const TGeplanteAenderung second = Change(200, "200", false);
    // No wait this time, so the call itself accepts. The francs picked for the first change must
    // not carry over: 200 DEM give 102.26 euros.
    EXPECT_TRUE(form->AenderungAnzeigen(second, false, "Word"));
    EXPECT_EQ(SelectedCurrency(form->ZielWaehrungComboBox), currency::EUR);
    EXPECT_EQ(form->Ausgabe().Joined(), "€ 102,26 (DEM 200)");
}

// The dialog writes the same replacement the engine writes without it: in the scale of
// the found amount, with the new symbol where the old one stood.
TEST_F(BestaetigungFormTest, AScaledAmountIsReplacedInItsScale)
{
    settings.OutputReplace = true;
    form->PrepareForSession(true);
    TGeplanteAenderung change = Change(3000000, "3 Mio. DM");
    // The value is already the full 3000000; the power of ten only says how to write the result.
    // Start and length mark "Mio." inside the found text: offset 2, four characters.
    change.ScalePower = 6;
    change.ScaleStart = 2;
    change.ScaleLength = 4;
    EXPECT_TRUE(Ask(change, [&] {
        // The label shows the full amount while the output is scaled back: 1533875.64 / 1000000
        // gives 1,53. In francs the same amount is 10061565, hence 10,06.
        EXPECT_EQ(form->NeuBetragLabel.Caption(), "1.533.875,64");
        EXPECT_EQ(form->AusgabeBetragEdit.Text(), "1,53 Mio. €");
        ASSERT_TRUE(user::Pick(form->ZielWaehrungComboBox, form->ZielWaehrungComboBox.IndexOfData(currency::FRF)));
        EXPECT_EQ(form->AusgabeBetragEdit.Text(), "10,06 Mio. FRF");
        user::Click(form->JaButton);
    }));
    EXPECT_EQ(form->Ausgabe().Joined(), "10,06 Mio. FRF");
}

TEST_F(BestaetigungFormTest, PauseTogglesAndCancelLeavesIt)
{
    form->PrepareForSession(true);
    EXPECT_EQ(form->Modus, TModus::Laufend);
    // Settings and help are open only while the run is paused; resuming locks them again.
    EXPECT_FALSE(form->EinstellungenButton.Enabled());
    EXPECT_FALSE(form->HilfeButton.Enabled());
    ASSERT_TRUE(user::Click(form->AnhaltenButton));
    EXPECT_EQ(form->Modus, TModus::Angehalten);
    EXPECT_EQ(form->AnhaltenButton.Caption(), FixedTranslation(FixedText::FortsetzenSC));
    EXPECT_TRUE(form->EinstellungenButton.Enabled());
    ASSERT_TRUE(user::Click(form->HilfeButton));
    EXPECT_EQ(help_topics, std::vector<int>{1090});
    ASSERT_TRUE(user::Click(form->AnhaltenButton));
    EXPECT_EQ(form->Modus, TModus::Laufend);
    EXPECT_EQ(form->AnhaltenButton.Caption(), FixedTranslation(FixedText::AnhaltenSC));

    // Cancelling from the paused state also has to leave it, or the next session would begin with
    // a paused window.
    user::Click(form->AnhaltenButton);
    user::Click(form->AbbrechenButton);
    EXPECT_EQ(form->Modus, TModus::Laufend);
    EXPECT_EQ(form->Stoppzustand(), TStoppzustand::Abgebrochen);
}

TEST_F(BestaetigungFormTest, SettingsNotificationsWhileShownOnly)
{
    // The form registers its handlers on Show and clears them on Hide, so a settings change never
    // reaches a hidden window.
    EXPECT_FALSE(first_slot);
    form->Show();
    ASSERT_TRUE(first_slot && third_slot);
    const TGeplanteAenderung change = Change(100, "DM 100");
    // A change must be on display first, as the conversion handler recomputes the one last shown.
    form->AenderungAnzeigen(change, false, "Word");
    settings.OutputReplace = true;
    // The handler rewrites the output in place: with replacing switched on, the bracketed old
    // amount disappears without a new change being shown.
    third_slot();
    EXPECT_EQ(form->AusgabeBetragEdit.Text(), "€ 51,13");
    settings.CustomCurrency2Symbol = "XAU";
    first_slot();
    // The eleven fixed currencies take rows 0 to 10. The first custom currency has no symbol and
    // no row, so the second one lands on row 11.
    EXPECT_EQ(form->ZielWaehrungComboBox.IndexOfData(currency::CUS2), 11);
    form->Hide();
    EXPECT_FALSE(first_slot);
    EXPECT_FALSE(third_slot);
}

TEST_F(BestaetigungFormTest, EngineShowsTheDialogAndACancelStopsTheRun)
{
    // The second service pumps the application's messages, so the window stays alive while the
    // engine works.
    TEngineServices services{[this]() -> const TSettings& { return settings; }, [] { Application().ProcessMessages(); },
                             [](TEngineMessage, const std::string& text) { ADD_FAILURE() << text; },
                             [](const std::string&) { return 6; }, [] {}};
    TConversionEngine engine(services, *form);
    const std::int32_t handle = engine.InitEngine();
    // The last argument asks for the dialog, so opening the session shows the window and closing
    // it hides it again.
    const int s = engine.OpenSession(handle, "WinWord7", true);
    EXPECT_TRUE(form->Visible());
    EXPECT_TRUE(form->AbbrechenButton.Focused());
    engine.TransferText(handle, s, "DM 100 und DM 200");
    ASSERT_EQ(engine.FindNextChange(handle, s).Found, 1);
    app.WhenIdle([&] { user::PressKey(*form, vk::Escape); });
    // The cancelled change itself is only declined; the stop shows at the next one. That second
    // change is still found, but its confirmation returns without a wait, which is why no further
    // action is queued.
    EXPECT_EQ(engine.ConfirmChange(handle, s, true).Status, TConfirmStatus::Declined);
    ASSERT_EQ(engine.FindNextChange(handle, s).Found, 1);
    EXPECT_EQ(engine.ConfirmChange(handle, s, true).Status, TConfirmStatus::Stopped);  // not asked again
    engine.CloseSession(handle, s);
    EXPECT_FALSE(form->Visible());
}

TEST_F(BestaetigungFormTest, WithoutARateTheFoundTextStaysInsteadOfTheLastAmount)
{
    const TGeplanteAenderung dem = Change(100, "DM 100");
    // Leaves 51,13 in the labels, so that a result taken from them would show up in the next
    // change.
    form->AenderungAnzeigen(dem, false, "Word");
    EXPECT_EQ(form->Ausgabe().Joined(), "€ 51,13 (DM 100)");
    // Custom currency 1 has no rate: nothing converts, and the amount shown before must
    // not end up in the document.
    const TGeplanteAenderung custom = Change(7, "7 XAU", true, currency::CUS1);
    EXPECT_FALSE(form->AenderungAnzeigen(custom, false, "Word")) << "declined: nothing was converted";
    // The found text sits alone in the middle piece with nothing before or after it, so writing
    // the pieces back leaves the document as it was.
    EXPECT_EQ(form->Ausgabe(), (TReplacement{"", "7 XAU", ""}));
    EXPECT_EQ(form->NeuBetragLabel.Caption(), "51,13");  // the labels keep their texts
}

// Regression: a currency outside its list (a custom currency without symbol, a default
// target that a client stored out of range) threw std::out_of_range out of the dialog.
TEST_F(BestaetigungFormTest, CurrenciesOutsideTheListsLeaveTheFoundText)
{
    struct Case {
        const char* what;
        TCurrencyId source;
        // A plain integer, because a client can store any number as the default target, even a
        // negative one.
        int target;
    };
    const Case cases[] = {
        {"default target out of range", currency::DEM, 20},
        {"default target negative", currency::DEM, -1},
        {"default target a custom currency without symbol", currency::DEM, currency::CUS2},
        {"source a custom currency without symbol", currency::CUS3, currency::EUR},
    };
    // Both modes are tried because they build the output differently: adding could still leave
    // brackets round the found text where replacing would not.
    for (const bool replace : {false, true}) {
        settings.OutputReplace = replace;
        for (const Case& c : cases) {
            // A conversion first, whose amount must not leak into the next change.
            settings.OutputDefaultCurrency = 0;
            form->AenderungAnzeigen(Change(100, "DM 100"), false, "Word");
            ASSERT_EQ(form->NeuBetragLabel.Caption(), "51,13");
            settings.OutputDefaultCurrency = c.target;
            // Starts as false so that a throw inside the macro cannot leave it uninitialised for
            // the check below.
            bool accepted = false;
            EXPECT_NO_THROW(accepted = form->AenderungAnzeigen(Change(7, "7 XY", true, c.source), false, "Word"))
                << c.what;
            EXPECT_FALSE(accepted) << c.what << ": declined, nothing was converted";
            EXPECT_EQ(form->Ausgabe(), (TReplacement{"", "7 XY", ""})) << c.what;
            EXPECT_EQ(form->AusgabeBetragEdit.Text(), "7 XY") << c.what;
        }
    }

    // The same through the engine, which asks the dialog.
    settings.OutputDefaultCurrency = 20;
    TEngineServices services{[this]() -> const TSettings& { return settings; }, [] {},
                             [](TEngineMessage, const std::string& text) { ADD_FAILURE() << text; },
                             [](const std::string&) { return 6; }, [] {}};
    TConversionEngine engine(services, *form);
    const std::int32_t handle = engine.InitEngine();
    const int s = engine.OpenSession(handle, "WinWord7", false);
    engine.TransferText(handle, s, "Summe DM 100 heute");
    ASSERT_EQ(engine.FindNextChange(handle, s).Found, 1);
    TConfirmResult result;
    EXPECT_NO_THROW(result = engine.ConfirmChange(handle, s, false));
    EXPECT_EQ(result.Status, TConfirmStatus::Declined);
    // The pieces cover only the found amount, not the words around it, so an unchanged amount
    // comes back as exactly "DM 100".
    EXPECT_EQ(result.Pieces.Joined(), "DM 100");
    // A custom target without rate: no "0,00 (DM 100)", the change is declined.
    settings.OutputDefaultCurrency = currency::CUS2;
    // The text is transferred again because the first change has already been answered; the
    // session itself stays open.
    engine.TransferText(handle, s, "Summe DM 100 heute");
    ASSERT_EQ(engine.FindNextChange(handle, s).Found, 1);
    result = engine.ConfirmChange(handle, s, false);
    EXPECT_EQ(result.Status, TConfirmStatus::Declined);
    EXPECT_EQ(result.Pieces.Joined(), "DM 100");
}

// Regression: a formula walked without a conversion (no source, or a target outside the
// list) got the amount of the previous conversion written into its constants.
TEST_F(BestaetigungFormTest, FormulaWithoutConversionKeepsItsConstants)
{
    // The two ways to have no conversion, on either side: an undefined source or one without a
    // rate, and a target that is undefined or beyond the list.
    const std::pair<TCurrencyId, TCurrencyId> pairs[] = {{currency::UNDEF, currency::EUR},
                                                         {currency::CUS1, currency::EUR},
                                                         {currency::DEM, currency::UNDEF},
                                                         {currency::DEM, 200}};
    for (const auto& [source, target] : pairs) {
        form->AenderungAnzeigen(Change(100, "DM 100"), false, "Word");
        ASSERT_EQ(form->NeuBetragLabel.Caption(), "51,13");
        // One click for each constant of "=5+10". Even without a conversion the walk stops at each
        // of them and waits.
        app.WhenIdle([&] { user::Click(form->JaButton); });
        app.WhenIdle([&] { user::Click(form->JaButton); });
        TBestaetigungForm::TFormelErgebnis result;
        EXPECT_NO_THROW(result = form->FormelUmrechnen("=5+10", source, target));
        // Ja on a constant that cannot be converted is no cancel: the walk runs to its end and
        // hands the formula back unchanged.
        EXPECT_FALSE(result.Abgebrochen);
        EXPECT_EQ(result.Ergebnis, "=5+10") << int(source) << " to " << int(target);
        EXPECT_EQ(app.loop.ScriptedActionsLeft(), 0u);
    }
}

// Without a screen the hook answers each wait at once through the dialog's buttons; no
// user action is scripted, so a wait that stayed would fail the test.
TEST_F(BestaetigungFormTest, AnUnattendedAnswerEndsEveryWaitAsTheButtonDoes)
{
    std::vector<std::string> asked;
    // A copy, so that the fixture's own form keeps waiting for scripted actions.
    TBestaetigungHooks unattended = hooks;
    unattended.AnswerUnattended = [&asked](TBestaetigungForm& dialog) {
        // Records what the window showed at the moment of asking, before the click moves it on.
        asked.push_back(dialog.AltbetragStringEdit.Text() + " -> " + dialog.AusgabeBetragEdit.Text());
        dialog.JaButton.Click();
    };
    TBestaetigungForm dialog(unattended);
    dialog.PrepareForSession(true);
    EXPECT_TRUE(dialog.AenderungAnzeigen(Change(100, "DM 100"), true, "Word"));
    EXPECT_FALSE(dialog.IsWaiting());
    const TBestaetigungForm::TFormelErgebnis walked = dialog.FormelUmrechnen("=100+200", currency::DEM, currency::EUR);
    EXPECT_FALSE(walked.Abgebrochen);
    EXPECT_EQ(walked.Ergebnis, "=51,13+102,26");
    // One wait for the change and one for each of the two constants, 100 and 200.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0], "DM 100 -> € 51,13 (DM 100)");
    EXPECT_EQ(app.loop.ScriptedActionsLeft(), 0u);
}

// Whatever fails inside, the confirmation and the formula walk answer their caller.
TEST_F(BestaetigungFormTest, AFaultInTheConfirmationOrTheFormulaWalkIsReportedAndTheClientAnswered)
{
    // Lets the dialog and the session be set up normally; from the moment it turns true, each read
    // of the settings through the dialog's hook throws.
    bool failing = false;
    TBestaetigungHooks failingHooks = hooks;
    failingHooks.Settings = [&]() -> const TSettings& {
        if (failing) throw std::runtime_error("the configuration is gone");
        return settings;
    };
    TBestaetigungForm dialog(failingHooks);
    std::vector<std::string> reported;
    // Rethrowing is the only way to get at the message behind an exception_ptr.
    const auto report = [&reported](std::exception_ptr fault) {
        try {
            std::rethrow_exception(fault);
        } catch (const std::exception& e) {
            reported.push_back(e.what());
        }
    };
    // The engine reads the settings through this working service, so the fault can arise only
    // inside the dialog. The reporter goes in last, and the engine hands it what the confirmation
    // throws.
    TEngineServices services{[this]() -> const TSettings& { return settings; }, [] {},
                             [](TEngineMessage, const std::string& text) { ADD_FAILURE() << text; },
                             [](const std::string&) { return IdYes; }, [] {}, report};
    TConversionEngine engine(services, dialog);
    const std::int32_t handle = engine.InitEngine();
    const int s = engine.OpenSession(handle, "WinWord7", false);
    engine.TransferText(handle, s, "DM 100");
    ASSERT_EQ(engine.FindNextChange(handle, s).Found, 1);

    failing = true;
    TConfirmResult confirmed;
    EXPECT_NO_THROW(confirmed = engine.ConfirmChange(handle, s, false));
    // A fault counts as a declined change: the client gets its own text back and can carry on.
    EXPECT_EQ(confirmed.Status, TConfirmStatus::Declined);
    EXPECT_EQ(confirmed.Pieces.Joined(), "DM 100");
    EXPECT_EQ(reported, std::vector<std::string>{"the configuration is gone"});

    // The walk reports as every fault of the program does, through the application.
    app.app.OnException = report;
    TBestaetigungForm::TFormelErgebnis walked;
    EXPECT_NO_THROW(walked = dialog.FormelUmrechnen("=5+10", currency::DEM, currency::EUR));
    // Here a fault ends as a cancel would, with "CANCEL" instead of a half converted formula.
    EXPECT_TRUE(walked.Abgebrochen);
    EXPECT_EQ(walked.Ergebnis, "CANCEL");
    // The walk's state must be gone after a fault too, or the next single change would be handled
    // as part of a formula.
    EXPECT_FALSE(dialog.FormelModus);
    EXPECT_FALSE(dialog.FormelKonstanten.has_value());
    EXPECT_EQ(reported.size(), 2u);
    // The reporter refers to a local vector, so it must be detached before this test returns.
    app.app.OnException = nullptr;
    failing = false;
}

TEST_F(BestaetigungFormTest, HidingTheWindowEndsAPendingWaitAsNein)
{
    form->PrepareForSession(true);
    const TGeplanteAenderung change = Change(100, "DM 100");
    // Without an answer from Hide the call would go on waiting for a window nobody can see. The
    // run is not stopped, so later changes are still offered.
    EXPECT_FALSE(Ask(change, [&] { form->Hide(); }));
    EXPECT_EQ(form->Stoppzustand(), TStoppzustand::Keiner);
}

TEST_F(BestaetigungFormTest, FormulaWalkWithNavigation)
{
    // Ja converts 5; then "<<" goes back to it and Nein restores it; the walk goes on
    // after it: 10 Ja, then End (stays on 20) and Ja.
    int step = 0;
    // Each call serves one wait and queues itself for the next, up to the fourth. More would stay
    // in the queue and act on the second walk below.
    std::function<void()> next = [&] {
        ++step;
        switch (step) {
        case 1:
            EXPECT_EQ(form->AltBetragLabel.Caption(), "5");
            EXPECT_TRUE(form->FormelZurueckButton.Visible());
            user::Click(form->JaButton);
            break;
        case 2:
            EXPECT_EQ(form->AltBetragLabel.Caption(), "10");
            // Going back does not end the wait, so both buttons are used in one step. The formula
            // then shows 5 as 2,56, and Nein puts the original 5 back.
            user::Click(form->FormelZurueckButton);
            EXPECT_EQ(form->AltBetragLabel.Caption(), "5");
            EXPECT_EQ(form->AusgabeBetragEdit.Text(), "=2,56+10+20");
            user::Click(form->NeinButton);
            break;
        case 3:
            EXPECT_EQ(form->AltBetragLabel.Caption(), "10");
            user::Click(form->JaButton);
            break;
        case 4:
            // Home and End choose the first and the last constant, index 0 and 2 here, and are
            // pressed with the focus in the field that shows the old formula.
            user::Focus(form->AltbetragStringEdit);
            user::PressKey(*form, vk::Home);
            EXPECT_EQ(form->AktuelleKonstante, 0);
            user::PressKey(*form, vk::End);
            EXPECT_EQ(form->AktuelleKonstante, 2);
            EXPECT_EQ(form->AltBetragLabel.Caption(), "20");
            user::Click(form->JaButton);
            break;
        }
        if (step < 4) app.WhenIdle(next);
    };
    app.WhenIdle(next);
    const auto result = form->FormelUmrechnen("=5+10+20", currency::DEM, currency::EUR);
    EXPECT_FALSE(result.Abgebrochen);
    // 5 was restored by Nein, 10 / 1.95583 gives 5,11 and 20 gives 10,23.
    EXPECT_EQ(result.Ergebnis, "=5+5,11+10,23");
    EXPECT_FALSE(form->FormelKonstanten.has_value());

    // The converted constants are bold, and red where replaced.
    const TCharFormat replaced = form->AusgabeBetragEdit.CharFormatAt(3);
    EXPECT_EQ(replaced.color, clRed);

    app.WhenIdle([&] { user::Click(form->AbbrechenButton); });
    const auto cancelled = form->FormelUmrechnen("=5+10", currency::DEM, currency::EUR);
    EXPECT_TRUE(cancelled.Abgebrochen);
    EXPECT_EQ(cancelled.Ergebnis, "CANCEL");

    // The digits of cell references are no constants. Nothing is asked, so no action is queued for
    // this call.
    const auto plain = form->FormelUmrechnen("=A1+B2", currency::DEM, currency::EUR);
    EXPECT_EQ(plain.Ergebnis, "=A1+B2");
}

TEST(CurrencyList, RowsSelectionAndDrawing)
{
    testing::HeadlessApp app;
    TSettings settings;
    TForm host("Host");
    TComboBox& list = host.Add<TComboBox>("List");
    FillCurrencyList(list, settings);
    settings.CustomCurrency1Symbol = "XAU";
    settings.CustomCurrency3Symbol = "XAG";
    // The result tells whether the selection was lost: false when the selected currency kept its
    // row, true when it vanished and the euro took its place. A list with nothing selected stays
    // that way and returns false.
    EXPECT_FALSE(RebuildCurrencyList(list, settings));
    ASSERT_EQ(list.ItemCount(), 13);
    EXPECT_EQ(list.ItemData(11), 11);
    // Row and currency part company once a custom currency has no symbol: row 12 holds 13. Read
    // the currency from the item data, not from the row number.
    EXPECT_EQ(list.ItemData(12), 13);
    EXPECT_EQ(list.Item(12), "XAG");
    list.SetItemIndex(12);
    EXPECT_EQ(SelectedCurrency(list), 13);
    settings.CustomCurrency3Symbol.clear();
    EXPECT_TRUE(RebuildCurrencyList(list, settings));
    EXPECT_EQ(SelectedCurrency(list), currency::EUR);
    list.SetItemIndex(-1);
    EXPECT_FALSE(RebuildCurrencyList(list, settings));
    EXPECT_EQ(SelectedCurrency(list), currency::UNDEF);

    TBitmap row(120, 25);
    TBitmapCanvas canvas(row);
    DrawCurrencyItem(list, settings, 3, canvas, {0, 0, 120, 25});
    ASSERT_EQ(canvas.Texts().size(), 1u);
    EXPECT_EQ(canvas.Texts()[0].text, "DEM");
    EXPECT_EQ(canvas.Texts()[0].x, 35);
    EXPECT_EQ(row.Pixel(5, 5), clBlack);  // the top band of the flag, drawn 4 pixels up
}

// A selected row comes in the highlight's colours; a field lower than a row (a closed
// list's) shows the whole outlined flag, shrunk to its height, not a slice of it.
TEST(CurrencyList, SelectedRowsAndLowFieldsShowWhereTheUserIs)
{
    testing::HeadlessApp app;
    TSettings settings;
    TForm host("Host");
    TComboBox& list = host.Add<TComboBox>("List");
    FillCurrencyList(list, settings);

    TBitmap row(120, 25);
    TBitmapCanvas selected(row);
    DrawCurrencyItem(list, settings, currency::DEM, selected, {0, 0, 120, 25}, odSelected);
    // Probed far to the right of the flag and the text, where only the background is painted.
    EXPECT_EQ(row.Pixel(100, 12), clHighlight);
    ASSERT_EQ(selected.Texts().size(), 1u);
    EXPECT_EQ(selected.Texts()[0].font.color, clHighlightText);
    EXPECT_EQ(row.Pixel(16, 5), clBlack) << "the flag stays as it is";

    for (int height : {13, 18, 22}) {
        SCOPED_TRACE(height);
        // The field starts in a colour that neither the list nor this flag uses, so a pixel left
        // unpainted turns up as an extra band.
        TBitmap field(120, height, clFuchsia);
        TBitmapCanvas canvas(field);
        DrawCurrencyItem(list, settings, currency::DEM, canvas, {0, 0, 120, height}, odComboBoxEdit);
        // Down the flag's middle: outline, black, red, yellow, outline, each once, in order.
        std::vector<TColor> bands;
        // Skips the list's background and folds each run of equal pixels into one entry, so the
        // bands compare alike at every height.
        for (int y = 0; y < height; ++y)
            if (const TColor c = field.Pixel(16, y); c != list.Color() && (bands.empty() || bands.back() != c))
                bands.push_back(c);
        EXPECT_EQ(bands, (std::vector<TColor>{clGray, clBlack, clRed, clYellow, clGray}));
        EXPECT_EQ(field.Pixel(16, 0), list.Color()) << "a margin above the flag";
        EXPECT_EQ(field.Pixel(16, height - 1), list.Color()) << "a margin below the flag";
        EXPECT_EQ(canvas.Texts()[0].x, 35);
    }
}

TEST(CurrencyFlag, ElevenDistinctSixteenColourIcons)
{
    const std::vector<TColor> palette = {clBlack,  clMaroon, clGreen, clOlive,  clNavy, clPurple,  clTeal, clGray,
                                         clSilver, clRed,    clLime,  clYellow, clBlue, clFuchsia, clAqua, clWhite};
    std::vector<TBitmap> flags;
    for (TCurrencyId id = 0; id <= currency::PTE; ++id) {
        const TBitmap flag = CurrencyFlag(id);
        ASSERT_EQ(flag.Width(), 32);
        ASSERT_EQ(flag.Height(), 32);
        for (TColor c : flag.Pixels())
            ASSERT_NE(std::find(palette.begin(), palette.end(), c), palette.end()) << "currency " << int(id);
        // Each flag is compared with all those before it, which covers every pair.
        for (const TBitmap& other : flags) EXPECT_NE(flag, other) << "currency " << int(id);
        flags.push_back(flag);
    }
    // Custom currencies have no flag and get an empty bitmap, so code that draws one must allow
    // for that.
    EXPECT_TRUE(CurrencyFlag(currency::CUS1).Empty());
}

// Each flag is its country's, drawn inside the icon's margins: a list row 25 pixels high
// that draws the picture 4 pixels above its top shows all of it.
TEST(CurrencyFlag, RecognisableFlagsInsideTheIconMargins)
{
    // A few points tell the flags apart: horizontal stripes are probed down column 16, upright
    // ones along row 16. The German flag has black at row 8, red at 16 and yellow at 24.
    struct Probe {
        int x, y;
        TColor color;
    };
    struct Case {
        TCurrencyId id;
        std::vector<Probe> probes;
    } cases[] = {
        {currency::ATS, {{16, 8, clRed}, {16, 16, clWhite}, {16, 24, clRed}}},
        {currency::BEF, {{4, 16, clBlack}, {16, 16, clYellow}, {28, 16, clRed}}},
        {currency::DEM, {{16, 8, clBlack}, {16, 16, clRed}, {16, 24, clYellow}}},
        {currency::ESP, {{24, 7, clRed}, {24, 16, clYellow}, {24, 25, clRed}, {9, 16, clMaroon}}},
        {currency::FIM, {{4, 8, clWhite}, {11, 8, clBlue}, {24, 15, clBlue}, {24, 23, clWhite}}},
        {currency::FRF, {{4, 16, clBlue}, {16, 16, clWhite}, {28, 16, clRed}}},
        {currency::IEP, {{4, 16, clGreen}, {16, 16, clWhite}, {28, 16, clYellow}}},
        {currency::ITL, {{4, 16, clGreen}, {16, 16, clWhite}, {28, 16, clRed}}},
        {currency::NLG, {{16, 8, clRed}, {16, 16, clWhite}, {16, 24, clBlue}}},
        {currency::PTE, {{4, 16, clGreen}, {28, 16, clRed}, {13, 11, clYellow}}},
        {currency::EUR, {{16, 16, clBlue}, {16, 9, clYellow}, {22, 16, clYellow}, {16, 22, clYellow}}},
    };
    for (const Case& c : cases) {
        const TBitmap flag = CurrencyFlag(c.id);
        for (const Probe& p : c.probes)
            EXPECT_EQ(flag.Pixel(p.x, p.y), p.color) << "currency " << int(c.id) << " at " << p.x << "," << p.y;
        // Outside rows 4 to 28 only the icon's background.
        for (int y : {0, 1, 2, 3, 29, 30, 31})
            for (int x = 0; x < 32; ++x) ASSERT_EQ(flag.Pixel(x, y), clWhite) << "currency " << int(c.id);
        // The drawing has an outline all round, so nothing of the flag is cut off.
        for (int x = 0; x < 32; ++x) {
            // The outline spans the full width at rows 5 and 26. Drawn 4 pixels higher, they land
            // on rows 1 and 22 of a list row 25 pixels high, so both edges stay visible.
            EXPECT_EQ(flag.Pixel(x, 5), clGray) << "currency " << int(c.id);
            EXPECT_EQ(flag.Pixel(x, 26), clGray) << "currency " << int(c.id);
        }
    }
}

}  // namespace
}  // namespace tarvolino
