// The toolkit's windows driven as a person drives them: the real X mouse and keyboard
// (xdotool) on forms under Wine. Each test checks what the control's events saw.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win32/win32_clipboard.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_message_loop.h"
#include "platform/win32/win32_peers.h"
#include "platform/win32/win32_windows.h"
#include "server/about_form.h"
#include "ui/application.h"
#include "ui/buttons.h"
#include "ui/containers.h"
#include "ui/edits.h"
#include "ui/file_controls.h"
#include "ui/form.h"
#include "ui/lists.h"
#include "ui/misc_controls.h"
#include "wine_support.h"

namespace tarvolino {
namespace {

using wine_test::MoveTo;
using wine_test::MoveToCentre;
using wine_test::XDoTool;

// "mousemove" to a point given as fractions of the window's client area.
std::wstring MoveToPart(HWND window, double fx, double fy)
{
    RECT r;
    GetClientRect(window, &r);
    return MoveTo(window, static_cast<int>(r.right * fx), static_cast<int>(r.bottom * fy));
}

// "mousemove" to the middle of a list box's row.
std::wstring MoveToRow(HWND list, int index)
{
    RECT row{};
    SendMessageW(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&row));
    return MoveTo(list, (row.left + row.right) / 2, (row.top + row.bottom) / 2);
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        loop_.pre_translate = &Win32PeerFactory::PreTranslate;
        form_.SetCaption("Eingabe");
        form_.SetBounds(20, 20, 100, 100);
        form_.SetClientSize(600, 400);
    }

