// The item "Filter" as a client sees it: DDE transactions on the headless broker against
// the real engine and confirmation dialog.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/engine.h"
#include "money/regional.h"
#include "core/test_settings.h"
#include "dialogs/bestaetigung_form.h"
#include "i18n/translation.h"
#include "platform/headless/headless_dde.h"
#include "platform/headless/headless_private_profile.h"
#include "server/dde_server_conv.h"
#include "server/dde_service.h"
#include "server/filter_commands.h"
#include "support/headless_app.h"
#include "ui/simulate.h"
#include "test_paths.h"

namespace tarvolino {
namespace {

// The whole path runs in one process: a poke goes from the client conversation through the broker
// and service to conv, whose callback hands the text to filter, which drives engine and form. The
// replies land in the item and are read back with a request. Tests also look past DDE at filter's
// pending text, the engine's messages and the form. Every test gets a fresh fixture, but the cases
// inside one test share its sessions and pending text.
class DdeFilterTest : public ::testing::Test {
protected:
    DdeFilterTest()
    {
        // Translations start before the engine is initialised and the service begins to serve. The
        // destructor body ends them while all members still exist.
        StartTranslationsFromFile(profile, test_paths::Source("data/i18n.dat"));
        filter.EngineHandle = engine.InitEngine();
        service.Serve(&conv);
        std::string error;
        system = client->Connect("Tarvoln", "System", {}, &error);
        EXPECT_TRUE(system) << error;
    }
    ~DdeFilterTest() override { EndTranslations(); }

    // Pokes the text to the item and returns what a request then gives.
    std::string Send(std::string_view text, std::string_view item = "Filter")
    {
        // The expectations here and in Request don't stop the test, so a refused transaction is
        // reported together with the comparison that follows from it.
        EXPECT_TRUE(system->Poke(item, text)) << system->LastError();
        return Request(item);
    }
    std::string Request(std::string_view item)
    {
        const std::optional<std::string> value = system->Request(item);
        EXPECT_TRUE(value) << system->LastError();
        return value.value_or("<no data>");
    }

