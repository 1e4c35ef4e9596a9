// A form with every kind of control as real windows: created from the control tree,
// showing German text, owner-drawn rows, and passing real window input back into the
// controls' events. The screenshot is kept under the build directory for a person to
// look at (wine-artifacts/form.png).
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/currency_list.h"
#include "money/currency.h"
#include "platform/win32/win32_message_loop.h"
#include "platform/win32/win32_peers.h"
#include "ui/application.h"
#include "ui/buttons.h"
#include "ui/containers.h"
#include "ui/edits.h"
#include "ui/form.h"
#include "ui/lists.h"
#include "ui/menu.h"
#include "ui/misc_controls.h"
#include "wine_support.h"

namespace tarvolino {
namespace {

// Copies at most 511 characters; a longer text comes back cut. The zeroed buffer makes a window
// without text yield an empty string.
std::wstring WindowText(HWND hwnd)
{
    wchar_t buffer[512] = {};
    GetWindowTextW(hwnd, buffer, 512);
    return buffer;
}

// One currency row; the name holds Windows-1252 bytes, the encoding the controls take, so \x80 is
// the euro sign.
struct Row {
    const char* code;
    const char* name;
    TCurrencyId flag;
};
// The position in this table is also the item index in the combo box and the list box, and the
// drawing callback uses it to look the row up again. The tests rely on the order too: index 2 is
// ATS and index 3 is FRF, of seven rows.
const Row kRows[] = {
    {"EUR", "Euro \x80", currency::EUR},
    {"DEM", "Deutsche Mark", currency::DEM},
    {"ATS", "\xD6sterreichischer Schilling", currency::ATS},
    {"FRF", "Franz\xF6sischer Franc", currency::FRF},
    {"FIM", "Finnmark", currency::FIM},
    {"ESP", "Peseta", currency::ESP},
    {"PTE", "Escudo", currency::PTE},
};

// Builds the whole form anew for each test and keeps pointers to the controls the tests touch. The
// event handlers only count calls, so a test acts on a real window and then compares a counter,
// the control's state and the window's text.
class FormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        loop_.pre_translate = &Win32PeerFactory::PreTranslate;
        form_.SetCaption("W\xE4hrungsrechner \x80");
        form_.SetBounds(40, 40, 100, 100);
        form_.SetClientSize(760, 560);

        auto& label = form_.Add<TLabel>("BetragLabel");
        label.SetCaption("Betrag in \x80: \xE4\xF6\xFC \xC4\xD6\xDC \xDF");
        label.SetBounds(10, 10, 300, 20);
        edit_ = &form_.Add<TEdit>("BetragEdit");
        edit_->SetBounds(10, 32, 200, 26);
        // The text is set before OnChange is assigned, so this first value cannot count as a
        // change.
        edit_->SetText("1.234,56 \x80");
        edit_->OnChange = [this](TComponent&) { ++edit_changes_; };
        button_ = &form_.Add<TButton>("UebernehmenButton");
        // The ampersand marks the b as the access key. It stays part of the window's text, which
        // is why the test expects it there.
        button_->SetCaption("\xDC&bernehmen");
        button_->SetBounds(220, 30, 120, 30);
        button_->OnClick = [this](TComponent&) { ++button_clicks_; };
        auto& cancel = form_.Add<TButton>("AbbrechenButton");
        cancel.SetCaption("Abbrechen");
        cancel.SetCancel(true);
        cancel.SetBounds(350, 30, 120, 30);
        cancel.OnClick = [this](TComponent&) { ++cancel_clicks_; };
        check_ = &form_.Add<TCheckBox>("RundenCheck");
        // The literal is split because f and e are hex digits: written in one piece, the escape
        // \xFC would swallow them.
        check_->SetCaption("Rundung pr\xFC"
                           "fen");
        check_->SetBounds(10, 66, 200, 22);
        auto& radio1 = form_.Add<TRadioButton>("KaufmRadio");
        radio1.SetCaption("Kaufm\xE4nnisch");
        radio1.SetBounds(220, 66, 140, 22);
        radio1.SetChecked(true);
        auto& radio2 = form_.Add<TRadioButton>("AbRadio");
        radio2.SetCaption("Abrunden");
        radio2.SetBounds(370, 66, 120, 22);

