/*
 * Runs DDE conversations between a server and a client joined by an in-memory broker, without the
 * system's DDE. The fixture registers one server whose handlers work on a small item map and
 * connects a client to it; its tests then poke, request, execute and advise through that
 * conversation and look at the results or the error text. The last test builds its own broker with
 * two servers, since it is about which server and topic a connect with empty names reaches.
 */
#include "platform/headless/headless_dde.h"

#include <gtest/gtest.h>

#include <map>

#include "base/text_utils.h"

namespace tarvolino {
namespace {

// A server like the one the Windows tests talk to: "Echo" answers a poke of X with
// "[X]", "Locked" refuses pokes, an execute of X leaves "Executed:X" in "Last".
class HeadlessDdeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DdeServerHandlers h;
        // Topic and item names are lowered before comparing, so clients may write them in any
        // case. The keys of items_ must therefore be lower case, or no lookup would find them.
        h.connect = [](std::string_view topic) { return LowerCaseLatin1(topic) == "system"; };
        h.request = [this](std::string_view, std::string_view item) -> std::optional<std::string> {
            auto found = items_.find(LowerCaseLatin1(item));
            if (found == items_.end()) return std::nullopt;
            return found->second;
        };
        h.poke = [this](std::string_view topic, std::string_view item, std::string_view data) {
            if (LowerCaseLatin1(item) != "echo") return false;
            // Works because delivery waits until the poke handler has returned and the value is
            // then requested anew. A subscriber to "Echo" sees "[1]" after a poke of "1", not the
            // previous value.
            server_->PostAdvise(topic, item);  // before the change: the announcement must carry the new value
            items_["echo"] = "[" + std::string(data) + "]";
            return true;
        };
        h.advise_start = [this](std::string_view, std::string_view item) {
            return items_.count(LowerCaseLatin1(item)) > 0;
        };
        h.execute = [this](std::string_view, std::string_view command) {
            items_["last"] = "Executed:" + std::string(command);
            return true;
        };
        // A fatal assertion in SetUp keeps the test body from running, so tests can use
        // conversation_ without a null check.
        ASSERT_TRUE(server_->Register("Tarvoln", std::move(h)));
        std::string error;
        // The service name is spelled differently from the registered one to show that its case
        // does not matter.
        conversation_ = client_->Connect("TARVOLN", "System", {}, &error);
        ASSERT_NE(conversation_, nullptr) << error;
    }

    // Declared before server_ and client_ because their initializers call it. Members are
    // destroyed in reverse order, so the broker also goes after them.
    HeadlessDdeBroker broker_;
    std::unique_ptr<DdeServer> server_ = broker_.MakeServer();
    std::unique_ptr<DdeClient> client_ = broker_.MakeClient();
    std::unique_ptr<DdeConversation> conversation_;
    std::map<std::string, std::string> items_ = {{"echo", "Start"}, {"last", ""}, {"locked", "Fixed"}};
};

TEST_F(HeadlessDdeTest, PokeRequestAndExecuteCarryBytesUpToTheFirstZero)
{
    // The explicit length 8 keeps the bytes behind the zero in the string; without it the
    // constructor would stop at "cut".
    const std::string rounds[] = {"100 \x80", "M\xE4rz", "", std::string("cut\0here", 8)};
    for (const std::string& data : rounds) {
        ASSERT_TRUE(conversation_->Poke("echo", data));
        // For "cut\0here" the expected answer is "[cut]". Without a zero byte find returns npos
        // and substr keeps the whole text, so the empty string gives "[]".
        EXPECT_EQ(conversation_->Request("ECHO"), "[" + data.substr(0, data.find('\0')) + "]");
    }
    ASSERT_TRUE(conversation_->Execute("Filter:TestConnection \xE4"));
    EXPECT_EQ(conversation_->Request("Last"), "Executed:Filter:TestConnection \xE4");
}

TEST_F(HeadlessDdeTest, RefusalsFailWithAReason)
{
    // The item exists and can be requested, but the poke handler turns down all items except
    // "echo".
    EXPECT_FALSE(conversation_->Poke("Locked", "x"));
    EXPECT_FALSE(conversation_->LastError().empty());
    EXPECT_EQ(conversation_->Request("Nothing"), std::nullopt);
    // Refused by advise_start, as the item is not in the map, so the null callback is not needed.
    EXPECT_FALSE(conversation_->StartAdvise("Nothing", nullptr));
    std::string error;
    // The service exists but its connect handler rejects the topic, and the error has to name that
    // topic.
    EXPECT_EQ(client_->Connect("Tarvoln", "Other", {}, &error), nullptr);
    EXPECT_NE(error.find("Other"), std::string::npos) << error;
    EXPECT_EQ(client_->Connect("Unknown", "System", {}, &error), nullptr);
    EXPECT_NE(client_->Connect("", "System", {}, &error), nullptr) << "an empty service means any";
}

