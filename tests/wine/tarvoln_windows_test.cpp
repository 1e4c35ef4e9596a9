// Tarvoln.exe's windows as a person uses them with the X mouse and keyboard: the
// clipboard's write-back, the windows opened from the tray menu and the about box.
// Screenshots for a person to look at in wine-artifacts/tarvoln_windows_*.png.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/win32_clipboard.h"
#include "tarvoln_driver.h"
#include "tray_driver.h"
#include "wine_support.h"

namespace tarvolino {
namespace {

using namespace wine_test;


std::string DescribeVisible(DWORD process_id)
{
    std::string all;
    VisibleWindowWhere(process_id, [&](HWND hwnd) {
        RECT r{};
        GetWindowRect(hwnd, &r);
        all += "\"" + Narrow(Title(hwnd)) + "\" " + std::to_string(r.left) + "," + std::to_string(r.top) + " " +
               std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) + "; ";
        return false;
    });
    return all;
}

// The about box: the program's captionless window that stays on top.
HWND VisibleAboutBox(DWORD process_id)
{
    return VisibleWindowWhere(process_id, [](HWND hwnd) {
        return Title(hwnd).empty() && (GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0 &&
               (GetWindowLongW(hwnd, GWL_STYLE) & WS_CAPTION) != WS_CAPTION;
    });
}

std::string DescribeChildren(HWND parent)
{
    std::string all;
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) -> BOOL {
            wchar_t text[128] = {};
            GetWindowTextW(child, text, 128);
            auto& out = *reinterpret_cast<std::string*>(data);
            for (const wchar_t* c = text; *c; ++c) out += static_cast<char>(*c < 128 ? *c : '?');
            out += IsWindowVisible(child) ? "|" : "(hidden)|";
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    return all;
}

class TarvolnWindowsTest : public TarvolnProgramTest {};

// With "contains", convert and confirm: another program's sentence with an amount asks
// once; the answer Ja writes the euro amount, and that write asks nothing more.
TEST_F(TarvolnWindowsTest, ClipboardWriteBackStartsNoSecondSearch)
{
    StoreProfile({{"ClipboardSearch", "1"},
                  {"ClipboardAsAWhole", "0"},
                  {"ClipboardReplace", "1"},
                  {"ClipboardConfirmChanges", "1"},
                  {"ClipboardDisplayInCalculator", "0"}});
    Start();
    Win32Clipboard clipboard;
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(CopyInLinux("Der Preis betr\xC3\xA4gt 250,00 DM"));
        // The dialog asks once its Ja button shows.
        HWND dialog = nullptr, ja = nullptr;
        ASSERT_TRUE(wine_test::PumpUntil(
            [&] {
                dialog = VisibleWindow(kConfirmation, Pid());
                ja = dialog ? wine_test::ChildWithText(dialog, L"Ja") : nullptr;
                return ja != nullptr;
            },
            10000))
            << "no confirmation dialog asks: " << (dialog ? DescribeChildren(dialog) : "none");
        if (round == 1) {
            wine_test::PumpUntil([] { return false; }, 300);
            EXPECT_TRUE(wine_test::SaveScreenshot(L"tarvoln_windows_clipboard_confirm.png", dialog));
            EXPECT_EQ(GetWindowLongW(dialog, GWL_STYLE) & WS_SYSMENU, 0) << "the dialog has a close box";
        }
        // A hand rests a moment on the button before it clicks; a click in the same instant
        // as the move is lost in Wine's virtual desktop now and then.
        ASSERT_TRUE(wine_test::XDoTool(wine_test::MoveToCentre(ja) + L"sleep 0.3 click 1"));
        if (!wine_test::PumpUntil([&] { return clipboard.GetText().value_or("").starts_with("\x80 127"); }, 10000)) {
            wine_test::SaveScreenshot(L"tarvoln_windows_clipboard_not_written.png");
            FAIL() << "the clipboard holds \"" << clipboard.GetText().value_or("<no text>") << "\"; visible: "
                   << DescribeVisible(Pid()) << "; the active window \"" << Narrow(Title(GetForegroundWindow())) << "\"";
        }
        ASSERT_TRUE(ServerSettled());
        wine_test::PumpUntil([] { return false; }, 100);
        ASSERT_TRUE(ServerSettled());
        if (VisibleWindow(kConfirmation, Pid()) != nullptr) {
            wine_test::SaveScreenshot(L"tarvoln_windows_clipboard_asked_again.png");
            FAIL() << "the write-back asked again";
        }
        wine_test::PumpUntil([&] { return VisibleWindow(kConfirmation, Pid()) == nullptr; }, 5000);
    }
}

// Measured: after the click on the tray icon Wine's virtual desktop now and then keeps the
// X keyboard focus on its task bar, although the program's window is the active one; no
// typed key reaches any program then, so a test leaves its keys out (and says so).
bool KeysReachPrograms()
{
    return !(wine_test::RunsInVirtualDesktop() && wine_test::XKeyboardFocusOnWineShell());
}

// A tray menu item picked with the X mouse; false when the menu did not open or close.
bool PickTrayItem(int texts_above, int separators_above)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        HWND menu = wine_test::OpenTrayMenu();
        if (menu == nullptr) return false;
        if (wine_test::ClickMenuRow(wine_test::MenuRows(menu).Middle(texts_above, separators_above))) return true;
    }
    return false;
}

