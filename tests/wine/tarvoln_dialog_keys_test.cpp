// The settings dialog of Tarvoln.exe under the X keyboard: keys typed in a hot key field
// stay there, Esc closes an open drop-down list only, Ctrl+Tab turns the pages, and the
// dialog shows what the calculator's menu changed. Screenshots for a person to look at in
// wine-artifacts/tarvoln_keys_*.png.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "tarvoln_driver.h"
#include "wine_support.h"

namespace tarvolino {
namespace {

using namespace wine_test;

constexpr const wchar_t* kSettings = L"Tarvolino Einstellungen";
constexpr const wchar_t* kCalculator = L"Tarvolino W\u00E4hrungsrechner";
// Ctrl+Alt+T as the store keeps a hot key.
constexpr const char* kStoredHotKey = "49236";

bool Checked(HWND box)
{
    DWORD_PTR state = 0;
    SendMessageTimeoutW(box, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &state);
    return state == BST_CHECKED;
}

// The first visible child of the window class given, searched through every level.
HWND VisibleChildOfClass(HWND parent, const wchar_t* window_class)
{
    struct Search {
        const wchar_t* window_class;
        HWND found;
    } search{window_class, nullptr};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            wchar_t name[64] = {};
            GetClassNameW(child, name, 64);
            if (lstrcmpiW(name, s->window_class) != 0 || !IsWindowVisible(child)) return TRUE;
            s->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

int CurrentPage(HWND settings)
{
    HWND tabs = FindWindowExW(settings, nullptr, WC_TABCONTROLW, nullptr);
    DWORD_PTR page = static_cast<DWORD_PTR>(-1);
    if (tabs != nullptr) SendMessageTimeoutW(tabs, TCM_GETCURSEL, 0, 0, SMTO_ABORTIFHUNG, 2000, &page);
    return static_cast<int>(page);
}

bool DroppedDown(HWND combo)
{
    DWORD_PTR dropped = 0;
    SendMessageTimeoutW(combo, CB_GETDROPPEDSTATE, 0, 0, SMTO_ABORTIFHUNG, 2000, &dropped);
    return dropped != 0;
}

class TarvolnDialogKeysTest : public TarvolnProgramTest {
protected:
    // The calculator, shown through DDE, with the pointer resting on it (the X keyboard
    // goes to the window under the pointer when no window manager places the focus).
    HWND ShowCalculator()
    {
        EXPECT_EQ(RunTool(L"poke Calculator show request Calculator").out, "[OK]\r\n");
        HWND calculator = WaitForVisible(kCalculator);
        if (calculator != nullptr) XDoTool(MoveToCentre(calculator));
        return calculator;
    }

    // The settings dialog as the calculator opens it with a double click: on its page
    // "Währungsrechner".
    HWND SettingsFromCalculator(HWND calculator)
    {
        XDoTool(MoveTo(calculator, 8, 8) + L"sleep 0.2 click --repeat 2 --delay 80 1");
        HWND settings = WaitForVisible(kSettings);
        if (settings == nullptr) return nullptr;
        // Ready when the page shows its controls.
        PumpUntil([&] { return ChildWithText(settings, L"hochgenau") != nullptr; }, 10000);
        Pause(300);
        return settings;
    }

    HWND SettingsOverDde()
    {
        EXPECT_EQ(RunTool(L"poke Settings showdialog request Settings").out, "[OK]\r\n");
        HWND settings = WaitForVisible(kSettings);
        if (settings == nullptr) return nullptr;
        // A click on the dialog's own face below the pages gives it the keyboard.
        RECT client{};
        GetClientRect(settings, &client);
        XDoTool(MoveTo(settings, 6, client.bottom - 6) + L"sleep 0.2 click 1");
        Pause(300);
        return settings;
    }

    // Keys typed now have been handled: the pause lets X deliver them, the server's
    // answer that every message before it was handled.
    void Settle()
    {
        Pause(500);
        ASSERT_TRUE(ServerSettled());
    }
};

// The hot key field keeps every key typed into it, also a letter that is the accelerator
// of a button or a check box and Alt with a letter, and names the keys as menus do.
TEST_F(TarvolnDialogKeysTest, HotKeyFieldKeepsTheKeysTypedIntoIt)
{
    StoreProfile({{"CalculatorUseHotkey", "1"}, {"CalculatorHotkey", kStoredHotKey}});
    Start();
    HWND calculator = ShowCalculator();
    ASSERT_NE(calculator, nullptr);
    HWND settings = SettingsFromCalculator(calculator);
    ASSERT_NE(settings, nullptr) << "a double click on the calculator opened no settings dialog";
    HWND hotkey_box = ChildWithText(settings, L"Hotkey");
    if (hotkey_box == nullptr) {
        SaveScreenshot(L"tarvoln_keys_hotkey_no_page.png");
        FAIL() << "the page \"W\u00E4hrungsrechner\" is not shown";
    }
    EXPECT_EQ(CurrentPage(settings), 2) << "the row of tabs marks another page than the one shown";
    // The field is made right after its check box, so it lies just above it.
    HWND field = GetWindow(hotkey_box, GW_HWNDPREV);
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(IsWindowVisible(field) && IsWindowEnabled(field));
    EXPECT_EQ(Narrow(ControlText(field)), "Strg+Alt+T") << "the stored hot key";

    HWND names_box = ChildWithText(settings, L"W\u00E4hrungsbezeichnung ");
    HWND euro_box = ChildWithText(settings, L"EUR");
    ASSERT_NE(names_box, nullptr);
    ASSERT_NE(euro_box, nullptr);
    const bool names_before = Checked(names_box), euro_before = Checked(euro_box);

    ASSERT_TRUE(XDoTool(MoveToCentre(field) + L"sleep 0.2 click 1"));
    ASSERT_TRUE(PumpUntil([&] { return FocusWindow() == field; }, 5000)) << "a click gave the field no focus";
    struct Typed {
        const wchar_t* keys;
        const char* shown;
    };
    // "r" is Abb&rechen's letter, "w" &Währungsbezeichnung's, "e" &EUR's.
    for (const Typed& typed : {Typed{L"r", "Strg+Alt+R"}, Typed{L"w", "Strg+Alt+W"}, Typed{L"alt+e", "Strg+Alt+E"},
                               Typed{L"shift+ctrl+alt+k", "Umschalt+Strg+Alt+K"}}) {
        SCOPED_TRACE(Narrow(typed.keys));
        ASSERT_TRUE(XDoTool(L"key " + std::wstring(typed.keys)));
        std::string shown;
        EXPECT_TRUE(PumpUntil([&] { return (shown = Narrow(ControlText(field))) == typed.shown; }, 5000))
            << "the field shows \"" << shown << "\"";
        Settle();
        if (!IsWindowVisible(settings)) {
            SaveScreenshot(L"tarvoln_keys_hotkey_closed.png");
            FAIL() << "a key typed into the hot key field closed the dialog";
        }
        EXPECT_EQ(Checked(names_box), names_before) << "the key toggled \"W\u00E4hrungsbezeichnung\"";
        EXPECT_EQ(Checked(euro_box), euro_before) << "the key toggled \"EUR\"";
        EXPECT_EQ(FocusWindow(), field) << "the key moved the focus";
        if (std::wstring(typed.keys) == L"alt+e") {
            EXPECT_TRUE(SaveScreenshot(L"tarvoln_keys_hotkey.png", settings));
        }
    }
}

// Esc with a drop-down list open closes the list and leaves the dialog open; the next Esc
// is Abbrechen.
TEST_F(TarvolnDialogKeysTest, EscapeClosesTheOpenListOnly)
{
    StoreProfile({});
    Start();
    HWND settings = SettingsOverDde();
    ASSERT_NE(settings, nullptr) << "\"showdialog\" showed no settings dialog";
    HWND combo = VisibleChildOfClass(settings, WC_COMBOBOXW);
    ASSERT_NE(combo, nullptr) << "the page \"Allgemein\" shows no currency list";
    ASSERT_TRUE(XDoTool(MoveToCentre(combo) + L"sleep 0.2 click 1"));
    ASSERT_TRUE(PumpUntil([&] { return DroppedDown(combo); }, 5000)) << "a click did not open the list";
    Pause(300);
    EXPECT_TRUE(SaveScreenshot(L"tarvoln_keys_list_open.png", settings));

    ASSERT_TRUE(XDoTool(L"key Escape"));
    EXPECT_TRUE(PumpUntil([&] { return !DroppedDown(combo); }, 5000)) << "Esc left the list open";
    Settle();
    if (!IsWindowVisible(settings)) {
        SaveScreenshot(L"tarvoln_keys_list_closed_dialog.png");
        FAIL() << "Esc on the open list closed the dialog";
    }
    EXPECT_TRUE(SaveScreenshot(L"tarvoln_keys_list_closed.png", settings));

    ASSERT_TRUE(XDoTool(L"key Escape"));
    EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(settings); }, 5000)) << "Esc is no longer Abbrechen";
}

