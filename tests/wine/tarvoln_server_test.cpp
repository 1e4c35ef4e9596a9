// Tarvoln.exe serving its DDE service over the real DDE Management Library: a document
// converted by a client, the status file, the file transport, and the end through the
// tray menu's "Beenden".
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/win32/win32_dde.h"
#include "wine_support.h"

namespace tarvolino {
namespace {

using wine_test::Peer;

std::string StatusFile()
{
    char directory[MAX_PATH] = {};
    GetWindowsDirectoryA(directory, MAX_PATH);
    return std::string(directory) + "\\TARVOLN.INI";
}

std::string Status(const char* key)
{
    char value[512] = {};
    GetPrivateProfileStringA("General", key, "<missing>", value, sizeof value, StatusFile().c_str());
    return value;
}

class TarvolnServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program_.started());
        server_ = wine_test::WaitForWindow(L"TDDEForm", L"Tarvolino DDE Form", 20000, program_.process_id());
        ASSERT_NE(server_, nullptr) << "Tarvoln showed no server window";
        ASSERT_TRUE(wine_test::PumpUntil([] { return Status("DDEStatus") == "OK"; }, 20000))
            << "DDEStatus is " << Status("DDEStatus");
    }
    void TearDown() override
    {
        if (HWND application = FindWindowW(L"TApplication", L"Tarvolino")) PostMessageW(application, WM_CLOSE, 0, 0);
        program_.Wait(10000);
    }

    std::string Ask(DdeConversation& conversation, const std::string& text)
    {
        EXPECT_TRUE(conversation.Poke("Filter", text)) << text << ": " << conversation.LastError();
        std::optional<std::string> reply = conversation.Request("Filter");
        if (!reply) return "no reply: " + conversation.LastError();
        return *reply;
    }

    Peer program_{L"..\\..\\Tarvoln.exe", L""};
    HWND server_ = nullptr;
    std::unique_ptr<DdeClient> client_ = MakeWin32DdeClient();
};

TEST_F(TarvolnServerTest, ConvertsATextAsAClient)
{
    std::string error;
    std::unique_ptr<DdeConversation> system = client_->Connect("Tarvoln", "System", {10000}, &error);
    ASSERT_NE(system, nullptr) << error;
    EXPECT_EQ(system->Request("Topics"), "Calculator\r\nFilter\r\nSettings\r\n");
    EXPECT_EQ(Ask(*system, "TestConnection"), "[OK]\r\n");
    EXPECT_EQ(Ask(*system, "opensession(Wine,0)"), "[0]\r\n");
    EXPECT_EQ(Ask(*system, "TransferText:Preis 100 DM"), "[TransferText:Preis 100 DM]\r\n");
    const std::string found = Ask(*system, "findnextchange(0)");
    EXPECT_EQ(found.rfind("[6;12;DEM;100]", 0), 0u) << found;
    const std::string confirmed = Ask(*system, "confirmchange(0,0)");
    EXPECT_EQ(confirmed.rfind("[YES;", 0), 0u) << confirmed;
    EXPECT_NE(confirmed.find("51"), std::string::npos) << confirmed;
    EXPECT_EQ(Ask(*system, "findnextchange(0)"), "[OK]\r\n");
    EXPECT_EQ(Ask(*system, "closesession(0)"), "[OK]\r\n");
    EXPECT_EQ(Ask(*system, "nope"), "[ERROR. Unknown function for DDE-item \"Filter\": nope]\r\n");

    std::unique_ptr<DdeConversation> macro = client_->Connect("TARVOLN", "MacroServer", {10000}, &error);
    ASSERT_NE(macro, nullptr) << error;
    EXPECT_TRUE(macro->Execute("Filter:TestConnection")) << macro->LastError();
    EXPECT_TRUE(macro->Execute("no colon")) << macro->LastError();  // acknowledged all the same
}

TEST_F(TarvolnServerTest, StatusFileAndItsTransport)
{
    EXPECT_EQ(Status("Runs"), "1");
    EXPECT_EQ(Status("DDEStatus"), "OK");
    ASSERT_TRUE(WritePrivateProfileStringA("General", "DDEConv", "Filter:testconnection", StatusFile().c_str()));
    WritePrivateProfileStringA("General", "DDEAck", "0", StatusFile().c_str());
    HWND by_title = FindWindowW(nullptr, L"Tarvolino DDE Form");
    ASSERT_EQ(by_title, server_);
    SendMessageW(by_title, WM_USER + 11, 0, 0);
    EXPECT_EQ(Status("DDEConv"), "[OK]");
    EXPECT_EQ(Status("DDEAck"), "1");
}

TEST_F(TarvolnServerTest, BeendenInTheTrayMenuEndsTheProgramCleanly)
{
    // The right button on the tray icon opens the menu; Up picks its last entry, "Beenden".
    PostMessageW(server_, WM_USER + 1, 100, WM_RBUTTONDOWN);
    Sleep(500);
    for (WPARAM key : {VK_UP, VK_RETURN}) {
        PostMessageW(server_, WM_KEYDOWN, key, 0);
        PostMessageW(server_, WM_KEYUP, key, 0);
    }
    EXPECT_EQ(program_.Wait(20000), 0);
    EXPECT_EQ(Status("Runs"), "");
    EXPECT_EQ(Status("DDEStatus"), "");
    EXPECT_EQ(wine_test::CountWindows(L"TApplication", L"Tarvolino"), 0);
}

}  // namespace
}  // namespace tarvolino