// Opened through the tray menu, each window has the keyboard: typed digits reach the
// calculator's field (its text was selected), Esc closes the settings dialog.
TEST_F(TarvolnWindowsTest, WindowsOpenedFromTheTrayMenuAreActive)
{
    StoreProfile({});
    Start();
    // "&Währungsrechner anzeigen", the first row.
    ASSERT_TRUE(PickTrayItem(0, 0));
    HWND calculator = nullptr;
    ASSERT_TRUE(wine_test::PumpUntil([&] { return (calculator = VisibleWindow(L"Tarvolino W\u00E4hrungsrechner", Pid())); }, 10000));
    ASSERT_TRUE(wine_test::PumpUntil([&] { return GetForegroundWindow() == calculator; }, 5000))
        << "the calculator is not the active window";
    HWND field = nullptr;
    ASSERT_TRUE(wine_test::PumpUntil(
        [&] {
            field = FocusWindow();
            return field != nullptr && GetAncestor(field, GA_ROOT) == calculator;
        },
        5000))
        << "no field of the calculator has the focus";
    if (!KeysReachPrograms()) {
        std::cout << "typing left out: the X keyboard focus stayed on Wine's task bar\n";
    } else {
        // Without a window manager the X keyboard goes to the window under the pointer.
        ASSERT_TRUE(wine_test::XDoTool(wine_test::MoveToCentre(calculator) + L"sleep 0.2 type --delay 80 42"));
        std::wstring typed;
        EXPECT_TRUE(wine_test::PumpUntil([&] { return (typed = wine_test::ControlText(field)) == L"42"; }, 5000))
            << "the field reads \"" << Narrow(typed) << "\"";
    }
    EXPECT_TRUE(wine_test::SaveScreenshot(L"tarvoln_windows_tray_calculator.png", calculator));
    // Out of the way of the tray icon.
    EXPECT_EQ(wine_test::RunTool(L"poke Calculator hide request Calculator").out, "[OK]\r\n");

    // "&Einstellungen", below the first separator.
    ASSERT_TRUE(PickTrayItem(2, 1));
    HWND settings = nullptr;
    ASSERT_TRUE(wine_test::PumpUntil([&] { return (settings = VisibleWindow(L"Tarvolino Einstellungen", Pid())); }, 10000));
    ASSERT_TRUE(wine_test::PumpUntil([&] { return GetForegroundWindow() == settings; }, 5000))
        << "the settings dialog is not the active window";
    EXPECT_TRUE(wine_test::SaveScreenshot(L"tarvoln_windows_tray_settings.png", settings));
    if (!KeysReachPrograms()) {
        std::cout << "Esc left out: the X keyboard focus stayed on Wine's task bar\n";
        return;
    }
    ASSERT_TRUE(wine_test::XDoTool(wine_test::MoveToCentre(settings) + L"sleep 0.2 key Escape"));
    EXPECT_TRUE(wine_test::PumpUntil([&] { return !IsWindowVisible(settings); }, 5000)) << "Esc did not reach the dialog";
}

