/*
 * Tests a command-line DDE tool in two steps: first the parser alone, which turns a list of
 * arguments into options and commands, then whole runs of the parsed commands. The runs use a
 * client and a server on one in-process broker, so no real DDE is involved. The server keeps its
 * items in a map that poke and execute change, and each change is posted to open advise links.
 * What the tool prints and reports is collected in two strings, which keep growing over several
 * runs within a test.
 */
#include "tools/tarvoln-dde/dde_session.h"

#include <gtest/gtest.h>

#include <map>

#include "base/text_utils.h"
#include "platform/headless/headless_dde.h"
#include "platform/headless/headless_message_loop.h"
#include "platform/headless/headless_windows.h"

namespace tarvolino {
namespace {

using namespace std::chrono_literals;

// The arguments form one flat list without separators, so each command must take exactly its own
// number: one for request and execute, two for poke, advise and message. A miscount would shift
// everything after it, which the kinds and values at the end of the list would show.
TEST(DdeInvocationTest, OptionsThenCommandsInOrder)
{
    DdeInvocation invocation;
    std::string error;
    ASSERT_TRUE(ParseDdeInvocation(
        {"--service", "Other",  "--topic", "MacroServer", "--timeout",          "250",     "--raw",
         "request",   "Filter", "poke",    "Filter",      "TestConnection",     "execute", "Filter:x",
         "advise",    "Filter", "2",       "message",     "Tarvolino DDE Form", "1034"},
        invocation, &error))
        << error;
    EXPECT_EQ(invocation.service, "Other");
    EXPECT_EQ(invocation.topic, "MacroServer");
    EXPECT_EQ(invocation.timeout_ms, 250u);
    EXPECT_TRUE(invocation.raw);
    using Kind = DdeToolCommand::Kind;
    ASSERT_EQ(invocation.commands.size(), 5u);
    EXPECT_EQ(invocation.commands[0].kind, Kind::Request);
    EXPECT_EQ(invocation.commands[1].second, "TestConnection");
    EXPECT_EQ(invocation.commands[2].first, "Filter:x");
    EXPECT_EQ(invocation.commands[3].number, 2u);
    EXPECT_EQ(invocation.commands[4].kind, Kind::Message);
    EXPECT_EQ(invocation.commands[4].number, 1034u);

    // A fresh object, since the first one already holds the options given above.
    DdeInvocation defaults;
    ASSERT_TRUE(ParseDdeInvocation({"request", "Topics"}, defaults, &error));
    EXPECT_EQ(defaults.service, "Tarvoln");
    EXPECT_EQ(defaults.topic, "System");
    EXPECT_FALSE(defaults.raw);
}

TEST(DdeInvocationTest, BadUsageIsRefusedWithTheReason)
{
    // The reason need only occur within the error text. The cases cover missing commands, values
    // and arguments, unknown words, and numbers out of range: 0 is refused for the time-out and
    // the advise count.
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{}, "no command given"},
        {{"--raw"}, "no command given"},
        {{"--timeout", "0", "request", "x"}, "--timeout needs"},
        {{"--timeout", "5s", "request", "x"}, "--timeout needs"},
        {{"--service"}, "--service needs a value"},
        {{"--verbose", "request", "x"}, "unknown option --verbose"},
        {{"fetch", "x"}, "unknown command \"fetch\""},
        {{"request"}, "request needs 1 argument"},
        {{"poke", "Filter"}, "poke needs 2 arguments"},
        {{"advise", "Filter", "0"}, "advise needs a number above 0"},
        {{"advise", "Filter", "x"}, "advise needs a number above 0"},
        {{"message", "T", "-1"}, "message needs a number"},
        {{"request", "Filter", "--raw"}, "unknown command \"--raw\""},  // options come first
    };
    for (const auto& c : cases) {
        DdeInvocation invocation;
        std::string error;
        EXPECT_FALSE(ParseDdeInvocation(c.args, invocation, &error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// The tool against the in-process broker: the server of the broker's own tests.
class DdeSessionTest : public ::testing::Test {
protected:
    // Items are stored under lower-case names and looked up the same way, so "Filter" and "filter"
    // are one item. The handlers refer to this fixture and its server, so they are valid only as
    // long as it lives.
    void SetUp() override
    {
        DdeServerHandlers h;
        h.connect = [](std::string_view topic) { return LowerCaseLatin1(topic) == "system"; };
        // No value means the server has no such item, which is different from an item whose text
        // is empty.
        h.request = [this](std::string_view, std::string_view item) -> std::optional<std::string> {
            auto found = items_.find(LowerCaseLatin1(item));
            if (found == items_.end()) return std::nullopt;
            return found->second;
        };
        // Only "filter" can be written; the refusal of any other item serves the failure test. The
        // data comes back in brackets with a line end, a becoming "[a]\r\n", so a later value can
        // be told from what was sent. It is stored before the post, so that the link finds the new
        // value.
        h.poke = [this](std::string_view topic, std::string_view item, std::string_view data) {
            if (LowerCaseLatin1(item) != "filter") return false;
            items_["filter"] = "[" + std::string(data) + "]\r\n";
            server_->PostAdvise(topic, item);
            return true;
        };
        h.advise_start = [](std::string_view, std::string_view) { return true; };
        h.advise_stop = [](std::string_view, std::string_view) {};
        // Changes the same item as poke, so an advise link on Filter sees commands and pokes
        // alike.
        h.execute = [this](std::string_view topic, std::string_view command) {
            items_["filter"] = "[" + std::string(command) + "]\r\n";
            server_->PostAdvise(topic, "Filter");
            return true;
        };
        ASSERT_TRUE(server_->Register("Tarvoln", std::move(h)));
        windows_.Create("TDDEForm", "Tarvolino DDE Form", [this](const WindowMessage& m) -> std::intptr_t {
            messages_.push_back(m.id);
            return 0;
        });
    }

    // Takes the arguments as on a command line and returns the result of the run, 0 for success
    // and 1 for a failure in the tests below. Printed data is added unchanged, while each error
    // message gets a line end.
    int Run(std::vector<std::string> args)
    {
        DdeInvocation invocation;
        std::string error;
        EXPECT_TRUE(ParseDdeInvocation(args, invocation, &error)) << error;
        DdeToolOutput output{[this](std::string_view data) { out_ += data; },
                             [this](std::string_view message) { err_ += std::string(message) + "\n"; }};
        return RunDdeInvocation(invocation, *client_, windows_, loop_, output);
    }

    // The broker must come before the server and the client, whose initialisers use it, and it is
    // destroyed after them.
    HeadlessDdeBroker broker_;
    std::unique_ptr<DdeServer> server_ = broker_.MakeServer();
    std::unique_ptr<DdeClient> client_ = broker_.MakeClient();
    HeadlessWindows windows_;
    HeadlessMessageLoop loop_;
    std::map<std::string, std::string> items_ = {{"filter", "TestConnection\r\n"}, {"topics", "A\r\nB\r\n"}};
    std::vector<unsigned> messages_;
    std::string out_, err_;
};

TEST_F(DdeSessionTest, DataGoesOutExactlyAsReceivedInCommandOrder)
{
    // The bytes E4 and 80 lie outside ASCII and must pass through unconverted. The poke prints
    // nothing itself; its effect shows in the second request, which also spells the item
    // differently.
    EXPECT_EQ(Run({"request", "Filter", "poke", "Filter", "M\xE4rz \x80", "request", "filter", "request", "Topics"}), 0)
        << err_;
    EXPECT_EQ(out_, "TestConnection\r\n[M\xE4rz \x80]\r\nA\r\nB\r\n");
    EXPECT_EQ(err_, "");
}

TEST_F(DdeSessionTest, AdviseValuesPrintWhileTheLaterCommandsRun)
{
    // The link is opened first and the later commands feed it: poke a and execute b give the two
    // values wanted, and c comes too late. The text held before the link, "TestConnection", is not
    // printed.
    EXPECT_EQ(Run({"advise", "Filter", "2", "poke", "Filter", "a", "execute", "b", "poke", "Filter", "c"}), 0) << err_;
    EXPECT_EQ(out_, "[a]\r\n[b]\r\n") << "the third value is past the count";
}

TEST_F(DdeSessionTest, AnAdviseLinkWithoutEnoughValuesFailsAfterTheTimeOut)
{
    // Runs when the tool waits for the second value, and moves the test clock on by the whole
    // time-out, so the test does not really wait. Without it the loop would have nothing to wake
    // it.
    loop_.WhenIdle([this] { loop_.Advance(1000ms); });
    EXPECT_EQ(Run({"--timeout", "1000", "advise", "Filter", "2", "poke", "Filter", "a"}), 1);
    EXPECT_EQ(out_, "[a]\r\n");
    EXPECT_EQ(err_, "advise Filter: no new value within 1000 ms (1 of 2 printed)\n");
}

TEST_F(DdeSessionTest, TheFirstFailureStopsTheRunWithItsReason)
{
    // The server refuses to write Topics, so the third command must not run: out_ holds the text
    // of one request, not two.
    EXPECT_EQ(Run({"request", "Filter", "poke", "Topics", "x", "request", "Filter"}), 1);
    EXPECT_EQ(out_, "TestConnection\r\n") << "nothing after the failure ran";
    EXPECT_EQ(err_, "poke Topics: not processed by the server\n");

    // The messages add up over the runs, so they are cleared before each exact comparison.
    err_.clear();
    // The connect handler accepts only the topic "system", so this run fails before its request is
    // sent.
    EXPECT_EQ(Run({"--topic", "Other", "request", "Filter"}), 1);
    EXPECT_EQ(err_, "connect to Tarvoln|Other: no server answered on Tarvoln|Other\n");

    err_.clear();
    EXPECT_EQ(Run({"request", "Nothing"}), 1);
    EXPECT_EQ(err_, "request Nothing: the server has no data for item Nothing\n");
}

TEST_F(DdeSessionTest, MessagesGoToTheWindowWithThatTitle)
{
    // The fixture's window notes the number of each message, so the order is checked too. The
    // first run leaves err_ empty, and it needs no clearing before the second.
    EXPECT_EQ(Run({"message", "Tarvolino DDE Form", "1034", "message", "Tarvolino DDE Form", "1035"}), 0) << err_;
    EXPECT_EQ(messages_, (std::vector<unsigned>{1034, 1035}));
    EXPECT_EQ(Run({"message", "Nobody", "1034"}), 1);
    EXPECT_EQ(err_, "message Nobody: no window has this title\n");
}

}  // namespace
}  // namespace tarvolino