        auto& group = form_.Add<TGroupBox>("WaehrungenGroup");
        group.SetCaption("W\xE4hrungen");
        group.SetBounds(10, 96, 360, 220);
        combo_ = &group.Add<TComboBox>("WaehrungCombo");
        combo_->SetStyle(TComboBoxStyle::DropDownList);
        combo_->SetOwnerDraw(true);
        combo_->SetItemHeight(25);
        combo_->SetBounds(12, 28, 330, 26);
        list_ = &group.Add<TListBox>("WaehrungList");
        list_->SetOwnerDraw(true);
        list_->SetItemHeight(25);
        list_->SetBounds(12, 66, 330, 140);
        // Both lists get their rows in table order, which keeps an item's index valid as an index
        // into kRows.
        for (const Row& row : kRows) {
            combo_->AddItem(std::string(row.code) + "  " + row.name);
            list_->AddItem(std::string(row.code) + "  " + row.name);
        }
        combo_->SetItemIndex(0);
        list_->SetItemIndex(2);
        // Shared by the combo box and the list box, whose rows have the same height and the same
        // order. The callback runs whenever a window paints a row, hence the counter, which proves
        // that painting took place.
        auto draw = [this](TComponent&, int index, TCanvas& canvas, TRect rect, TOwnerDrawStates) {
            ++rows_drawn_;
            canvas.FillRect(rect);
            // A negative index means there is no row to show, so only the background is filled;
            // without this return kRows would be read before its start.
            if (index < 0) return;
            // The currency lists' way: the 32 by 32 flag drawn 4 pixels above the row.
            canvas.Draw(rect.left, rect.top - 4, CurrencyFlag(kRows[index].flag));
            canvas.TextAt(rect.left + 35, rect.top + 4, std::string(kRows[index].code) + "  " + kRows[index].name);
        };
        combo_->OnDrawItem = draw;
        list_->OnDrawItem = draw;
        combo_->OnChange = [this](TComponent&) { ++combo_changes_; };

        auto& memo = form_.Add<TMemo>("ProtokollMemo");
        memo.SetBounds(380, 96, 370, 80);
        memo.SetLines({"Zeile eins: 100 DEM = 51,13 \x80", "Zeile zwei: \xE4\xF6\xFC\xDF"});
        rich_ = &form_.Add<TRichEdit>("VorschauRich");
        rich_->SetBounds(380, 186, 370, 60);
        rich_->SetText("Fett Kursiv Rot 195,58 \x80");
        // Select takes a start and a length. In "Fett Kursiv Rot" the words begin at 0, 5 and 12
        // with 4, 6 and 3 characters, so bold, italic and red each cover exactly one word.
        rich_->Select(0, 4);
        rich_->SetSelStyle(fsBold);
        rich_->Select(5, 6);
        rich_->SetSelStyle(fsItalic);
        rich_->Select(12, 3);
        rich_->SetSelColor(clRed);
        // Collapses the selection to the start, so that no formatted word stays selected.
        rich_->Select(0, 0);

        pages_ = &form_.Add<TPageControl>("Seiten");
        pages_->SetBounds(380, 256, 370, 120);
        auto& page1 = pages_->Add<TTabSheet>("AllgemeinSheet");
        page1.SetCaption("Allgemein");
        auto& page1_label = page1.Add<TLabel>("L1");
        page1_label.SetCaption("Seite eins: \xC4nderungen");
        page1_label.SetBounds(10, 10, 300, 20);
        auto& page2 = pages_->Add<TTabSheet>("AusgabeSheet");
        page2.SetCaption("Ausgabe \x80");
        auto& page2_label = page2.Add<TLabel>("L2");
        page2_label.SetCaption("Seite zwei");
        page2_label.SetBounds(10, 10, 300, 20);

