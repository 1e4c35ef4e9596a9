#include "platform/headless/headless_dde.h"

#include <gtest/gtest.h>

#include <map>

#include "i18n/text_utils.h"

namespace tarvolino {
namespace {

// A server like the one the Windows tests talk to: "Echo" answers a poke of X with
// "[X]", "Locked" refuses pokes, an execute of X leaves "Executed:X" in "Last".
class HeadlessDdeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DdeServerHandlers h;
    h.connect = [](std::string_view topic) { return LowerCaseLatin1(topic) == "system"; };
    h.request = [this](std::string_view, std::string_view item) -> std::optional<std::string> {
      auto found = items_.find(LowerCaseLatin1(item));
      if (found == items_.end()) return std::nullopt;
      return found->second;
    };
    h.poke = [this](std::string_view topic, std::string_view item, std::string_view data) {
      if (LowerCaseLatin1(item) != "echo") return false;
      server_->PostAdvise(topic, item);  // before the change: the announcement must carry the new value
      items_["echo"] = "[" + std::string(data) + "]";
      return true;
    };
    h.advise_start = [this](std::string_view, std::string_view item) { return items_.count(LowerCaseLatin1(item)) > 0; };
    h.execute = [this](std::string_view, std::string_view command) {
      items_["last"] = "Executed:" + std::string(command);
      return true;
    };
    ASSERT_TRUE(server_->Register("Tarvoln", std::move(h)));
    std::string error;
    conversation_ = client_->Connect("TARVOLN", "System", {}, &error);
    ASSERT_NE(conversation_, nullptr) << error;
  }

  HeadlessDdeBroker broker_;
  std::unique_ptr<DdeServer> server_ = broker_.MakeServer();
  std::unique_ptr<DdeClient> client_ = broker_.MakeClient();
  std::unique_ptr<DdeConversation> conversation_;
  std::map<std::string, std::string> items_ = {{"echo", "Start"}, {"last", ""}, {"locked", "Fixed"}};
};

TEST_F(HeadlessDdeTest, PokeRequestAndExecuteCarryBytesUpToTheFirstZero) {
  const std::string rounds[] = {"100 \x80", "M\xE4rz", "", std::string("cut\0here", 8)};
  for (const std::string& data : rounds) {
    ASSERT_TRUE(conversation_->Poke("echo", data));
    EXPECT_EQ(conversation_->Request("ECHO"), "[" + data.substr(0, data.find('\0')) + "]");
  }
  ASSERT_TRUE(conversation_->Execute("Filter:TestConnection \xE4"));
  EXPECT_EQ(conversation_->Request("Last"), "Executed:Filter:TestConnection \xE4");
}

TEST_F(HeadlessDdeTest, RefusalsFailWithAReason) {
  EXPECT_FALSE(conversation_->Poke("Locked", "x"));
  EXPECT_FALSE(conversation_->LastError().empty());
  EXPECT_EQ(conversation_->Request("Nothing"), std::nullopt);
  EXPECT_FALSE(conversation_->StartAdvise("Nothing", nullptr));
  std::string error;
  EXPECT_EQ(client_->Connect("Tarvoln", "Other", {}, &error), nullptr);
  EXPECT_NE(error.find("Other"), std::string::npos) << error;
  EXPECT_EQ(client_->Connect("Unknown", "System", {}, &error), nullptr);
  EXPECT_NE(client_->Connect("", "System", {}, &error), nullptr) << "an empty service means any";
}

TEST_F(HeadlessDdeTest, AdviseCarriesTheValueAfterTheTransactionUntilStopped) {
  std::vector<std::string> seen;
  ASSERT_TRUE(conversation_->StartAdvise("Echo", [&](std::string_view, std::string_view data) { seen.emplace_back(data); }));
  ASSERT_TRUE(conversation_->Poke("Echo", "1"));
  ASSERT_TRUE(conversation_->Poke("Echo", "2"));
  EXPECT_EQ(seen, (std::vector<std::string>{"[1]", "[2]"}));
  ASSERT_TRUE(conversation_->StopAdvise("echo"));
  ASSERT_TRUE(conversation_->Poke("Echo", "3"));
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_FALSE(conversation_->StopAdvise("echo"));
}

TEST_F(HeadlessDdeTest, ConversationOutlivingItsServerFailsSafely) {
  EXPECT_EQ(broker_.Services(), std::vector<std::string>{"Tarvoln"});
  server_.reset();
  EXPECT_TRUE(broker_.Services().empty());
  EXPECT_FALSE(conversation_->Poke("Echo", "x"));
  EXPECT_EQ(conversation_->Request("Echo"), std::nullopt);
  EXPECT_NE(conversation_->LastError().find("ended"), std::string::npos);
}

TEST_F(HeadlessDdeTest, AServiceNameIsRegisteredOnce) {
  std::unique_ptr<DdeServer> second = broker_.MakeServer();
  EXPECT_FALSE(second->Register("tarvoln", {}));
  EXPECT_TRUE(second->Register("Other", {}));
  EXPECT_EQ(broker_.Services(), (std::vector<std::string>{"Tarvoln", "Other"}));
}

}  // namespace
}  // namespace tarvolino