    HeadlessPrivateProfile profile;
    // Amounts in the replies depend on these separators: with comma and dot, 1.234,50 is read as
    // one number and reported as 1234,5.
    ScopedRegionalValues regional{CapturedRegionalValues{',', '.'}};
    testing::HeadlessApp app;
    TSettings settings = testing::GermanSettings();
    std::vector<std::string> messages;
    // Left empty unless a test sets it, so conv's callback checks it before the call.
    std::function<void()> filter_probe;  // runs when a Filter command has answered
    // Form and engine get the settings through a callback returning a reference, so a test can
    // change settings after construction and the next conversion sees it.
    TBestaetigungForm form{TBestaetigungHooks{.Settings = [this]() -> const TSettings& { return settings; }}};
    // The second service lets waiting messages through in the middle of an engine call, which is
    // how a posted transfer can arrive during a hand-over. Messages are collected instead of
    // shown, so tests can count them.
    TConversionEngine engine{
        TEngineServices{[this]() -> const TSettings& { return settings; }, [] { Application().ProcessMessages(); },
                        [this](TEngineMessage, const std::string& text) { messages.push_back(text); },
                        [](const std::string&) { return 6; }, [] {}},
        form};
    // A formula conversion goes straight to the form and needs no open session; the engine's
    // session calls are not involved.
    TFilterCommands filter{engine, [this](std::string_view formula, TCurrencyId from, TCurrencyId to) {
                               return form.FormelUmrechnen(formula, from, to).Ergebnis;
                           }};
    // The text is passed by reference: the command goes in and the reply comes out in the same
    // string. The probe runs after that, when the reply is already in place.
    TDdeServerConv conv{TDdeCommandSets{[this](std::string& text) {
                                            filter.HandleFilterText(text);
                                            if (filter_probe) filter_probe();
                                        },
                                        nullptr, nullptr}};
    // The order of the members from here on matters. The service holds a plain pointer to the
    // server, so the server must outlive it, and destruction in reverse order ends the
    // conversation first, then client, service, server and broker.
    HeadlessDdeBroker broker;
    std::unique_ptr<DdeServer> server = broker.MakeServer();
    TDdeService service{{server.get()}, "Tarvoln"};
    std::unique_ptr<DdeClient> client = broker.MakeClient();
    std::unique_ptr<DdeConversation> system;
};

// An item has a value before any command has run, and item names are matched without regard to
// case. An unknown item gives no data at all instead of an empty text.
TEST_F(DdeFilterTest, ItemsBeforeTheFirstPoke)
{
    EXPECT_EQ(Request("Filter"), "TestConnection\r\n");
    EXPECT_EQ(Request("settings"), "TestConnection\r\n");
    EXPECT_EQ(Request("Calculator"), "Show\r\n");
    EXPECT_EQ(Request("Topics"), "Calculator\r\nFilter\r\nSettings\r\n");
    EXPECT_FALSE(system->Request("Nothing"));
}

TEST_F(DdeFilterTest, CommandReplies)
{
    struct Case {
        const char* text;
        const char* reply;
    };
    // The rows run in order on one fixture. The accepted TransferText row leaves a text waiting,
    // findnextchange(x) uses it up, and so findnextchange(5) has nothing to hand over and answers
    // OK, and convertexcelformula at the end finds no formula.
    const Case cases[] = {
        {"TestConnection", "[OK]\r\n"},
        {"testconnection()", "[ERROR. Invalid numer of arguments in call to function testconnection]\r\n"},
        {"opensession(WinWord7)", "[ERROR. Invalid numer of arguments in call to function opensession]\r\n"},
        {"Unbekannt(1)", "[ERROR. Unknown function for DDE-item \"Filter\": unbekannt]\r\n"},
        {"f(1", "[ERROR. Syntax error parsing DDE command: f]\r\n"},
        {"", "[]\r\n"},
        {";;", "[]\r\n"},
        {"TestConnection\r\nf(1", "[OK]\r\n"},  // only the first line counts
        {"transfertext", "[ERROR. Invalid syntax for TransferText!]\r\n"},
        {"transfertextx:1", "[ERROR. Invalid syntax for TransferText!]\r\n"},
        {"transfertext(1)", "[ERROR. Invalid syntax for TransferText!]\r\n"},
        {"TransferText:Preis 100 DM", "[TransferText:Preis 100 DM]\r\n"},
        {"findnextchange(x)", "[ERROR. Invalid session: x]\r\n"},
        {"findnextchange(5)", "[OK]\r\n"},
        {"confirmchange(5,0)", "[OK]\r\n"},
        {"closesession(99)", "[OK]\r\n"},
        {"convertexcelformula(0,3,0)", "[ERROR. Transfer forumla with transfertext first, then call function.]\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(Send(c.text), c.reply) << c.text;
}

TEST_F(DdeFilterTest, TransferFormsAndThePendingText)
{
    // Digits may stand between the name and the colon. The reply repeats the command exactly as
    // sent, capitals included, while only the part after the colon is kept.
    EXPECT_EQ(Send("TRANSFERTEXT17:x"), "[TRANSFERTEXT17:x]\r\n");
    EXPECT_TRUE(filter.PendingTransfer);
    EXPECT_EQ(filter.PendingTransferText, "x");
    EXPECT_EQ(Send("transfertext:"), "[transfertext:]\r\n");
    EXPECT_EQ(filter.PendingTransferText, "");
    // A refused transfer leaves the waiting one as it was.
    Send("transfertext:Preis 100 DM");
    // Without a colon this is refused, digits or not.
    Send("transfertext9");
    EXPECT_EQ(filter.PendingTransferText, "Preis 100 DM");
    EXPECT_TRUE(filter.PendingTransfer);
    // findnextchange hands it over even when its argument is no session number: to
    // session 0 here, which is not open, so the engine complains and the text is gone.
    EXPECT_EQ(Send("findnextchange(x)"), "[ERROR. Invalid session: x]\r\n");
    EXPECT_FALSE(filter.PendingTransfer);
    EXPECT_EQ(messages.size(), 1u);
}

// Positions count from 0 and the end is exclusive: in "Preis 100 DM" the amount starts at 6 and
// ends before 12. They refer to the text as transferred, so the second amount is at 29 to 40
// although the first was answered with a longer replacement. The 5 % is passed over because it is
// no currency amount.
TEST_F(DdeFilterTest, AConversionRunWithoutTheDialog)
{
    EXPECT_EQ(Send("opensession(WinWord7,0)"), "[0]\r\n");
    Send("TransferText:Preis 100 DM, Rabatt 5 % und 1.234,50 DM");
    EXPECT_EQ(Send("findnextchange(0)"), "[6;12;DEM;100]\r\n");
    // 100 / 1.95583 = 51.129, rounded to 51,13. The second argument 0 confirms without asking.
    EXPECT_EQ(Send("confirmchange(0,0)"), "[YES;€ 51,13 (;100 DM;)]\r\n");
    EXPECT_EQ(Send("findnextchange(0)"), "[29;40;DEM;1234,5]\r\n");
    EXPECT_EQ(Send("Filter:nothing", "Topics"), "Filter:nothing\r\n");  // Topics runs nothing
    EXPECT_EQ(Send("findnextchange(0)"), "[OK]\r\n");
    EXPECT_EQ(Send("closesession(0)"), "[OK]\r\n");
    EXPECT_TRUE(messages.empty());
}

TEST_F(DdeFilterTest, ConfirmAnsweredInTheDialog)
{
    // The second argument 1 shows the form as soon as the session opens, and closing the session
    // hides it again.
    EXPECT_EQ(Send("opensession(WinWord7,1)"), "[0]\r\n");
    EXPECT_TRUE(form.Visible());
    Send("TransferText:DM 100 und DM 200 und DM 300");
    EXPECT_EQ(Send("findnextchange(0)"), "[0;6;DEM;100]\r\n");
    // The click has to be arranged before the command is sent, because confirmchange returns only
    // after the dialog has been answered.
    app.WhenVisible("BestaetigungForm", [this](TForm&) { user::Click(form.JaButton); });
    EXPECT_EQ(Send("confirmchange(0,1)"), "[YES;€ 51,13 (;DM 100;)]\r\n");
    Send("findnextchange(0)");
    app.WhenVisible("BestaetigungForm", [this](TForm&) { user::Click(form.NeinButton); });
    EXPECT_EQ(Send("confirmchange(0,1)"), "[NO]\r\n");
    Send("findnextchange(0)");
    app.WhenVisible("BestaetigungForm", [this](TForm&) { user::Click(form.AbbrechenButton); });
    // Cancelling answers the current question with NO. Only the next confirmchange reports CANCEL,
    // and no click is arranged for it, since it must not ask.
    EXPECT_EQ(Send("confirmchange(0,1)"), "[NO]\r\n");
    // The run is stopped: no further question.
    EXPECT_EQ(Send("confirmchange(0,1)"), "[CANCEL]\r\n");
    EXPECT_EQ(Send("closesession(0)"), "[OK]\r\n");
    EXPECT_FALSE(form.Visible());
}

// Semicolons separate the pieces of a reply, so one inside the currency symbol gets a backslash;
// otherwise a client would split the symbol in two.
TEST_F(DdeFilterTest, SemicolonsInPiecesAreEscaped)
{
    settings.Output[0].CurrencySymbol = "E;UR";
    Send("opensession(Excel,0)");
    Send("TransferText:100 DM");
    Send("findnextchange(0)");
    EXPECT_EQ(Send("confirmchange(0,0)"), "[YES;E\\;UR 51,13 (;100 DM;)]\r\n");
}

TEST_F(DdeFilterTest, FormulaThroughTheDialog)
{
    Send("TransferText:=5+10");
    // Two clicks are arranged because each number in the formula is asked about separately: 5
    // becomes 2,56 and 10 becomes 5,11.
    app.WhenVisible("BestaetigungForm", [this](TForm&) { user::Click(form.JaButton); });
    app.WhenVisible("BestaetigungForm", [this](TForm&) { user::Click(form.JaButton); });
    EXPECT_EQ(Send("convertexcelformula(0,3,0)"), "[=2,56+5,11]\r\n");
    EXPECT_FALSE(filter.PendingTransfer);
    EXPECT_EQ(filter.PendingTransferText, "");
    Send("TransferText:=5");
    // One cancelled question abandons the whole formula, so the reply is CANCEL and not a partly
    // converted text.
    app.WhenVisible("BestaetigungForm", [this](TForm&) { user::Click(form.AbbrechenButton); });
    EXPECT_EQ(Send("convertexcelformula(0,3,0)"), "[CANCEL]\r\n");
}

// Session numbers run from 0 to 9. The eleventh request gets -1 and one engine message, and a
// closed number is given out again.
TEST_F(DdeFilterTest, TenSessionsThenMinusOne)
{
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Send("opensession(Client,0)"), "[" + std::to_string(i) + "]\r\n");
    EXPECT_EQ(Send("opensession(Client,0)"), "[-1]\r\n");
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(Send("closesession(4)"), "[OK]\r\n");
    EXPECT_EQ(Send("opensession(Again,abc)"), "[4]\r\n");  // abc: the dialog is shown
    EXPECT_TRUE(form.Visible());
}

TEST_F(DdeFilterTest, ExecuteAndLastMacroReply)
{
    struct Case {
        const char* data;
        const char* last_reply;
        const char* filter;
    };
    // LastMacroReply holds the bare reply, the item the same text in brackets. The rows build on
    // each other: an unknown item or a missing colon never reaches Filter, so the item still shows
    // the error from the second row. Execute itself succeeds even when the command fails.
    const Case cases[] = {
        {"Filter:TestConnection", "OK", "[OK]\r\n"},
        {"filter:x(", "ERROR. Syntax error parsing DDE command: x", "[ERROR. Syntax error parsing DDE command: x]\r\n"},
        {"Rechner:show", "ERROR. Unknown item rechner", "[ERROR. Syntax error parsing DDE command: x]\r\n"},
        {"TestConnection", "ERROR. DDE Macro has to have the form <Item>:<Command>",
         "[ERROR. Syntax error parsing DDE command: x]\r\n"},
        {"FILTER:testconnection\r\nfilter:x(", "OK", "[OK]\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(system->Execute(c.data)) << c.data;
        EXPECT_EQ(conv.LastMacroReply, c.last_reply) << c.data;
        EXPECT_EQ(Request("Filter"), c.filter) << c.data;
    }
    std::string error;
    // Service and topic names are matched without regard to case.
    std::unique_ptr<DdeConversation> macro = client->Connect("TARVOLN", "macroserver", {}, &error);
    ASSERT_TRUE(macro) << error;
    EXPECT_TRUE(macro->Execute("Filter:transfertext:abc"));
    EXPECT_EQ(conv.LastMacroReply, "transfertext:abc");
    EXPECT_FALSE(macro->Request("Filter"));  // the macro topic has no items
    EXPECT_FALSE(client->Connect("Tarvoln", "Other", {}, &error));
}

TEST_F(DdeFilterTest, AdviseAnnouncesEveryStoredReplyAfterTheTransaction)
{
    std::vector<std::string> seen;
    bool in_command = false;
    // The announcement comes after the command has answered, never from inside it.
    filter_probe = [&] { in_command = true; };
    // Each announcement must find the flag set by a finished command and clears it again, so one
    // that came too early, or twice for one command, would fail here.
    ASSERT_TRUE(system->StartAdvise("Filter", [&](std::string_view item, std::string_view data) {
        EXPECT_TRUE(in_command);
        in_command = false;
        seen.push_back(std::string(item) + "=" + std::string(data));
    }));
    EXPECT_TRUE(system->Poke("Filter", "TestConnection"));
    EXPECT_TRUE(system->Execute("Filter:Nope"));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "Filter=[OK]\r\n");
    EXPECT_EQ(seen[1], "Filter=[ERROR. Unknown function for DDE-item \"Filter\": nope]\r\n");
}

// Sessions are separate but the pending text is common to all clients. Session 0 has already taken
// DM 100 when the dialog opens, so the second client's transfers cannot disturb the change being
// confirmed.
TEST_F(DdeFilterTest, ReEntryDuringAWaitSharesThePendingText)
{
    Send("opensession(Word,1)");
    std::unique_ptr<DdeClient> other = broker.MakeClient();
    std::string error;
    std::unique_ptr<DdeConversation> second = other->Connect("Tarvoln", "System", {}, &error);
    ASSERT_TRUE(second) << error;
    EXPECT_TRUE(second->Poke("Filter", "opensession(Excel,0)"));
    EXPECT_EQ(second->Request("Filter").value_or(""), "[1]\r\n");
    Send("TransferText:DM 100");
    Send("findnextchange(0)");
    app.WhenVisible("BestaetigungForm", [&](TForm&) {
        // Another client works while the dialog waits: a transfer into its session, a
        // change confirmed without the dialog, and a transfer left waiting.
        EXPECT_TRUE(second->Poke("Filter", "transfertext:DM 200"));
        EXPECT_TRUE(second->Poke("Filter", "findnextchange(1)"));
        EXPECT_EQ(second->Request("Filter").value_or(""), "[0;6;DEM;200]\r\n");
        EXPECT_TRUE(second->Poke("Filter", "confirmchange(1,0)"));
        EXPECT_EQ(second->Request("Filter").value_or(""), "[YES;€ 102,26 (;DM 200;)]\r\n");
        EXPECT_TRUE(second->Poke("Filter", "transfertext:=1"));
        user::Click(form.JaButton);
    });
    EXPECT_TRUE(system->Poke("Filter", "confirmchange(0,1)"));
    // The outer command finishes last and answers for its own session, not with the 102,26 the
    // second client received meanwhile.
    EXPECT_EQ(Request("Filter"), "[YES;€ 51,13 (;DM 100;)]\r\n");
    // Finishing the outer confirmchange must not clear a transfer that arrived during its wait.
    EXPECT_TRUE(filter.PendingTransfer);
    EXPECT_EQ(filter.PendingTransferText, "=1");
}

}  // namespace
}  // namespace tarvolino

namespace tarvolino {
namespace {

// The engine lets messages through before it takes a handed-over text; a transfer that
// arrives then must neither change the text being handed over nor be lost.
TEST_F(DdeFilterTest, ATransferDuringTheHandOverStaysPending)
{
    Send("opensession(Word,0)");
    Send("TransferText:Preis DM 100");
    std::unique_ptr<DdeClient> other = broker.MakeClient();
    std::string error;
    std::unique_ptr<DdeConversation> second = other->Connect("Tarvoln", "System", {}, &error);
    ASSERT_TRUE(second) << error;
    // Posting only queues the poke; it runs when messages are next processed, which the engine
    // does inside findnextchange.
    app.app.Post([&] { EXPECT_TRUE(second->Poke("Filter", "transfertext:DM 7")); });
    EXPECT_EQ(Send("findnextchange(0)"), "[6;12;DEM;100]\r\n");
    EXPECT_TRUE(filter.PendingTransfer);
    EXPECT_EQ(filter.PendingTransferText, "DM 7");
    // The late text is handed over by the next call and replaces the old one, so positions start
    // again at 0.
    EXPECT_EQ(Send("findnextchange(0)"), "[0;4;DEM;7]\r\n");
}

}  // namespace
}  // namespace tarvolino