        stellen_ = &form_.Add<TEdit>("StellenEdit");
        stellen_->SetBounds(10, 330, 80, 26);
        updown_ = &form_.Add<TUpDown>("StellenUpDown");
        updown_->SetBounds(90, 330, 20, 26);
        updown_->SetRange(0, 10);
        // From here on the up-down control writes its position into the edit, so the 5 set next
        // shows up as the edit's text.
        updown_->SetAssociate(stellen_);
        updown_->SetPosition(5);
        hotkey_ = &form_.Add<THotKey>("TastenHotKey");
        hotkey_->SetBounds(130, 330, 180, 26);
        hotkey_->SetHotKey(ShortCut('E', ssCtrl | ssAlt));

        auto& panel = form_.Add<TPanel>("FussPanel");
        panel.SetBounds(10, 400, 740, 60);
        auto& panel_label = panel.Add<TLabel>("FussLabel");
        // Split after \xDF and \xE4 for the same reason as the check box caption: the letters that
        // follow are hex digits.
        panel_label.SetCaption("Fu\xDFzeile: Gr\xFC\xDF"
                               "e aus der Panel-Fl\xE4"
                               "che");
        panel_label.SetBounds(80, 20, 400, 20);
        auto& image = panel.Add<TImage>("Bild");
        image.SetBounds(10, 5, 60, 50);
        TBitmap picture(40, 40, RGBColor(255, 204, 0));
        for (int i = 0; i < 40; ++i) picture.SetPixel(i, i, clBlue);
        image.SetPicture(picture);

        menu_ = &form_.AddComponent<TMainMenu>("Hauptmenue");
        TMenuItem& datei = menu_->Items().Add("DateiItem", "&Datei");
        TMenuItem& beenden = datei.Add("BeendenItem", "&Beenden");
        beenden.OnClick = [this](TComponent&) { ++menu_clicks_; };
        form_.SetMenu(menu_);

        // Everything above is set on the control tree before the form is shown; the tests then
        // check that the windows took this state over. The top-level handle is fetched after Show,
        // and a null handle ends the setup, so the test body does not run.
        form_.Show();
        hwnd_ = PeerWindow(form_);
        ASSERT_NE(hwnd_, nullptr);
        UpdateWindow(hwnd_);
        // The condition is never true, so this simply handles messages for 300 ms, which gives the
        // child windows time to paint their rows.
        wine_test::PumpUntil([] { return false; }, 300);
    }

    HWND Window(const TControl& control) { return PeerWindow(control); }
    // The notification the control's window sends its parent when the user acts.
    void NotifyCommand(const TControl& control, UINT code)
    {
        HWND child = Window(control);
        SendMessageW(GetParent(child), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(child), code),
                     reinterpret_cast<LPARAM>(child));
    }

    // The order of these members matters: app_ is built from loop_ and peers_, and form_ comes
    // after all three. Destruction runs backwards, so the form goes first, while the loop and the
    // factory still exist.
    Win32MessageLoop loop_;
    Win32PeerFactory peers_;
    TApplication app_{loop_, &peers_};
    TForm form_{"WaehrungsForm"};
    HWND hwnd_ = nullptr;
    TEdit* edit_ = nullptr;
    TButton* button_ = nullptr;
    TCheckBox* check_ = nullptr;
    TComboBox* combo_ = nullptr;
    TListBox* list_ = nullptr;
    TRichEdit* rich_ = nullptr;
    TPageControl* pages_ = nullptr;
    TEdit* stellen_ = nullptr;
    TUpDown* updown_ = nullptr;
    THotKey* hotkey_ = nullptr;
    TMainMenu* menu_ = nullptr;
    int edit_changes_ = 0, button_clicks_ = 0, cancel_clicks_ = 0, combo_changes_ = 0, rows_drawn_ = 0,
        menu_clicks_ = 0;
};