    // Processes messages through the application, as the program's loop does, until done.
    bool Until(const std::function<bool()>& done, DWORD timeout_ms = 5000)
    {
        DWORD start = GetTickCount();
        while (!done()) {
            if (GetTickCount() - start > timeout_ms) return false;
            app_.ProcessMessages();
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
        return true;
    }
    // Lets input arrive that must have no effect.
    void Settle(DWORD ms = 600)
    {
        Until([] { return false; }, ms);
    }
    HWND Window(const TControl& control) { return PeerWindow(control); }
    void ShowForm()
    {
        form_.Show();
        ASSERT_NE(Window(form_), nullptr);
        UpdateWindow(Window(form_));
        Settle(300);
    }

    Win32MessageLoop loop_;
    Win32PeerFactory peers_;
    TApplication app_{loop_, &peers_};
    TForm form_{"EingabeForm"};
};

TEST_F(InputTest, ClicksAndDoubleClicksOnAPictureAndAPanel)
{
    auto& panel = form_.Add<TPanel>("Panel");
    panel.SetBounds(10, 10, 300, 150);
    auto& image = panel.Add<TImage>("Bild");
    image.SetBounds(10, 10, 100, 100);
    image.SetPicture(TBitmap(100, 100, clNavy));
    std::string log;
    for (TControl* c : std::initializer_list<TControl*>{&panel, &image}) {
        c->OnClick = [&log](TComponent& s) { log += "click:" + s.Name() + " "; };
        c->OnDblClick = [&log](TComponent& s) { log += "dbl:" + s.Name() + " "; };
    }
    ShowForm();

    XDoTool(MoveToCentre(Window(image)) + L"click 1");
    EXPECT_TRUE(Until([&] { return log == "click:Bild "; })) << log;
    log.clear();
    XDoTool(MoveToPart(Window(panel), 0.8, 0.5) + L"click --repeat 2 --delay 80 1");
    EXPECT_TRUE(Until([&] { return log == "click:Panel dbl:Panel "; })) << log;
    log.clear();
    XDoTool(MoveToCentre(Window(image)) + L"click --repeat 2 --delay 80 1");
    EXPECT_TRUE(Until([&] { return log == "click:Bild dbl:Bild "; })) << log;
}

TEST_F(InputTest, AModalFormBlocksClicksOnTheOtherFormsAndStaysAboveItsOwner)
{
    auto& edit = form_.Add<TEdit>("Edit");
    edit.SetBounds(10, 10, 200, 26);
    auto& second = form_.Add<TEdit>("Second");
    second.SetBounds(10, 50, 200, 26);
    int form_clicks = 0;
    form_.OnClick = [&](TComponent&) { ++form_clicks; };
    ShowForm();
    second.SetFocus();

    TForm dialog("Dialog");
    dialog.SetBounds(400, 300, 100, 100);
    dialog.SetClientSize(300, 150);
    auto& ok = dialog.Add<TButton>("Ok");
    ok.SetCaption("OK");
    ok.SetModalResult(mrOk);
    ok.SetBounds(100, 60, 100, 30);

    HWND form_window = Window(form_);
    bool blocked_checked = false;
    app_.Post([&] {
        // Inside the modal loop: the other form is disabled, a click on it does nothing.
        // The click on OK after it ends the loop, so that click came and went before.
        EXPECT_FALSE(IsWindowEnabled(form_window));
        EXPECT_EQ(GetWindow(Window(dialog), GW_OWNER), form_window)
            << "the modal form is owned by the form it came from";
        blocked_checked = true;
        XDoTool(MoveToPart(form_window, 0.1, 0.9) + L"click 1 " + MoveToCentre(Window(ok)) + L"click 1");
    });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_TRUE(blocked_checked);
    EXPECT_EQ(form_clicks, 0) << "a click on a form under a modal one";
    EXPECT_TRUE(IsWindowEnabled(form_window));
    EXPECT_EQ(Application().ActiveForm(), &form_);
    EXPECT_EQ(GetActiveWindow(), form_window);
    EXPECT_EQ(GetFocus(), Window(second)) << "the focus is back where it was";
    XDoTool(MoveToPart(form_window, 0.1, 0.9) + L"click 1");
    EXPECT_TRUE(Until([&] { return form_clicks == 1; }));
}

TEST_F(InputTest, AltAndAnAcceleratorLetterClickTheButton)
{
    auto& edit = form_.Add<TEdit>("Edit");
    edit.SetBounds(10, 10, 200, 26);
    auto& button = form_.Add<TButton>("Uebernehmen");
    button.SetCaption("\xDC&bernehmen");
    button.SetBounds(220, 10, 120, 30);
    auto& label = form_.Add<TLabel>("StellenLabel");
    label.SetCaption("&Stellen:");
    label.SetBounds(10, 60, 100, 20);
    auto& stellen = form_.Add<TEdit>("StellenEdit");
    stellen.SetBounds(120, 60, 100, 26);
    int clicks = 0;
    button.OnClick = [&](TComponent&) { ++clicks; };
    ShowForm();
    // The X keyboard goes to the window the X pointer focuses.
    XDoTool(MoveToCentre(Window(edit)) + L"click 1 sleep 0.2 key alt+b");
    EXPECT_TRUE(Until([&] { return clicks == 1; })) << "Alt+B did not click \"\xDC&bernehmen\"";
    EXPECT_EQ(edit.Text(), "") << "no character from Alt+B";
    XDoTool(L"key alt+s");
    EXPECT_TRUE(Until([&] { return GetFocus() == Window(stellen); })) << "the label's accelerator";
    EXPECT_EQ(form_.ActiveControl(), &stellen);
}

TEST_F(InputTest, APickInTheRealDropDownList)
{
    auto& combo = form_.Add<TComboBox>("WaehrungCombo");
    combo.SetStyle(TComboBoxStyle::DropDownList);
    combo.SetBounds(10, 10, 200, 26);
    combo.SetDropDownCount(6);
    for (const char* code : {"EUR", "ATS", "BEF", "DEM", "ESP"}) combo.AddItem(code);
    combo.SetItemIndex(0);
    std::string log;
    combo.OnChange = [&](TComponent&) { log += "change "; };
    combo.OnClick = [&](TComponent&) { log += "click "; };
    ShowForm();

    XDoTool(MoveToCentre(Window(combo)) + L"click 1");
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(Window(combo), &info));
    ASSERT_TRUE(Until([&] { return IsWindowVisible(info.hwndList) != FALSE; })) << "the list did not drop down";
    XDoTool(MoveToRow(info.hwndList, 3) + L"click 1");
    EXPECT_TRUE(Until([&] { return combo.ItemIndex() == 3; }));
    EXPECT_EQ(combo.Text(), "DEM");
    EXPECT_EQ(log, "click change ");
}