// Ctrl+Tab and Ctrl+PgDn turn to the next page, Ctrl+Shift+Tab and Ctrl+PgUp to the one
// before, round from the last page to the first and back.
TEST_F(TarvolnDialogKeysTest, CtrlTabTurnsThePages)
{
    StoreProfile({});
    Start();
    HWND settings = SettingsOverDde();
    ASSERT_NE(settings, nullptr) << "\"showdialog\" showed no settings dialog";
    ASSERT_EQ(CurrentPage(settings), 0);
    struct Turn {
        const wchar_t* keys;
        int page;
    };
    for (const Turn& turn : {Turn{L"ctrl+Tab", 1}, Turn{L"ctrl+Tab", 2}, Turn{L"ctrl+shift+Tab", 1},
                             Turn{L"ctrl+Next", 2}, Turn{L"ctrl+Prior", 1}, Turn{L"ctrl+Prior", 0},
                             Turn{L"ctrl+shift+Tab", 7}, Turn{L"ctrl+Tab", 0}}) {
        SCOPED_TRACE(Narrow(turn.keys));
        ASSERT_TRUE(XDoTool(L"key " + std::wstring(turn.keys)));
        int page = -1;
        EXPECT_TRUE(PumpUntil([&] { return (page = CurrentPage(settings)) == turn.page; }, 5000))
            << "the dialog shows page " << page;
        if (turn.page == 2) {
            EXPECT_TRUE(SaveScreenshot(L"tarvoln_keys_ctrl_tab.png", settings));
        }
        Settle();
        ASSERT_TRUE(IsWindowVisible(settings));
    }
}