// Compares the state given to the controls with what the windows report through the Windows API.
// The controls hold Windows-1252 and the windows UTF-16, so \x80 must arrive as U+20AC and \xE4 as
// U+00E4.
TEST_F(FormTest, WindowsShowTheControlsStateInGerman)
{
    EXPECT_TRUE(IsWindowVisible(hwnd_));
    EXPECT_EQ(WindowText(hwnd_), L"W\u00E4hrungsrechner \u20AC");
    EXPECT_EQ(WindowText(Window(*edit_)), L"1.234,56 \u20AC");
    EXPECT_EQ(WindowText(Window(*button_)), L"\u00DC&bernehmen");
    EXPECT_EQ(SendMessageW(Window(*form_.Find("KaufmRadio")), BM_GETCHECK, 0, 0), BST_CHECKED);

    HWND combo = Window(*combo_);
    ASSERT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 7);
    wchar_t row[64] = {};
    SendMessageW(combo, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(row));
    EXPECT_STREQ(row, L"ATS  \u00D6sterreichischer Schilling");
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(SendMessageW(Window(*list_), LB_GETCURSEL, 0, 0), 2);
    EXPECT_GT(rows_drawn_, 0) << "owner-drawn rows were never painted";

    // Per-range formats of the rich edit.
    HWND rich = Window(*rich_);
    // Each probe names one character inside a formatted word: 0 lies in "Fett", 6 in "Kursiv", 13
    // in "Rot". A colour of 0 means that the colour is not checked.
    struct Expect {
        long at;
        DWORD effects;
        COLORREF color;
    } ranges[] = {{0, CFE_BOLD, 0}, {6, CFE_ITALIC, 0}, {13, 0, RGB(255, 0, 0)}};
    for (const Expect& e : ranges) {
        // Selects the single character at the probe, since the format is then asked for the
        // selection.
        CHARRANGE range{e.at, e.at + 1};
        SendMessageW(rich, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
        CHARFORMAT2W cf{};
        // The size tells the rich edit which version of the structure it is being given, so it
        // must be set before the call.
        cf.cbSize = sizeof cf;
        SendMessageW(rich, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
        EXPECT_EQ(cf.dwEffects & (CFE_BOLD | CFE_ITALIC), e.effects) << e.at;
        if (e.color != 0) {
            EXPECT_EQ(cf.crTextColor, e.color) << e.at;
        }
    }

    EXPECT_EQ(WindowText(Window(*stellen_)), L"5");
    EXPECT_EQ(WindowText(Window(*hotkey_)), L"Strg+Alt+E") << "named as the menus name it";
    EXPECT_TRUE(IsWindowVisible(Window(*pages_->Page(0).Controls()[0])));
    EXPECT_FALSE(IsWindowVisible(Window(pages_->Page(1))));

    // For a person to look at.
    EXPECT_TRUE(wine_test::SaveScreenshot(L"form.png")) << "no screenshot was taken";
}

// Plays the user's part control by control on one form, so later steps see what earlier ones left
// behind. Where a message alone would change a window silently, the matching notification is sent
// by hand.
TEST_F(FormTest, UserInputReachesTheControlsEvents)
{
    SendMessageW(Window(*button_), BM_CLICK, 0, 0);
    EXPECT_EQ(button_clicks_, 1);

    SendMessageW(Window(*check_), BM_CLICK, 0, 0);
    EXPECT_TRUE(check_->Checked());
    EXPECT_EQ(SendMessageW(Window(*check_), BM_GETCHECK, 0, 0), BST_CHECKED);

    // Clears whatever showing the form may have counted, so that only the typing below is
    // measured.
    edit_changes_ = 0;
    HWND edit = Window(*edit_);
    // The range 0 to -1 selects the whole text, so the replacement takes the place of the old
    // amount instead of being inserted into it.
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"99,50 \u20AC \u00E4"));
    EXPECT_EQ(edit_->Text(), "99,50 \x80 \xE4");
    // At least one, not exactly one: how many notifications a single replacement causes is left
    // open.
    EXPECT_GE(edit_changes_, 1);

    // Selects the row in the window without any notification; the command that follows is what
    // makes the control read the new index and raise OnChange.
    SendMessageW(Window(*combo_), CB_SETCURSEL, 3, 0);
    NotifyCommand(*combo_, CBN_SELCHANGE);
    EXPECT_EQ(combo_->ItemIndex(), 3);
    EXPECT_EQ(combo_changes_, 1);

    // Setting the tab this way sends no TCN_SELCHANGE either, so the header is filled in by hand
    // and sent to the form's window. The form must then switch which page is visible.
    SendMessageW(Window(*pages_), TCM_SETCURSEL, 1, 0);
    NMHDR header{Window(*pages_), static_cast<UINT_PTR>(GetDlgCtrlID(Window(*pages_))), TCN_SELCHANGE};
    SendMessageW(hwnd_, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    EXPECT_EQ(pages_->ActivePageIndex(), 1);
    EXPECT_TRUE(IsWindowVisible(Window(pages_->Page(1))));
    EXPECT_FALSE(IsWindowVisible(Window(pages_->Page(0))));

    NMUPDOWN up{};
    // Announces a step from 5 by +1. The control must take over 6 and pass it on to the associated
    // edit.
    up.hdr = {Window(*updown_), static_cast<UINT_PTR>(GetDlgCtrlID(Window(*updown_))), UDN_DELTAPOS};
    up.iPos = 5;
    up.iDelta = 1;
    SendMessageW(hwnd_, WM_NOTIFY, up.hdr.idFrom, reinterpret_cast<LPARAM>(&up));
    EXPECT_EQ(updown_->Position(), 6);
    EXPECT_EQ(WindowText(Window(*stellen_)), L"6");

    // A plain key typed into the hot key field takes the field's default modifier.
    int hotkey_changes = 0;
    hotkey_->OnChange = [&](TComponent&) { ++hotkey_changes; };
    SendMessageW(Window(*hotkey_), WM_KEYDOWN, 'R', 0);
    EXPECT_EQ(hotkey_->HotKey(), ShortCut('R', ssAlt));
    EXPECT_EQ(hotkey_changes, 1);
    EXPECT_EQ(WindowText(Window(*hotkey_)), L"Alt+R");
    // A key the menus have no name for is named as the system names it.
    hotkey_->SetHotKey(ShortCut(VK_OEM_7, ssCtrl | ssAlt));
    const std::wstring named = WindowText(Window(*hotkey_));
    // The prefix "Strg+Alt+" is 9 characters long, so a longer text proves that a key name
    // follows. The name itself is not compared, because it depends on the keyboard layout.
    EXPECT_TRUE(named.starts_with(L"Strg+Alt+") && named.size() > 9) << named.size() << " characters";

    HMENU file = GetSubMenu(GetMenu(hwnd_), 0);
    ASSERT_NE(file, nullptr);
    // The item's id is read from the real menu rather than assumed. A zero high word and a zero
    // last parameter mark the command as coming from a menu.
    SendMessageW(hwnd_, WM_COMMAND, MAKEWPARAM(GetMenuItemID(file, 0), 0), 0);
    EXPECT_EQ(menu_clicks_, 1);

    // Esc is a dialog key: the cancel button.
    MSG esc{Window(*edit_), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
    // Called directly, as the loop would do before dispatching. True means that the key was used
    // up, so it must not reach the edit as well.
    EXPECT_TRUE(Win32PeerFactory::PreTranslate(esc));
    EXPECT_EQ(cancel_clicks_, 1);

    // Closing the window goes through the form: hidden, not destroyed.
    SendMessageW(hwnd_, WM_CLOSE, 0, 0);
    EXPECT_FALSE(form_.Visible());
    EXPECT_TRUE(IsWindow(hwnd_));
    EXPECT_FALSE(IsWindowVisible(hwnd_));
}

// The popup menu runs the system's menu loop; keys the user presses there pick an item.
// Timer callbacks are stdcall on 32-bit Windows, so they are named functions, not lambdas.
HWND g_popup_owner = nullptr;

// Runs inside the menu's own message loop, which takes the posted keys from this thread's queue.
// No row is highlighted at first, so the first Down goes to row 0, the second to row 1, and Enter
// picks it.
void CALLBACK PressDownDownEnter(HWND, UINT, UINT_PTR id, DWORD)
{
    // Timers repeat until killed, and the caller kept no id, so the callback has to stop its own
    // timer or the keys would be posted again.
    KillTimer(nullptr, id);
    for (WPARAM key : {VK_DOWN, VK_DOWN, VK_RETURN}) {
        PostMessageW(g_popup_owner, WM_KEYDOWN, key, 0);
        PostMessageW(g_popup_owner, WM_KEYUP, key, 0);
    }
}

// The guard against a menu that nobody closes: without it the blocking Popup call would hang the
// test run. It does not kill its timer; the caller does so once Popup has returned.
void CALLBACK EndTheMenu(HWND, UINT, UINT_PTR, DWORD)
{
    EndMenu();
}

TEST_F(FormTest, PopupMenuPickReachesTheItem)
{
    auto& popup = form_.AddComponent<TPopupMenu>("TrayMenu");
    std::string picked;
    for (const char* caption : {"&Einstellungen...", "&Rechner", "-", "&Beenden"}) {
        TMenuItem& item = popup.Items().Add(std::string("Item") + caption, caption);
        // The caption is captured as a pointer, which stays valid because it points to a string
        // literal.
        item.OnClick = [&picked, caption](TComponent&) { picked = caption; };
    }
    popup.Items().Items(0).SetDefault(true);
    // Down twice and Enter: the second entry. A guard ends the menu should the keys be lost.
    g_popup_owner = hwnd_;
    // Both timers must be started before Popup, which returns only after the menu has closed.
    SetTimer(nullptr, 0, 300, &PressDownDownEnter);
    UINT_PTR guard = SetTimer(nullptr, 0, 5000, &EndTheMenu);
    popup.Popup(100, 100);
    // A guard left running could close a menu that is opened later.
    KillTimer(nullptr, guard);
    // Had the guard ended the menu, nothing would have been picked and this comparison would fail.
    EXPECT_EQ(picked, "&Rechner");
    EXPECT_EQ(popup.LastPopupPoint(), (TPoint{100, 100}));
}

// The open popup menu, or null.
HMENU OpenMenu()
{
    // Only the first open menu window is asked; MN_GETHMENU makes it return the handle of the menu
    // it displays.
    const std::vector<HWND> menus = wine_test::OpenMenus();
    return menus.empty() ? nullptr : reinterpret_cast<HMENU>(SendMessageW(menus.front(), MN_GETHMENU, 0, 0));
}

// What the open popup menu shows; empty when none is open.
std::vector<std::wstring> OpenMenuRows()
{
    std::vector<std::wstring> rows;
    HMENU menu = OpenMenu();
    // A separator has no text and gives an empty row, so the row numbers still match the menu's
    // positions.
    for (int i = 0; menu != nullptr && i < GetMenuItemCount(menu); ++i) {
        wchar_t text[128] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
        rows.emplace_back(text);
    }
    return rows;
}

// A change of the menu's items that arrives while the popup is open (as the profile
// list may change under the tray menu): what the open popup showed afterwards.
struct ChangeWhileOpen {
    std::function<void()> change;
    // Written by whichever callback read the menu last, so a second opening replaces the rows of
    // the first.
    std::vector<std::wstring> shown;
    bool screenshot = false;
};
// Global because a timer callback gets no pointer of its own through which the test could hand
// over its data.
ChangeWhileOpen g_while_open;

// Works through one fixed order while the popup is open: change the items, let posted calls run,
// read and photograph the rows, then click. Reading any earlier could miss an update that the
// change had only posted.
void CALLBACK ChangeThenPickSecond(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    g_while_open.change();
    // A call posted after the change runs after anything the change posted.
    bool posted_ran = false;
    Application().Post([&posted_ran] { posted_ran = true; });
    if (!wine_test::PumpUntil([&posted_ran] { return posted_ran; }, 5000))
        ADD_FAILURE() << "a posted call did not run while the popup was open";
    g_while_open.shown = OpenMenuRows();
    g_while_open.screenshot = wine_test::SaveScreenshot(L"popup-changed-while-open.png");
    // A click of the X mouse on the second row.
    RECT row{};
    // With a null window the system finds the popup's window itself and gives the row's rectangle
    // in screen coordinates. Index 1 is the second row, and the click goes to its centre: edges
    // 120 and 300 would give x = 210.
    if (GetMenuItemRect(nullptr, OpenMenu(), 1, &row)) {
        wine_test::XDoTool(L"mousemove " + std::to_wstring((row.left + row.right) / 2) + L" " +
                           std::to_wstring((row.top + row.bottom) / 2) + L" sleep 0.2 click 1");
    }
}

// Ends the menu without a pick, so that Popup returns and no item's OnClick runs.
void CALLBACK ReadRowsThenClose(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    g_while_open.shown = OpenMenuRows();
    EndMenu();
}

// Adds a popup menu to the form and changes its items while it is open. The tests compare three
// things: the rows shown during the change, the item picked, and the rows at the next opening.
class PopupChangeTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        popup_ = &form_.AddComponent<TPopupMenu>("TrayMenu");
        for (const char* caption : {"&Einstellungen...", "&Rechner", "-", "&Beenden"}) {
            TMenuItem& item = popup_->Items().Add(std::string("Item") + caption, caption);
            // Reads the caption from the sender at the moment of the click, so a caption changed
            // while the menu was open is the one recorded.
            item.OnClick = [this](TComponent& sender) { picked_ = static_cast<TMenuItem&>(sender).Caption(); };
        }
        // Drops the rows and the change of an earlier test, since this object outlives the
        // fixture.
        g_while_open = {};
    }

    // Opens the popup; the change comes from a timer while it is open, then the X
    // mouse picks the second row.
    void PopupChangingItsItems(std::function<void()> change)
    {
        g_while_open.change = std::move(change);
        SetTimer(nullptr, 0, 400, &ChangeThenPickSecond);
        // Longer than the 5 seconds the callback may wait for its posted call, which leaves time
        // for the screenshot and the click.
        UINT_PTR guard = SetTimer(nullptr, 0, 15000, &EndTheMenu);
        popup_->Popup(120, 120);
        KillTimer(nullptr, guard);
    }

    // The rows of the popup opened once more.
    std::vector<std::wstring> RowsWhenOpenedAgain()
    {
        // The first opening has ended by now, so this one shows the items as the change left them.
        SetTimer(nullptr, 0, 400, &ReadRowsThenClose);
        UINT_PTR guard = SetTimer(nullptr, 0, 5000, &EndTheMenu);
        popup_->Popup(120, 120);
        KillTimer(nullptr, guard);
        return g_while_open.shown;
    }

    TPopupMenu* popup_ = nullptr;
    std::string picked_;
};

