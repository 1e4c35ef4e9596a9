// tarvoln-dde.exe as a console program against a DDE server on the real DDE Management
// Library: the output is the data byte for byte, the exit status tells failures.
#include <gtest/gtest.h>

#include <string>

#include "wine_support.h"

namespace tarvolino {
namespace {

using wine_test::Peer;
using wine_test::ToolRun;

using wine_test::RunTool;

class TarvolnDdeToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(peer_.started());
        ASSERT_NE(wine_test::WaitForWindow(L"TarvolinoDdePeer", L"TarvolinoDdeTool", 10000), nullptr)
            << "the DDE peer did not come up";
    }
    Peer peer_{L"dde_peer.exe", L"TarvolinoDdeTool"};
};

// The second request of the same item would get the answer shifted by one if the
// stale acknowledgement after a request were taken for the next transaction's.
TEST_F(TarvolnDdeToolTest, CommandsRunInOrderAndDataLeavesByteForByte)
{
    const ToolRun run =
        RunTool(L"--service TarvolinoDdeTool request Echo poke Echo \"M\u00E4rz \u20AC\" request Echo request Echo "
                L"execute x request Last advise Echo 1 poke Echo z");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Start[M\xE4rz \x80][M\xE4rz \x80]Executed:x[z]\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(TarvolnDdeToolTest, FailuresAndBadUsageHaveTheirOwnStatus)
{
    ToolRun run = RunTool(L"--service TarvolinoDdeTool request Echo poke Locked x request Echo");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "Start") << "nothing after the failure ran";
    EXPECT_NE(run.err.find("poke Locked"), std::string::npos) << run.err;

    run = RunTool(L"--service NobodyServesThis --timeout 2000 request Echo");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("connect to NobodyServesThis|System"), std::string::npos) << run.err;

    run = RunTool(L"--service TarvolinoDdeTool request");
    EXPECT_EQ(run.status, 2);
    run = RunTool(L"--service TarvolinoDdeTool poke Echo \u2603");
    EXPECT_EQ(run.status, 2) << "a character Windows-1252 cannot hold";
}

TEST_F(TarvolnDdeToolTest, AMessageReachesTheWindowWithThatTitle)
{
    ToolRun run = RunTool(L"message TarvolinoDdeTool 1034");
    EXPECT_EQ(run.status, 0) << run.err;
    run = RunTool(L"message NoWindowHasThisTitle 1034");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no window has this title"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace tarvolino
