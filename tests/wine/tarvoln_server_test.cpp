// Tarvoln.exe serving its DDE service over the real DDE Management Library, driven as a
// user and a client would: tarvoln-dde.exe converts a document, the status file and its
// transport, the calculator shown by a command, the confirmation dialog a client's change
// shows, a second instance, and the tray menu opened by the X mouse with "Beenden" picked
// in it.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/win32_private_profile.h"
#include "platform/win32/win32_shell_services.h"
#include "config/status_file.h"
#include "tray_driver.h"
#include "wine_support.h"

namespace tarvolino {
namespace {

using wine_test::OpenMenus;
using wine_test::Peer;
using wine_test::RunTool;
using wine_test::ToolRun;
using wine_test::At;
using wine_test::ClickMenuRow;
using wine_test::MenuRows;
using wine_test::OpenMenu;
using wine_test::TrayIconCentre;
using wine_test::WaitForMenus;

Win32PrivateProfile& Profiles()
{
    static Win32PrivateProfile profiles;
    return profiles;
}

// Where a client finds the status file, by the program's own rule.
std::string StatusFile()
{
    static Win32SystemDirectories directories;
    return FindStatusFile(Profiles(), directories);
}

std::string Status(const char* key)
{
    return Profiles().ReadString("General", key, "<missing>", 512, StatusFile());
}

std::string WindowText(HWND window)
{
    // Another process's control answers only the message itself.
    wchar_t text[256] = {};
    SendMessageW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
    std::string narrow;
    for (const wchar_t* c = text; *c != 0; ++c) narrow += static_cast<char>(*c < 256 ? *c : '?');
    return narrow;
}

// The texts of a window's visible child controls of a class, from top to bottom.
std::vector<std::string> ChildTexts(HWND parent, const wchar_t* window_class)
{
    std::vector<std::pair<LONG, std::string>> rows;
    HWND child = nullptr;
    while ((child = FindWindowExW(parent, child, window_class, nullptr)) != nullptr) {
        RECT r{};
        GetWindowRect(child, &r);
        if (IsWindowVisible(child)) rows.emplace_back(r.top, WindowText(child));
    }
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> texts;
    for (auto& row : rows) texts.push_back(std::move(row.second));
    return texts;
}

void StoreSetting(const char* section, const char* key, const char* value)
{
    const std::string path = std::string("Software\\Tarvolino\\") + section;
    RegSetKeyValueA(HKEY_CURRENT_USER, path.c_str(), key, REG_SZ, value, static_cast<DWORD>(strlen(value) + 1));
}

// Two stored profiles, "Alpha" active, that differ in one value a client can read.
bool StoreProfiles()
{
    StoreSetting("Profile Alpha", "ClipboardSearch", "0");
    StoreSetting("Profile Beta", "ClipboardSearch", "1");
    StoreSetting("General", "DefaultProfile", "Alpha");
    return true;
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

    const bool profiles_stored_ = StoreProfiles();
    Peer program_{L"..\\..\\Tarvoln.exe", L""};
    HWND server_ = nullptr;
};

// A whole document through the client tool on one conversation; the replies are the
// server's bytes (Windows-1252) as they were received.
TEST_F(TarvolnServerTest, TheClientToolConvertsADocument)
{
    const ToolRun run = RunTool(L"request Topics "
                                L"poke Filter TestConnection request Filter "
                                L"poke Filter opensession(Wine,0) request Filter "
                                L"poke Filter \"TransferText:F\u00FCr 100 DM und 20 \u20AC\" request Filter "
                                L"poke Filter findnextchange(0) request Filter "
                                L"poke Filter confirmchange(0,0) request Filter "
                                L"poke Filter findnextchange(0) request Filter "
                                L"poke Filter findnextchange(0) request Filter "
                                L"poke Filter closesession(0) request Filter "
                                L"poke Filter nope request Filter");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Calculator\r\nFilter\r\nSettings\r\n"
                       "[OK]\r\n"
                       "[0]\r\n"
                       "[TransferText:F\xFCr 100 DM und 20 \x80]\r\n"
                       "[4;10;DEM;100]\r\n"
                       "[YES;\x80 51.13 (;100 DM;)]\r\n"
                       "[15;19;EUR;20]\r\n"
                       "[OK]\r\n"
                       "[OK]\r\n"
                       "[ERROR. Unknown function for DDE-item \"Filter\": nope]\r\n");
    EXPECT_EQ(run.err, "");