// The about box from the tray menu paints at once and stays until a click or Esc.
TEST_F(TarvolnWindowsTest, AboutBoxFromTheTrayMenu)
{
    StoreProfile({});
    Start();
    for (const wchar_t* dismiss : {L"key Escape", L"click 1"}) {
        // "&Info über ...", below the second separator.
        ASSERT_TRUE(PickTrayItem(5, 2));
        HWND about = nullptr;
        if (!wine_test::PumpUntil([&] { return (about = VisibleAboutBox(Pid())); }, 10000)) {
            wine_test::SaveScreenshot(L"tarvoln_windows_tray_no_about.png");
            FAIL() << "no about box; visible: " << DescribeVisible(Pid());
        }
        EXPECT_TRUE(wine_test::PumpUntil([&] { return GetForegroundWindow() == about; }, 5000))
            << "the about box is not the active window";
        // Longer than the start-up picture's time: the about box stays.
        wine_test::PumpUntil([] { return false; }, 3500);
        ASSERT_TRUE(IsWindowVisible(about)) << "the about box hid itself";
        if (std::wstring(dismiss) == L"key Escape") {
            EXPECT_TRUE(wine_test::SaveScreenshot(L"tarvoln_windows_tray_about.png", about));
        }
        // Without a window manager the X keyboard goes to the window under the pointer.
        ASSERT_TRUE(wine_test::XDoTool(wine_test::MoveToCentre(about) + L"sleep 0.2 " + dismiss));
        if (wine_test::PumpUntil([&] { return !IsWindowVisible(about); }, 5000)) continue;
        wine_test::SaveScreenshot(L"tarvoln_windows_tray_about_stays.png");
        const bool by_key = std::wstring(dismiss) == L"key Escape";
        if (by_key && !KeysReachPrograms()) {
            // A click still closes it.
            std::cout << "Esc did not arrive: the X keyboard focus stayed on Wine's task bar\n";
            ASSERT_TRUE(wine_test::XDoTool(wine_test::MoveToCentre(about) + L"click 1"));
            EXPECT_TRUE(wine_test::PumpUntil([&] { return !IsWindowVisible(about); }, 5000));
            continue;
        }
        ADD_FAILURE() << "the about box stays after " << (by_key ? "Esc" : "a click") << "; the active window is \""
                      << Narrow(Title(GetForegroundWindow())) << "\"; visible: " << DescribeVisible(Pid());
    }
}

// "showabout" from another program shows the box, which stays through the activation its
// showing brings, has no button on the task bar and closes on Esc.
TEST_F(TarvolnWindowsTest, AboutBoxShownOverDde)
{
    StoreProfile({});
    Start();
    const wine_test::ToolRun run = wine_test::RunTool(L"poke Settings showabout request Settings");
    EXPECT_EQ(run.out, "[OK]\r\n") << run.err;
    HWND about = nullptr;
    ASSERT_TRUE(wine_test::PumpUntil([&] { return (about = VisibleAboutBox(Pid())); }, 10000)) << "no about box";
    // A captionless window without an owner gets a task bar button unless it is a tool window.
    EXPECT_TRUE((GetWindowLongW(about, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0 || GetWindow(about, GW_OWNER) != nullptr)
        << "the about box gets a task bar button";
    ASSERT_TRUE(ServerSettled());
    wine_test::PumpUntil([] { return false; }, 200);
    ASSERT_TRUE(ServerSettled());
    EXPECT_TRUE(IsWindowVisible(about)) << "the about box closed at its own activation";
    EXPECT_TRUE(wine_test::SaveScreenshot(L"tarvoln_windows_dde_about.png"));
    ASSERT_TRUE(wine_test::XDoTool(wine_test::MoveToCentre(about) + L"sleep 0.2 key Escape"));
    EXPECT_TRUE(wine_test::PumpUntil([&] { return !IsWindowVisible(about); }, 5000)) << "Esc did not close it";
}

}  // namespace
}  // namespace tarvolino