// One double click of the X mouse on a row is one OnDblClick. A click on a button after it
// is the mark that every event of the double click has arrived.
TEST_F(InputTest, ADoubleClickOnAListRowIsOneDoubleClick)
{
    const std::string folder = wine_test::WindowsBuildPath("wine-run/listen");
    for (const char* sub : {"", "\\Alpha", "\\Beta"})
        CreateDirectoryA((folder + sub).c_str(), nullptr);
    Win32FileSystem files;
    auto& list = form_.Add<TListBox>("Liste");
    list.SetBounds(10, 10, 200, 120);
    for (const char* code : {"EUR", "ATS", "BEF", "DEM"}) list.AddItem(code);
    auto& folders = form_.Add<TDirectoryListBox>("Ordner", files);
    folders.SetBounds(220, 10, 300, 250);
    ASSERT_TRUE(folders.SetDirectory(folder));
    auto& mark = form_.Add<TButton>("Marke");
    mark.SetCaption("Marke");
    mark.SetBounds(10, 300, 100, 30);
    std::string log;
    for (TControl* c : std::initializer_list<TControl*>{&list, &folders, &mark}) {
        c->OnClick = [&log](TComponent& s) { log += "click:" + s.Name() + " "; };
        c->OnDblClick = [&log](TComponent& s) { log += "dbl:" + s.Name() + " "; };
    }
    folders.OnChange = [&log](TComponent& s) { log += "change:" + s.Name() + " "; };
    ShowForm();
    const std::wstring double_click = L"click --repeat 2 --delay 80 1 ";
    const std::wstring mark_click = MoveToCentre(Window(mark)) + L"click 1";

    XDoTool(MoveToRow(Window(list), 2) + double_click + mark_click);
    EXPECT_TRUE(Until([&] { return log.ends_with("click:Marke "); })) << log;
    EXPECT_EQ(log, "click:Liste dbl:Liste click:Marke ");
    EXPECT_EQ(list.ItemIndex(), 2);

    // The last row is the folder "Beta": opened once, the double click reported once.
    log.clear();
    const int beta = folders.ItemCount() - 1;
    ASSERT_EQ(folders.Item(beta), "Beta");
    XDoTool(MoveToRow(Window(folders), beta) + double_click + mark_click);
    EXPECT_TRUE(Until([&] { return log.ends_with("click:Marke "); })) << log;
    EXPECT_TRUE(wine_test::SaveScreenshot(L"list-double-click.png", Window(form_)));
    EXPECT_EQ(log, "click:Ordner change:Ordner dbl:Ordner click:Marke ");
    EXPECT_EQ(folders.Directory(), folder + "\\Beta");
}