    // The macro topic, any case of the service name.
    const ToolRun macro =
        RunTool(L"--service TARVOLN --topic MacroServer execute Filter:TestConnection execute \"no colon\"");
    EXPECT_EQ(macro.status, 0) << macro.err;
}

TEST_F(TarvolnServerTest, StatusFileTransportThroughTheClientTool)
{
    EXPECT_EQ(Status("Runs"), "1");
    EXPECT_EQ(Status("DDEStatus"), "OK");
    const std::string file = StatusFile();
    struct Case {
        const char* command;
        const wchar_t* message;
        const char* reply;
        const char* ack;
    } const cases[] = {
        {"Filter:testconnection", L"1035", "[OK]", "1"},
        {"Filter:opensession(Datei,0)", L"1034", "[0]", "0"},
        {"Filter:closesession(0)", L"1034", "[OK]", "0"},
        {"Rechner:show", L"1035", "[ERROR. Unknown item rechner]", "1"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Profiles().WriteString("General", "DDEConv", c.command, file));
        ASSERT_TRUE(Profiles().WriteString("General", "DDEAck", "0", file));
        const ToolRun run = RunTool(std::wstring(L"message \"Tarvolino DDE Form\" ") + c.message);
        EXPECT_EQ(run.status, 0) << c.command << ": " << run.err;
        EXPECT_EQ(Status("DDEConv"), c.reply) << c.command;
        EXPECT_EQ(Status("DDEAck"), c.ack) << c.command;
    }

    // (A second instance beside the serving program: instance_test.)
    EXPECT_EQ(Status("Runs"), "1");
    EXPECT_EQ(Status("DDEStatus"), "OK");
}

TEST_F(TarvolnServerTest, TheCalculatorShownByItsCommands)
{
    const ToolRun run = RunTool(L"poke Calculator setvalue(DEM,100) request Calculator poke Calculator setvalue(XYZ,1) "
                                L"request Calculator");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "[OK]\r\n[ERROR. Invalid argument in call to function setvalue: XYZ]\r\n");
    HWND calculator =
        wine_test::WaitForWindow(nullptr, L"Tarvolino W\u00E4hrungsrechner", 10000, program_.process_id());
    ASSERT_NE(calculator, nullptr);
    ASSERT_TRUE(wine_test::PumpUntil([&] { return IsWindowVisible(calculator) != FALSE; }, 5000));
    wine_test::PumpUntil([] { return false; }, 500);  // painted
    EXPECT_TRUE(wine_test::SaveScreenshot(L"tarvoln_calculator.png", calculator));
    // The rows in currency order: EUR, ATS, BEF, DEM, ...
    const std::vector<std::string> amounts = ChildTexts(calculator, L"Edit");
    ASSERT_GE(amounts.size(), 4u);
    EXPECT_EQ(amounts[3], "100");
    EXPECT_EQ(amounts[0], "51.13");

    const ToolRun hide = RunTool(L"poke Calculator hide request Calculator");
    EXPECT_EQ(hide.out, "[OK]\r\n");
    EXPECT_FALSE(IsWindowVisible(calculator));
}

// The confirmation dialog as a client's change shows it, answered "Ja" with the X mouse;
// the client's poke waits for the answer. Screenshot: wine-artifacts/tarvoln_confirmation.png.
TEST_F(TarvolnServerTest, TheConfirmationDialogAnsweredByTheUser)
{
    Peer client{L"..\\..\\tarvoln-dde.exe",
                L"--timeout 60000 poke Filter opensession(Wine,1) "
                L"poke Filter \"TransferText:Miete f\u00FCr M\u00E4rz: 1.250,00 DM\" poke Filter findnextchange(0) "
                L"poke Filter confirmchange(0,1) request Filter poke Filter closesession(0)"};
    ASSERT_TRUE(client.started());
    HWND dialog = wine_test::WaitForWindow(nullptr, L"Tarvolino Umrechnung", 20000, program_.process_id());
    ASSERT_NE(dialog, nullptr) << "no confirmation dialog";
    ASSERT_TRUE(wine_test::PumpUntil([&] { return IsWindowVisible(dialog) != FALSE; }, 5000));
    HWND ja = nullptr;
    ASSERT_TRUE(wine_test::PumpUntil([&] { return (ja = wine_test::ChildWithText(dialog, L"Ja")) != nullptr; }, 5000));
    wine_test::PumpUntil([] { return false; }, 500);  // painted
    EXPECT_TRUE(wine_test::SaveScreenshot(L"tarvoln_confirmation.png", dialog));
    ASSERT_TRUE(wine_test::XDoTool(wine_test::MoveToCentre(ja) + L" sleep 0.2 click 1"));
    EXPECT_EQ(client.Wait(20000), 0);
    // The dialog stays for the session's next change; closing the session hides it.
    EXPECT_TRUE(wine_test::PumpUntil([&] { return IsWindowVisible(dialog) == FALSE; }, 5000));
    // And the program ends as usual.
    PostMessageW(FindWindowW(L"TApplication", L"Tarvolino"), WM_CLOSE, 0, 0);
    EXPECT_EQ(program_.Wait(10000), 0);
}