TEST_F(PopupChangeTest, ChangeArrivingWhileOpenAppliesAfterItCloses)
{
    PopupChangingItsItems([this] {
        popup_->Items().Items(1).SetCaption("&Taschenrechner");
        popup_->Items().Add("ItemHilfe", "&Hilfe");
    });
    EXPECT_TRUE(g_while_open.screenshot);
    // The open popup kept the rows the user was looking at.
    EXPECT_EQ(g_while_open.shown, (std::vector<std::wstring>{L"&Einstellungen...", L"&Rechner", L"", L"&Beenden"}));
    // The pick reached the item of that row, as it is now.
    EXPECT_EQ(picked_, "&Taschenrechner");
    // Opened again, the menu has five rows: the second one renamed and the new entry at the end.
    EXPECT_EQ(RowsWhenOpenedAgain(),
              (std::vector<std::wstring>{L"&Einstellungen...", L"&Taschenrechner", L"", L"&Beenden", L"&Hilfe"}));
}

TEST_F(PopupChangeTest, RowWhoseItemWasRemovedWhileOpenPicksNothing)
{
    // Deletes "&Rechner", the row that is clicked afterwards. The separator moves up to index 1,
    // so a pick resolved by position alone would land on the wrong item.
    PopupChangingItsItems([this] { popup_->Items().Delete(1); });
    EXPECT_EQ(g_while_open.shown, (std::vector<std::wstring>{L"&Einstellungen...", L"&Rechner", L"", L"&Beenden"}));
    // Still empty, so no handler ran: neither that of the deleted item nor that of a neighbour.
    EXPECT_EQ(picked_, "");
    EXPECT_EQ(RowsWhenOpenedAgain(), (std::vector<std::wstring>{L"&Einstellungen...", L"", L"&Beenden"}));
}

}  // namespace
}  // namespace tarvolino
