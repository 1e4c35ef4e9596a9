// A DDE conversation between two of our processes on the real DDE Management Library.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/win32_dde.h"
#include "wine_support.h"

namespace tarvolino {
namespace {

using wine_test::Peer;

constexpr char kService[] = "TarvolinoDdeTest";

class DdeConversationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(peer_.started());
        ASSERT_NE(wine_test::WaitForWindow(L"TarvolinoDdePeer", L"TarvolinoDdeTest", 10000), nullptr)
            << "the DDE peer did not come up";
        std::string error;
        conversation_ = client_->Connect(kService, "System", {5000}, &error);
        ASSERT_NE(conversation_, nullptr) << error;
    }

    Peer peer_{L"dde_peer.exe", L"TarvolinoDdeTest"};
    std::unique_ptr<DdeClient> client_ = MakeWin32DdeClient();
    std::unique_ptr<DdeConversation> conversation_;
};

// Windows-1252 bytes pass unchanged both ways, and every answer belongs to its own
// question: a stale acknowledgement would shift the answers by one from the second
// round on.
TEST_F(DdeConversationTest, PokeThenRequestAnswersEachRoundWithItsOwnBytes)
{
    const std::vector<std::string> rounds = {
        "TestConnection", "100 \x80", "M\xE4rz \xFC\xDF", "", "a;b(1)\r\nsecond line", "x", "y", "z"};
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::string& data : rounds) {
            ASSERT_TRUE(conversation_->Poke("Echo", data)) << conversation_->LastError();
            std::optional<std::string> answer = conversation_->Request("Echo");
            ASSERT_TRUE(answer.has_value()) << data << ": " << conversation_->LastError();
            EXPECT_EQ(*answer, "[" + data + "]");
        }
    }
}

TEST_F(DdeConversationTest, ExecuteReachesTheServerByteExact)
{
    ASSERT_TRUE(conversation_->Execute("Filter:Preis(\"5 \x80\",\xE4)")) << conversation_->LastError();
    EXPECT_EQ(conversation_->Request("Last"), "Executed:Filter:Preis(\"5 \x80\",\xE4)");
    ASSERT_TRUE(conversation_->Execute("second")) << conversation_->LastError();
    EXPECT_EQ(conversation_->Request("LAST"), "Executed:second");  // item names ignore case
}

TEST_F(DdeConversationTest, RefusalsFailTheTransactionAndTheConversationGoesOn)
{
    EXPECT_FALSE(conversation_->Poke("Locked", "x"));
    EXPECT_NE(conversation_->LastError().find("0x4009"), std::string::npos) << conversation_->LastError();
    EXPECT_EQ(conversation_->Request("NoSuchItem"), std::nullopt);
    EXPECT_EQ(conversation_->Request("Locked"), "Fixed");
    ASSERT_TRUE(conversation_->Poke("Echo", "after"));
    EXPECT_EQ(conversation_->Request("Echo"), "[after]");
}

TEST_F(DdeConversationTest, AdviseLinkDeliversEveryNewValue)
{
    std::vector<std::string> seen;
    ASSERT_TRUE(conversation_->StartAdvise("Echo", [&](std::string_view item, std::string_view data) {
        EXPECT_EQ(item, "Echo");
        seen.emplace_back(data);
    })) << conversation_->LastError();
    ASSERT_TRUE(conversation_->Poke("Echo", "1 \x80"));
    ASSERT_TRUE(wine_test::PumpUntil([&] { return seen.size() >= 1; }, 5000)) << "no advise data";
    ASSERT_TRUE(conversation_->Poke("Echo", "2 \xE4"));
    ASSERT_TRUE(wine_test::PumpUntil([&] { return seen.size() >= 2; }, 5000)) << "no second advise data";
    EXPECT_EQ(seen, (std::vector<std::string>{"[1 \x80]", "[2 \xE4]"}));

    ASSERT_TRUE(conversation_->StopAdvise("Echo")) << conversation_->LastError();
    // A link on another item, announced after the poke: its data comes after any the
    // stopped link would still have brought.
    std::string last;
    ASSERT_TRUE(conversation_->StartAdvise("Last", [&](std::string_view, std::string_view data) { last = data; }))
        << conversation_->LastError();
    ASSERT_TRUE(conversation_->Poke("Echo", "3"));
    EXPECT_EQ(conversation_->Request("Echo"), "[3]");
    EXPECT_TRUE(conversation_->Execute("after the stop")) << conversation_->LastError();
    EXPECT_TRUE(wine_test::PumpUntil([&] { return last == "Executed:after the stop"; }, 5000)) << last;
    EXPECT_EQ(seen.size(), 2u) << "data arrived after the link was stopped";
}

TEST_F(DdeConversationTest, TwoConversationsWithTheSameTopicWorkSideBySide)
{
    std::string error;
    std::unique_ptr<DdeConversation> second = client_->Connect(kService, "system", {5000}, &error);
    ASSERT_NE(second, nullptr) << error;
    ASSERT_TRUE(conversation_->Poke("Echo", "first"));
    EXPECT_EQ(second->Request("Echo"), "[first]");
    ASSERT_TRUE(second->Poke("Echo", "second"));
    EXPECT_EQ(conversation_->Request("Echo"), "[second]");
}

// A client that names no topic gets the service's topic that connect accepts; the
// server answers the system's wildcard connect with its (service, topic) pairs.
TEST_F(DdeConversationTest, WildcardConnectFindsTheServersTopic)
{
    std::string error;
    std::unique_ptr<DdeConversation> any_topic = client_->Connect(kService, "", {5000}, &error);
    ASSERT_NE(any_topic, nullptr) << error;
    EXPECT_EQ(any_topic->Topic(), "System");
    ASSERT_TRUE(any_topic->Poke("Echo", "wild"));
    EXPECT_EQ(any_topic->Request("Echo"), "[wild]");
    EXPECT_EQ(conversation_->Topic(), "System");

    // No service named: the system asks every server for its pairs with that topic.
    std::unique_ptr<DdeConversation> any_service = client_->Connect("", "system", {5000}, &error);
    ASSERT_NE(any_service, nullptr) << error;
    ASSERT_TRUE(any_service->Poke("Echo", "any"));
    EXPECT_EQ(any_topic->Request("Echo"), "[any]");  // the same server
}

TEST_F(DdeConversationTest, ConnectFailsForAnUnknownTopicOrService)
{
    std::string error;
    EXPECT_EQ(client_->Connect(kService, "Nope", {2000}, &error), nullptr);
    EXPECT_NE(error.find("0x400A"), std::string::npos) << error;  // no conversation established
    EXPECT_EQ(client_->Connect("NoSuchService", "System", {2000}, &error), nullptr);
}

}  // namespace
}  // namespace tarvolino