TEST_F(InputTest, ATabClickAndAnUpDownClick)
{
    auto& pages = form_.Add<TPageControl>("Seiten");
    pages.SetBounds(10, 10, 400, 150);
    auto& first = pages.Add<TTabSheet>("Allgemein");
    first.SetCaption("Allgemein");
    auto& second = pages.Add<TTabSheet>("Ausgabe");
    second.SetCaption("Ausgabe");
    auto& stellen = form_.Add<TEdit>("StellenEdit");
    stellen.SetBounds(10, 200, 80, 26);
    auto& updown = form_.Add<TUpDown>("StellenUpDown");
    updown.SetBounds(90, 200, 20, 26);
    updown.SetRange(0, 10);
    updown.SetAssociate(&stellen);
    updown.SetPosition(5);
    int tab_clicks = 0;
    pages.OnChange = [&](TComponent&) { ++tab_clicks; };
    ShowForm();

    RECT tab{};
    SendMessageW(Window(pages), TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&tab));
    XDoTool(MoveTo(Window(pages), (tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2) + L"click 1");
    EXPECT_TRUE(Until([&] { return pages.ActivePageIndex() == 1; }));
    EXPECT_TRUE(IsWindowVisible(Window(second)));
    EXPECT_FALSE(IsWindowVisible(Window(first)));
    EXPECT_EQ(tab_clicks, 1);

    RECT arrows{};
    GetClientRect(Window(updown), &arrows);
    // A click back on the first tab after it: when the page turns, the arrow's click is over.
    RECT first_tab{};
    SendMessageW(Window(pages), TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first_tab));
    XDoTool(MoveTo(Window(updown), arrows.right / 2, arrows.bottom / 4) + L"click 1 " +
            MoveTo(Window(pages), (first_tab.left + first_tab.right) / 2, (first_tab.top + first_tab.bottom) / 2) +
            L"click 1");
    EXPECT_TRUE(Until([&] { return pages.ActivePageIndex() == 0; }));
    EXPECT_EQ(updown.Position(), 6) << "one click, one step";
    EXPECT_EQ(stellen.Text(), "6");
}

