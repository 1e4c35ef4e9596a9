// tarvoln-dde.exe as a console program against a DDE server on the real DDE Management
// Library: the output is the data byte for byte, the exit status tells failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "wine_support.h"

namespace tarvolino {
namespace {

using wine_test::Peer;

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadAll(const std::wstring& path)
{
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the tool from the build directory with its output in files.
ToolRun RunTool(const std::wstring& arguments)
{
    const std::wstring dir = wine_test::ProgramDir();
    const std::wstring out_path = dir + L"tarvoln_dde_test.out", err_path = dir + L"tarvoln_dde_test.err";
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE out = CreateFileW(out_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    HANDLE err = CreateFileW(err_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    const std::wstring program = L"Z:" TARVOLINO_BINARY_DIR L"/tarvoln-dde.exe";
    std::wstring command_line = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    ToolRun run;
    if (CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                       &process)) {
        if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(process.hProcess, &code);
            run.status = static_cast<int>(code);
        } else {
            TerminateProcess(process.hProcess, 99);
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else {
        run.err = "cannot start tarvoln-dde.exe";
    }
    CloseHandle(out);
    CloseHandle(err);
    run.out = ReadAll(out_path);
    run.err += ReadAll(err_path);
    return run;
}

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
