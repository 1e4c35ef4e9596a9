/*
 * Drives TConversionEngine through its whole cycle: start the engine, open a session, hand over a
 * text, search it change by change, confirm each change and close the session. EngineTest supplies
 * the services the engine calls back, and FakeConfirmation plays the dialog; both record what they
 * are told, so tests can check messages, questions and shown clients. Much of the file is about
 * re-entry: a dispatch during a search, or the wait for an answer, can run code that closes the
 * session or replaces its text. Expected messages are looked up with Translate, so they follow the
 * translation file.
 */
#include "core/engine.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "money/decimal_text.h"

#include <functional>
#include <vector>

#include "core/test_settings.h"
#include "i18n/translation.h"
#include "platform/headless/headless_private_profile.h"
#include "test_paths.h"

namespace tarvolino {
namespace {

// Keeps a reference to the settings, which must therefore outlive it. Tests steer it through the
// public members answer and stopp, and read visible, asked and shown_client afterwards.
class FakeConfirmation : public IConfirmation {
public:
    explicit FakeConfirmation(const TSettings& settings) : settings_(settings) {}

    void PrepareForSession(bool show) override
    {
        stopp = TStoppzustand::Keiner;
        // A session opened without the dialog does not hide one that is already shown.
        visible = visible || show;
    }
    bool AenderungAnzeigen(const TGeplanteAenderung& aenderung, bool warten, std::string_view klient) override
    {
        shown_client = klient;
        // Made before the answer is fetched, so that Ausgabe has the pieces whichever way the call
        // ends. Only the latest change is held.
        pieces_ = DefaultReplacement(settings_, aenderung);
        // A silent confirmation counts as accepted and leaves asked alone, which lets tests tell
        // it from a real question.
        if (!warten) return true;
        asked = true;
        // Set while answer runs, so an engine call made from inside answer finds IsWaiting() true.
        waiting_ = true;
        // Without an answer function the change is accepted.
        const bool accepted = answer ? answer(aenderung) : true;
        waiting_ = false;
        return accepted;
    }
    TReplacement Ausgabe() const override { return pieces_; }
    TStoppzustand Stoppzustand() const override { return stopp; }
    bool IsWaiting() const override { return waiting_; }
    bool IsVisible() const override { return visible; }
    void Hide() override { visible = false; }

    std::function<bool(const TGeplanteAenderung&)> answer;
    TStoppzustand stopp = TStoppzustand::Keiner;
    bool visible = false;
    bool asked = false;
    std::string shown_client;

private:
    const TSettings& settings_;
    TReplacement pieces_;
    bool waiting_ = false;
};

class EngineTest : public ::testing::Test {
protected:
    EngineTest()
    {
        // The translations are loaded before any test asks for a message, and the destructor ends
        // them again.
        StartTranslationsFromFile(profile, test_paths::Source("data/i18n.dat"));
        handle = engine.InitEngine();
    }
    ~EngineTest() override { EndTranslations(); }

    TEngineServices Services()
    {
        // The entries are matched by position: settings, dispatch, message, quit question, closing
        // the help. ReportFault is not set here. The settings go out by reference, so a test can
        // change them between two engine calls.
        return {[this]() -> const TSettings& { return settings; },
                [this] {
                    ++dispatches;
                    // std::exchange empties the member before the function runs, so it cannot run
                    // again if it causes a further dispatch itself.
                    if (on_dispatch) std::exchange(on_dispatch, nullptr)();
                    if (at_dispatch) at_dispatch(dispatches);
                },
                [this](TEngineMessage kind, const std::string& text) {
                    messages.push_back({kind, text});
                },
                [this](const std::string& text) {
                    question = text;
                    return quit_answer;
                },
                [this] { help_closed = true; }};
    }

    struct Shown {
        TEngineMessage kind;
        std::string text;
    };