// The precision picked in the calculator's menu is what the settings dialog shows when it
// opens next.
TEST_F(TarvolnDialogKeysTest, SettingsShowThePrecisionPickedInTheCalculator)
{
    StoreProfile({{"CalculatorPrecision", "1"}});
    Start();
    HWND calculator = ShowCalculator();
    ASSERT_NE(calculator, nullptr);
    // The dialog was seen once with the stored choice.
    HWND settings = SettingsFromCalculator(calculator);
    ASSERT_NE(settings, nullptr) << "a double click on the calculator opened no settings dialog";
    HWND precise = ChildWithText(settings, L"hochgenau");
    ASSERT_NE(precise, nullptr) << "the page \"W\u00E4hrungsrechner\" is not shown";
    EXPECT_FALSE(Checked(precise));
    ASSERT_TRUE(XDoTool(MoveTo(settings, 6, 6) + L"sleep 0.2 key Escape"));
    ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(settings); }, 5000));

    // "&Genauigkeit", "&hochgenau" with the keyboard.
    ASSERT_TRUE(XDoTool(MoveTo(calculator, 8, 8) + L"sleep 0.2 click 1 sleep 0.3 key alt+g sleep 0.5 key h"));
    Pause(1000);
    ASSERT_TRUE(PumpUntil([] { return OpenMenus().empty(); }, 5000)) << "the menu stayed open";
    Settle();

    settings = SettingsFromCalculator(calculator);
    ASSERT_NE(settings, nullptr);
    precise = ChildWithText(settings, L"hochgenau");
    ASSERT_NE(precise, nullptr);
    EXPECT_TRUE(SaveScreenshot(L"tarvoln_keys_precision.png", settings));
    EXPECT_TRUE(Checked(precise)) << "the dialog shows another precision than the calculator's";
}

}  // namespace
}  // namespace tarvolino