TEST_F(InputTest, AnExceptionFromAClickHandlerIsShownAndTheProgramGoesOn)
{
    Win32MessageBoxes boxes;
    app_.SetTitle("Tarvolino");
    app_.ShowExceptionsIn(&boxes);
    auto& button = form_.Add<TButton>("RechnenButton");
    button.SetCaption("Rechnen");
    button.SetBounds(10, 10, 120, 30);
    auto& edit = form_.Add<TEdit>("Edit");
    edit.SetBounds(10, 60, 200, 26);
    int clicks = 0, changes = 0;
    button.OnClick = [&](TComponent&) {
        ++clicks;
        throw std::runtime_error("Bitte einen Kurs angeben.");
    };
    edit.OnChange = [&](TComponent&) {
        ++changes;
        if (changes == 1) throw std::runtime_error("Erste \xC4nderung");
    };
    ShowForm();

    // The box runs its own loop inside the click; a timer of ours reads it and presses OK.
    std::vector<std::wstring> shown;
    HWND answered = nullptr;
    TimerId watch = loop_.StartTimer(Milliseconds(100), [&] {
        HWND box = nullptr;
        while ((box = FindWindowExW(nullptr, box, L"#32770", L"Tarvolino")) != nullptr) {
            DWORD process = 0;
            GetWindowThreadProcessId(box, &process);
            if (process == GetCurrentProcessId() && box != answered && IsWindowVisible(box)) break;
        }
        if (box == nullptr) return;
        wchar_t text[256] = {};
        GetDlgItemTextW(box, 0xFFFF, text, 256);
        shown.push_back(text);
        answered = box;
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    XDoTool(MoveToCentre(Window(button)) + L"sleep 0.3 click 1");
    ASSERT_TRUE(Until([&] { return clicks == 1 && shown.size() == 1; })) << "no message box for the exception";
    EXPECT_EQ(shown[0], L"Bitte einen Kurs angeben.");

    // The hand leaves the button and comes back: in Wine's virtual desktop a second click
    // on the very spot of the first, with no move between, reaches no window.
    XDoTool(L"mousemove 400 300 sleep 0.3 " + MoveToCentre(Window(button)) + L"sleep 0.3 click 1");
    EXPECT_TRUE(Until([&] { return clicks == 2 && shown.size() == 2; }))
        << "the button takes clicks after the exception";

    // An exception from the edit's OnChange must not leave the edit deaf afterwards.
    XDoTool(MoveToCentre(Window(edit)) + L"sleep 0.3 click 1 sleep 0.2 type a");
    ASSERT_TRUE(Until([&] { return changes == 1 && shown.size() == 3; }));
    EXPECT_EQ(shown[2], L"Erste \u00C4nderung");
    XDoTool(L"type b");
    EXPECT_TRUE(Until([&] { return edit.Text() == "ab" && changes == 2; })) << edit.Text() << " " << changes;
    loop_.StopTimer(watch);
}

TEST_F(InputTest, AButtonRemovedInItsOwnClickKeepsItsWindowUntilTheDispatchEnds)
{
    auto* button = &form_.Add<TButton>("Weg");
    button->SetCaption("Weg");
    button->SetBounds(10, 10, 120, 30);
    HWND during = nullptr;
    bool window_alive = false;
    button->OnClick = [&](TComponent&) {
        during = Window(*button);
        form_.Remove(*button);
        window_alive = IsWindow(during) != FALSE;
    };
    ShowForm();
    HWND window = Window(*button);
    XDoTool(MoveToCentre(window) + L"click 1");
    EXPECT_TRUE(Until([&] { return during != nullptr; }));
    EXPECT_TRUE(window_alive) << "the window went while its own click ran";
    EXPECT_TRUE(Until([&] { return !IsWindow(window); })) << "the window stays after the dispatch";
}

// The about box as the program shows it, for a person to look at, and gone on a click.
TEST_F(InputTest, TheAboutBoxShowsItsWholePictureAndHidesOnAClick)
{
    TAboutForm about("C:\\Programme\\Tarvolino");
    about.ShowAbout();
    HWND window = Window(about);
    ASSERT_NE(window, nullptr);
    UpdateWindow(window);
    Settle(300);
    EXPECT_TRUE(wine_test::SaveScreenshot(L"about.png")) << "no screenshot was taken";
    // The picture fills the box: its bottom corners are the picture's, not the background.
    HDC dc = GetDC(window);
    RECT client;
    GetClientRect(window, &client);
    COLORREF corner = GetPixel(dc, 2, 2);
    ReleaseDC(window, dc);
    EXPECT_NE(corner, RGB(255, 255, 255)) << "the picture does not reach the corner of the box";
    XDoTool(MoveTo(window, 20, 20) + L"click 1");
    EXPECT_TRUE(Until([&] { return !about.Visible(); })) << "a click did not hide the about box";
    EXPECT_FALSE(IsWindowVisible(window));
}

// A viewer that leaves the clipboard chain from inside its own change notice.
TEST(ClipboardViewer, LeavingTheChainInsideItsOwnNoticeIsSafe)
{
    Win32Clipboard clipboard;
    int notices = 0;
    ClipboardViewerJoin join;
    ClipboardViewerHandlers handlers;
    handlers.onDraw = [&] {
        ++notices;
        if (notices == 2) clipboard.LeaveViewerChain(join.self, join.next);
    };
    join = clipboard.JoinViewerChain(std::move(handlers));
    ASSERT_NE(join.self, WindowHandle::None);
    ASSERT_TRUE(wine_test::PumpUntil([&] { return notices >= 1; }, 5000));
    ASSERT_TRUE(clipboard.SetText("100 DEM"));
    EXPECT_TRUE(wine_test::PumpUntil([&] { return notices >= 2; }, 5000));
    // A viewer that joins afterwards and passes notices on: once it has the next change's
    // notice, so would the first viewer, were it still in the chain.
    int witness_notices = 0;
    ClipboardViewerJoin witness;
    ClipboardViewerHandlers witness_handlers;
    witness_handlers.onDraw = [&] {
        clipboard.ForwardDraw(witness.next);
        ++witness_notices;
    };
    witness = clipboard.JoinViewerChain(std::move(witness_handlers));
    ASSERT_NE(witness.self, WindowHandle::None);
    ASSERT_TRUE(wine_test::PumpUntil([&] { return witness_notices >= 1; }, 5000));
    ASSERT_TRUE(clipboard.SetText("200 DEM"));
    EXPECT_TRUE(wine_test::PumpUntil([&] { return witness_notices >= 2; }, 5000));
    EXPECT_EQ(notices, 2) << "no notices after leaving";
    EXPECT_FALSE(IsWindow(ToHwnd(join.self)));
    clipboard.LeaveViewerChain(witness.self, witness.next);
}

}  // namespace
}  // namespace tarvolino