    HeadlessPrivateProfile profile;
    // Members are built in the order they are declared: the dialog refers to settings and the
    // engine refers to the dialog, so both must stay in front of the engine.
    TSettings settings = testing::GermanSettings();
    FakeConfirmation dialog{settings};
    std::function<void()> on_dispatch;     // runs once, at the next dispatch
    std::function<void(int)> at_dispatch;  // runs at every dispatch, with its number
    int dispatches = 0;
    std::vector<Shown> messages;
    std::string question;
    // Of the answers tried in the tests, 6 lets ConfirmQuit return true, while 7 and 2 keep the
    // program running.
    int quit_answer = 6;
    bool help_closed = false;
    TConversionEngine engine{Services(), dialog};
    std::int32_t handle = 0;
};

TEST_F(EngineTest, TenSlotsAndTheWarningForAnEleventh)
{
    // Slots are given out from the lowest free number, so a new engine hands out 0 to 9 in turn.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(engine.OpenSession(handle, "C", false), i);
    EXPECT_EQ(engine.OpenSession(handle, "C", false), -1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, TEngineMessage::Warning);
    // The number of slots stands between the two halves of the message.
    EXPECT_EQ(messages[0].text, Translate("ZuVieleSessions1") + "10" + Translate("ZuVieleSessions2"));
    // Closing frees just this slot, and the next session gets the same number again.
    engine.CloseSession(handle, 3);
    EXPECT_FALSE(engine.SessionIsValid(handle, 3));
    EXPECT_EQ(engine.OpenSession(handle, "C", false), 3);
    EXPECT_NE(handle, 0);
    EXPECT_EQ(engine.InitEngine(), handle);  // a second start keeps the handle, frees the slots
    EXPECT_FALSE(engine.SessionIsValid(handle, 0));
}

TEST_F(EngineTest, InvalidHandleNumberOrFreeSlotIsRefusedWithItsMessage)
{
    // With slot 0 open, the first case fails on its handle alone. Of the others, -1 and 10 lie
    // outside the range 0 to 9, and 5 lies inside it but was never opened.
    ASSERT_EQ(engine.OpenSession(handle, "C", false), 0);
    struct Case {
        std::int32_t handle;
        int session;
        const char* key;
    };
    const Case cases[] = {{handle + 1, 0, "TarvolinoLibInitError"},
                          {handle, -1, "UngueltigeSession"},
                          {handle, 10, "UngueltigeSession"},
                          {handle, 5, "TarvolinoSessionInitError"}};
    for (const Case& c : cases) {
        messages.clear();
        EXPECT_FALSE(engine.SessionIsValid(c.handle, c.session));
        EXPECT_TRUE(messages.empty()) << "SessionIsValid is silent";
        EXPECT_FALSE(engine.TransferText(c.handle, c.session, "DM 10"));
        EXPECT_EQ(engine.FindNextChange(c.handle, c.session).Found, 0);
        EXPECT_EQ(engine.ConfirmChange(c.handle, c.session, false).Status, TConfirmStatus::Declined);
        engine.CloseSession(c.handle, c.session);
        // One message from each of the four calls above: transfer, search, confirm and close.
        ASSERT_EQ(messages.size(), 4u) << c.key;
        for (const Shown& m : messages) {
            EXPECT_EQ(m.kind, TEngineMessage::Exclamation);
            EXPECT_EQ(m.text, Translate(c.key)) << c.key;
        }
    }
    messages.clear();
    EXPECT_EQ(engine.OpenSession(handle + 1, "C", false), -1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, Translate("TarvolinoLibInitError"));
    // The refused close with the wrong handle must not have ended session 0.
    EXPECT_TRUE(engine.SessionIsValid(handle, 0));
}

TEST_F(EngineTest, FindsEachAmountWithItsRangeAndSentencePunctuationOutside)
{
    const int s = engine.OpenSession(handle, "Word", false);
    EXPECT_EQ(engine.FindNextChange(handle, s).Found, 0);  // nothing transferred yet

    // Offsets count from 0 and End is one past the last character: "DM 10,50" covers 7 to 14, so
    // End is 15.
    const std::string text = "Preis: DM 10,50 und 20 DM.";
    ASSERT_TRUE(engine.TransferText(handle, s, text));
    TFoundChange first = engine.FindNextChange(handle, s);
    ASSERT_EQ(first.Found, 1);
    EXPECT_EQ(first.Start, 7);
    EXPECT_EQ(first.End, 15);
    EXPECT_EQ(first.Currency, currency::DEM);
    EXPECT_EQ(Approximately(first.Value), 10.5);
    // Change gives the session's latest found change; the next search replaces it.
    EXPECT_EQ(engine.Change(s)->FoundText, "DM 10,50");

    // The sentence's full stop is shed from the symbol after 20 and stays outside.
    const TFoundChange second = engine.FindNextChange(handle, s);
    ASSERT_EQ(second.Found, 1);
    EXPECT_EQ(second.Start, 20);
    EXPECT_EQ(second.End, 25);
    EXPECT_EQ(engine.Change(s)->FoundText, "20 DM");
    // Once the text is used up, further searches keep finding nothing instead of starting again.
    EXPECT_EQ(engine.FindNextChange(handle, s).Found, 0);
    EXPECT_EQ(engine.FindNextChange(handle, s).Found, 0);

    // A new transfer starts over.
    ASSERT_TRUE(engine.TransferText(handle, s, "20 DM, inkl. MwSt"));
    const TFoundChange comma = engine.FindNextChange(handle, s);
    ASSERT_EQ(comma.Found, 1);
    EXPECT_EQ(comma.End, 5);
    EXPECT_EQ(engine.Change(s)->FoundText, "20 DM");
}

TEST_F(EngineTest, SkipsUnacceptedCurrenciesBareNumbersWithoutCurrencyAndLongWords)
{
    const int s = engine.OpenSession(handle, "Word", false);
    // The amount in DM comes first in the text but is passed over, so the first result is the one
    // in EUR.
    settings.InputAccept[currency::DEM] = false;
    engine.TransferText(handle, s, "DM 10 und EUR 5");
    EXPECT_EQ(engine.FindNextChange(handle, s).Currency, currency::EUR);

    settings.InputNumbersWithoutSymbols = true;
    settings.InputCheckForDecimalsActive = false;
    // -1 means no default currency. A bare 12 then has no currency and is skipped, while the same
    // text counts as FRF after the setting changes.
    settings.InputDefaultCurrency = -1;
    engine.TransferText(handle, s, "zahlt 12 bar");
    EXPECT_EQ(engine.FindNextChange(handle, s).Found, 0);
    settings.InputDefaultCurrency = currency::FRF;
    engine.TransferText(handle, s, "zahlt 12 bar");
    EXPECT_EQ(engine.FindNextChange(handle, s).Currency, currency::FRF);

    settings.InputNumbersWithoutSymbols = false;
    // "1" and 61 zeros make 62 characters, the longest word still examined. It starts after "EUR
    // ", so the change ends at 4 + 62 = 66.
    const std::string longest = "1" + std::string(61, '0');
    engine.TransferText(handle, s, "EUR " + longest + " EUR " + longest + "0");
    const TFoundChange found = engine.FindNextChange(handle, s);
    ASSERT_EQ(found.Found, 1);
    EXPECT_EQ(found.End, 4 + 62);
    EXPECT_EQ(engine.FindNextChange(handle, s).Found, 0);  // 63 characters: not examined
}

TEST_F(EngineTest, AFaultInTheConfirmationGoesToTheReporterAndDeclinesTheChange)
{
    const auto broken = [](const TGeplanteAenderung&) -> bool { throw std::runtime_error("dialog broke"); };
    // Without a reporter the fault goes on to the caller: a test sees its own failure.
    dialog.answer = broken;
    const int s = engine.OpenSession(handle, "Word", true);
    engine.TransferText(handle, s, "DM 100");
    ASSERT_EQ(engine.FindNextChange(handle, s).Found, 1);
    EXPECT_THROW(engine.ConfirmChange(handle, s, true), std::runtime_error);

    std::vector<std::string> reported;
    // A copy of the services with a reporter added, used by a second engine with its own dialog.
    // That engine has its own handle and needs its own InitEngine call.
    TEngineServices services = Services();
    services.ReportFault = [&reported](std::exception_ptr fault) {
        try {
            // An exception_ptr cannot be read directly; throwing it again gives access to its
            // message.
            std::rethrow_exception(fault);
        } catch (const std::exception& e) {
            reported.push_back(e.what());
        }
    };
    FakeConfirmation other_dialog{settings};
    other_dialog.answer = broken;
    TConversionEngine reporting{services, other_dialog};
    const std::int32_t h = reporting.InitEngine();
    const int r = reporting.OpenSession(h, "Word", true);
    reporting.TransferText(h, r, "DM 100");
    ASSERT_EQ(reporting.FindNextChange(h, r).Found, 1);
    const TConfirmResult declined = reporting.ConfirmChange(h, r, true);
    EXPECT_EQ(declined.Status, TConfirmStatus::Declined);
    // The found text between two empty pieces: whoever inserts the result puts back what was
    // there.
    EXPECT_EQ(declined.Pieces, (TReplacement{"", "DM 100", ""}));
    EXPECT_EQ(reported, std::vector<std::string>{"dialog broke"});
}

TEST_F(EngineTest, ConfirmationAnswersAndCancelStopsTheRun)
{
    const int s = engine.OpenSession(handle, "Word", true);
    EXPECT_TRUE(dialog.visible);
    engine.TransferText(handle, s, "DM 100 und DM 200 und DM 300");

    ASSERT_EQ(engine.FindNextChange(handle, s).Found, 1);
    const TConfirmResult yes = engine.ConfirmChange(handle, s, true);
    EXPECT_EQ(yes.Status, TConfirmStatus::Accepted);
    // 100 / 1.95583 is 51.129, rounded to 51,13. The old amount is the middle piece, and the
    // brackets belong to the pieces around it.
    EXPECT_EQ(yes.Pieces, (TReplacement{"€ 51,13 (", "DM 100", ")"}));
    EXPECT_EQ(dialog.shown_client, "Word");

    dialog.answer = [](const TGeplanteAenderung&) { return false; };
    ASSERT_EQ(engine.FindNextChange(handle, s).Found, 1);
    EXPECT_EQ(engine.ConfirmChange(handle, s, true).Status, TConfirmStatus::Declined);

    dialog.answer = [this](const TGeplanteAenderung&) {
        // Sets the stop and declines in one go. The call in progress still reports Declined; the
        // stop shows from the next call on.
        dialog.stopp = TStoppzustand::Abgebrochen;
        return false;
    };
    ASSERT_EQ(engine.FindNextChange(handle, s).Found, 1);
    EXPECT_EQ(engine.ConfirmChange(handle, s, true).Status, TConfirmStatus::Declined);
    // Cleared so that the check below proves the stopped engine did not ask again.
    dialog.asked = false;
    const TConfirmResult stopped = engine.ConfirmChange(handle, s, true);
    EXPECT_EQ(stopped.Status, TConfirmStatus::Stopped);
    EXPECT_EQ(stopped.Pieces, TReplacement{});
    EXPECT_FALSE(dialog.asked);
    // The stop holds for silent confirmations too.
    EXPECT_EQ(engine.ConfirmChange(handle, s, false).Status, TConfirmStatus::Stopped);

    engine.OpenSession(handle, "Calc", false);  // opening resets the stop
    // The session's last found change is still there and can be confirmed once the stop is gone.
    EXPECT_EQ(engine.ConfirmChange(handle, s, false).Status, TConfirmStatus::Accepted);

    engine.CloseSession(handle, s);
    // The dialog goes although the session "Calc" is still open.
    EXPECT_FALSE(dialog.visible);
}

TEST_F(EngineTest, ConfirmQuitNamesOpenSessionsInSlotOrder)
{
    EXPECT_TRUE(engine.ConfirmQuit());
    // With no session open there is nothing to ask, so the question stays empty and the answer is
    // yes.
    EXPECT_EQ(question, "");
    EXPECT_TRUE(help_closed);

    for (const char* name : {"x", "A", "y", "z", "B"}) engine.OpenSession(handle, name, false);
    // Slots 0, 2 and 3 are freed, which leaves A in slot 1 and B in slot 4; the question lists
    // them in that order.
    for (int s : {0, 2, 3}) engine.CloseSession(handle, s);
    quit_answer = 7;
    EXPECT_FALSE(engine.ConfirmQuit());
    EXPECT_EQ(question, Translate("NochAktiveVerbindungen") + "A, B. " + Translate("TarvolinoBeendenBestaetigung"));
    quit_answer = 2;
    EXPECT_FALSE(engine.ConfirmQuit());
    quit_answer = 6;
    // Shown again by hand, to see that an agreed quit hides it.
    dialog.visible = true;
    EXPECT_TRUE(engine.ConfirmQuit());
    EXPECT_FALSE(dialog.visible);
    EXPECT_TRUE(engine.SessionIsValid(handle, 1));  // sessions end with the program
}

TEST_F(EngineTest, TextBeyondSixteenBitOffsetsIsRefusedAndForgetsTheOldOne)
{
    const int s = engine.OpenSession(handle, "Word", false);
    engine.TransferText(handle, s, "DM 10");
    // One character more than 65535, the largest 16-bit number. The amount is put at the very
    // start, so a search of any part of the text would find it, just as it would in the old text.
    std::string huge(65536, ' ');
    huge.replace(0, 5, "DM 10");
    EXPECT_FALSE(engine.TransferText(handle, s, huge));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, Translate("TextZuLang"));
    EXPECT_EQ(engine.FindNextChange(handle, s).Found, 0);
}

// Words without a digit are passed over in one sweep; the change a fruitless search
// leaves is still that of the last word it looked at.
TEST_F(EngineTest, AFruitlessSearchLeavesTheStateOfItsLastWord)
{
    const int s = engine.OpenSession(handle, "Word", false);
    struct Case {
        const char* text;
        TCurrencyId currency;
    } cases[] = {
        {"Menge 12,5", 14},                             // ends on a number that is no amount
        {"Menge 12,5 und so weiter", currency::UNDEF},  // a word without a digit clears it
    };
    for (const Case& c : cases) {
        engine.TransferText(handle, s, c.text);
        EXPECT_EQ(engine.FindNextChange(handle, s).Found, 0) << c.text;
        // The change can be read even though the search found nothing.
        EXPECT_EQ(engine.Change(s)->Currency, c.currency) << c.text;
    }
}

TEST_F(EngineTest, ClosingTheSessionWhileItIsSearchedEndsTheSearch)
{
    const int s = engine.OpenSession(handle, "Word", false);
    engine.TransferText(handle, s, "eins zwei drei DM 10");
    // Set after the transfer, so it runs inside FindNextChange. The engine has to look at the slot
    // again after a dispatch; otherwise it would go on to find DM 10 in a closed session.
    on_dispatch = [&] { engine.CloseSession(handle, s); };
    EXPECT_EQ(engine.FindNextChange(handle, s).Found, 0);
    EXPECT_FALSE(engine.SessionIsValid(handle, s));
}

TEST_F(EngineTest, NewTextDuringTheSearchIsSearchedFromItsFirstWord)
{
    const int s = engine.OpenSession(handle, "Word", false);
    engine.TransferText(handle, s, "eins 2 drei 4 DM");
    // Dispatches 1 and 2 precede the search, 3 precedes word 1 and 4 word 3 (words without
    // a digit are passed over without one): the new text arrives while word 3 of the old
    // one is due, and its word 0 must not be skipped.
    dispatches = 0;
    at_dispatch = [&](int n) {
        if (n == 4) engine.TransferText(handle, s, "5 DM");
    };
    const TFoundChange found = engine.FindNextChange(handle, s);
    ASSERT_EQ(found.Found, 1);
    // The offset belongs to the new text. Had the search kept its old word position, the 5 would
    // have been missed.
    EXPECT_EQ(found.Start, 0);
    EXPECT_EQ(engine.Change(s)->FoundText, "5 DM");
}

TEST_F(EngineTest, TheShownChangeSurvivesCloseAndNewTextDuringTheWait)
{
    const int s = engine.OpenSession(handle, "Word", true);
    engine.TransferText(handle, s, "DM 10,50");
    ASSERT_EQ(engine.FindNextChange(handle, s).Found, 1);
    std::string seen_after;
    // The parameter is a reference, so the engine must keep this change alive and unaltered until
    // the answer is back, whatever happens to the session meanwhile.
    dialog.answer = [&](const TGeplanteAenderung& shown) {
        engine.TransferText(handle, s, "EUR 7");
        engine.FindNextChange(handle, s);
        engine.CloseSession(handle, s);
        // The slot just freed is the lowest one, so the new session takes the same number s and
        // the calls below reach it.
        engine.OpenSession(handle, "Other", false);
        engine.TransferText(handle, s, "FRF 9");
        engine.FindNextChange(handle, s);
        seen_after = shown.FoundText;
        return true;
    };
    const TConfirmResult r = engine.ConfirmChange(handle, s, true);
    EXPECT_EQ(seen_after, "DM 10,50");
    EXPECT_EQ(r.Status, TConfirmStatus::Accepted);
    // The result belongs to the change that was shown, not to the later FRF 9.
    EXPECT_EQ(r.Pieces.AusgabeBetrag, "DM 10,50");
}

TEST_F(EngineTest, AConfirmationDuringAPendingWaitLeavesTheWaitingOneAlone)
{
    const int a = engine.OpenSession(handle, "A", true);
    const int b = engine.OpenSession(handle, "B", false);
    engine.TransferText(handle, a, "DM 100");
    engine.TransferText(handle, b, "DM 200");
    ASSERT_EQ(engine.FindNextChange(handle, a).Found, 1);
    ASSERT_EQ(engine.FindNextChange(handle, b).Found, 1);
    TConfirmResult asked_inside, silent_inside;
    dialog.answer = [&](const TGeplanteAenderung&) {
        // A second question cannot be put while the first one waits, so it is declined at once.
        // The silent confirmation needs no dialog and goes through, with 200 / 1.95583 = 102.258
        // rounded to 102,26.
        asked_inside = engine.ConfirmChange(handle, b, true);
        silent_inside = engine.ConfirmChange(handle, b, false);
        return true;
    };
    const TConfirmResult outer = engine.ConfirmChange(handle, a, true);
    EXPECT_EQ(asked_inside.Status, TConfirmStatus::Declined);
    EXPECT_EQ(silent_inside.Status, TConfirmStatus::Accepted);
    EXPECT_EQ(silent_inside.Pieces.Joined(), "€ 102,26 (DM 200)");
    // Had the inner calls replaced the waiting change's pieces, the amount for DM 200 would appear
    // here.
    EXPECT_EQ(outer.Pieces.Joined(), "€ 51,13 (DM 100)");
}

}  // namespace
}  // namespace tarvolino