TEST_F(HeadlessDdeTest, AdviseCarriesTheValueAfterTheTransactionUntilStopped)
{
    // The callback holds a reference to this local, while the conversation belongs to the fixture
    // and lives longer. The advise has to be stopped before the test returns.
    std::vector<std::string> seen;
    ASSERT_TRUE(
        conversation_->StartAdvise("Echo", [&](std::string_view, std::string_view data) { seen.emplace_back(data); }));
    ASSERT_TRUE(conversation_->Poke("Echo", "1"));
    ASSERT_TRUE(conversation_->Poke("Echo", "2"));
    EXPECT_EQ(seen, (std::vector<std::string>{"[1]", "[2]"}));
    ASSERT_TRUE(conversation_->StopAdvise("echo"));
    // The poke itself still succeeds after the stop; only the notice is gone, so the count stays
    // at 2.
    ASSERT_TRUE(conversation_->Poke("Echo", "3"));
    EXPECT_EQ(seen.size(), 2u);
    // Nothing is left to stop, and a second call reports that as a failure.
    EXPECT_FALSE(conversation_->StopAdvise("echo"));
}

TEST_F(HeadlessDdeTest, ConversationOutlivingItsServerFailsSafely)
{
    EXPECT_EQ(broker_.Services(), std::vector<std::string>{"Tarvoln"});
    // Destroying the server also removes its service name from the broker. The conversation object
    // stays usable, but its calls fail and LastError says that it ended.
    server_.reset();
    EXPECT_TRUE(broker_.Services().empty());
    EXPECT_FALSE(conversation_->Poke("Echo", "x"));
    EXPECT_EQ(conversation_->Request("Echo"), std::nullopt);
    EXPECT_NE(conversation_->LastError().find("ended"), std::string::npos);
}

TEST_F(HeadlessDdeTest, AServiceNameIsRegisteredOnce)
{
    std::unique_ptr<DdeServer> second = broker_.MakeServer();
    // Names that differ only in case count as the same service. The refusal leaves this server
    // free to register under another name.
    EXPECT_FALSE(second->Register("tarvoln", {}));
    EXPECT_TRUE(second->Register("Other", {}));
    // Services come in the order of registration, spelled as they were registered.
    EXPECT_EQ(broker_.Services(), (std::vector<std::string>{"Tarvoln", "Other"}));
}

}  // namespace
}  // namespace tarvolino

namespace tarvolino {
namespace {

// A client that names no topic or no service gets the first (service, topic) pair a
// server offers and accepts, as the system's wildcard connect does: the listed topics
// when it names none, the named topic when connect accepts it.
TEST(HeadlessDdeWildcard, ClientNamingNoServiceOrTopicMeetsTheOfferedPairs)
{
    HeadlessDdeBroker broker;
    // This server registers first, so a connect without a service name must get past it before
    // reaching the other one.
    std::unique_ptr<DdeServer> quiet = broker.MakeServer();
    std::unique_ptr<DdeServer> server = broker.MakeServer();
    DdeServerHandlers silent;
    // Compares the exact case, unlike the handler below. Since it lists no topics, it can be
    // reached only by a client that names "Intern".
    silent.connect = [](std::string_view topic) { return topic == "Intern"; };  // lists no topics
    ASSERT_TRUE(quiet->Register("Stumm", std::move(silent)));
    DdeServerHandlers h;
    h.connect = [](std::string_view topic) {
        const std::string t = LowerCaseLatin1(topic);
        return t == "system" || t == "macroserver";
    };
    // The order matters: with no topic named, "Closed" is tried and refused, then "System" is
    // accepted, so "MacroServer" is not reached.
    h.topics = {"Closed", "System", "MacroServer"};  // "Closed" is offered but refused
    ASSERT_TRUE(server->Register("Tarvoln", std::move(h)));
    std::unique_ptr<DdeClient> client = broker.MakeClient();

    // With both names empty, "Stumm" has no topic to offer and the search moves on to "Tarvoln"
    // and "System". Naming "Stumm" without a topic fails for the same reason, while "Intern" alone
    // finds it, because a named topic needs the handler's consent and not a place in the list.
    const struct {
        const char* service;
        const char* topic;
        const char* expected;  // nullptr: no conversation
    } cases[] = {
        {"Tarvoln", "", "System"},
        {"", "", "System"},
        {"", "macroserver", "macroserver"},  // a named topic as the client wrote it
        {"", "Closed", nullptr},
        {"", "Intern", "Intern"},
        {"Stumm", "", nullptr},
        {"Tarvoln", "MacroServer", "MacroServer"},
    };
    for (const auto& c : cases) {
        std::string error;
        std::unique_ptr<DdeConversation> conversation = client->Connect(c.service, c.topic, {}, &error);
        if (!c.expected) {
            EXPECT_EQ(conversation, nullptr) << c.service << "|" << c.topic;
            EXPECT_FALSE(error.empty());
            continue;
        }
        ASSERT_NE(conversation, nullptr) << c.service << "|" << c.topic << ": " << error;
        // Topic gives the listed spelling when the client named none, and otherwise the client's
        // own.
        EXPECT_EQ(conversation->Topic(), c.expected) << c.service << "|" << c.topic;
    }
}

}  // namespace
}  // namespace tarvolino