TEST_F(TarvolnServerTest, TrayMenuByTheMouseAndBeenden)
{
    const POINT icon = TrayIconCentre();
    ASSERT_GE(icon.x, 0) << "Wine's tray window is not on the screen";
    // Now and then under load Wine closes the menu on the click without picking the row;
    // a person would then open the menu once more.
    int exit_code = -1;
    for (int attempt = 1; attempt <= 2 && exit_code == -1; ++attempt) {
        HWND menu = wine_test::OpenTrayMenu();
        ASSERT_NE(menu, nullptr) << "the right click opened no menu";
        wine_test::PumpUntil([] { return false; }, 300);
        EXPECT_TRUE(wine_test::SaveScreenshot(L"tarvoln_tray_menu.png"));
        // "Beenden" is the last entry, at the bottom of the menu.
        const POINT beenden = MenuRows(menu).Middle(7, 3);
        ASSERT_TRUE(ClickMenuRow(beenden)) << "the menu stayed open";
        exit_code = program_.Wait(attempt == 1 ? 8000 : 20000);
        if (exit_code == -1) {
            wine_test::SaveScreenshot(L"tarvoln_tray_beenden_attempt" + std::to_wstring(attempt) + L".png");
            std::cout << "Beenden attempt " << attempt << ": the program still runs\n";
        }
    }
    EXPECT_EQ(exit_code, 0);
    EXPECT_EQ(Status("Runs"), "");
    EXPECT_EQ(Status("DDEStatus"), "");
    EXPECT_EQ(wine_test::CountWindows(L"TApplication", L"Tarvolino"), 0);
    EXPECT_EQ(FindWindowW(nullptr, L"Tarvolino DDE Form"), nullptr);
}

// The profile submenu marks the active profile; another picked in it is active at once,
// and the menu shows the mark on it the next time. The server answers while the menu
// is open.
TEST_F(TarvolnServerTest, TrayMenuProfilesFollowThePick)
{
    const POINT icon = TrayIconCentre();
    ASSERT_GE(icon.x, 0) << "Wine's tray window is not on the screen";
    const std::wstring read = L"poke Settings getvalue(,ClipboardSearch) request Settings";
    for (const char* picked : {"Beta", "Alpha"}) {
        HWND menu = wine_test::OpenTrayMenu();
        ASSERT_NE(menu, nullptr) << "the right click opened no menu";
        const MenuRows rows(menu);
        const POINT profiles = rows.Middle(3, 1);  // "Profil aktivieren"
        ASSERT_TRUE(wine_test::XDoTool(At(profiles.x, profiles.y)));
        HWND submenu = WaitForMenus(2);
        ASSERT_NE(submenu, nullptr) << "no profile submenu";
        const ToolRun during = RunTool(read);
        EXPECT_EQ(during.out, std::string(picked) == "Beta" ? "[0]\r\n" : "[1]\r\n") << "answered during the menu";
        wine_test::PumpUntil([] { return false; }, 300);
        EXPECT_TRUE(wine_test::SaveScreenshot(std::wstring(L"tarvoln_tray_profiles_before_") +
                                              (std::string(picked) == "Beta" ? L"beta" : L"alpha") + L".png"));
        RECT sub{};
        GetWindowRect(submenu, &sub);
        // Alpha is the first entry, Beta the second.
        const int entry = std::string(picked) == "Beta" ? 1 : 0;
        const int y = sub.top + 3 + entry * rows.row + rows.row / 2;
        ASSERT_TRUE(ClickMenuRow({(sub.left + sub.right) / 2, y})) << "the menus stayed open";
        const ToolRun after = RunTool(read);
        EXPECT_EQ(after.out, std::string(picked) == "Beta" ? "[1]\r\n" : "[0]\r\n") << picked;
    }
    // The mark as rebuilt after the last pick.
    HWND menu = wine_test::OpenTrayMenu();
    ASSERT_NE(menu, nullptr);
    const POINT profiles = MenuRows(menu).Middle(3, 1);
    ASSERT_TRUE(wine_test::XDoTool(At(profiles.x, profiles.y)));
    ASSERT_NE(WaitForMenus(2), nullptr);
    wine_test::PumpUntil([] { return false; }, 300);
    EXPECT_TRUE(wine_test::SaveScreenshot(L"tarvoln_tray_profiles_after.png"));
    // Closed by picking the marked profile once more (Wine's virtual desktop gives a click
    // on its own background to no menu); it stays active.
    RECT sub{};
    GetWindowRect(WaitForMenus(2), &sub);
    ASSERT_TRUE(ClickMenuRow({(sub.left + sub.right) / 2, sub.top + 3 + MenuRows(menu).row / 2}));
    EXPECT_EQ(RunTool(read).out, "[0]\r\n");
    EXPECT_TRUE(wine_test::PumpUntil([] { return OpenMenus().empty(); }, 5000));
}

}  // namespace
}  // namespace tarvolino
