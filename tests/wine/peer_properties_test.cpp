// Control properties that reach the real windows after they exist: a form's border,
// background colours of the system's controls, a stretched picture, and the text typed
// into a drop-down's own field. Read back through styles, colour messages and pixels.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/win32/win32_message_loop.h"
#include "platform/win32/win32_peers.h"
#include "ui/application.h"
#include "ui/buttons.h"
#include "ui/containers.h"
#include "ui/edits.h"
#include "ui/form.h"
#include "ui/lists.h"
#include "ui/misc_controls.h"
#include "wine_support.h"

namespace tarvolino {
namespace {

// The tests set properties on the program's own control objects and check what the real windows
// make of them. Each test adds its controls to one form with a 600 by 400 client area, calls Show
// to create the windows, then takes handles with PeerWindow and reads styles, brushes, messages or
// pixels from them. Some properties are set before Show and others afterwards, so both the
// creation of a window and its later update are covered. PixelAt repaints the whole form before it
// samples, so a test may change a property and read the result at once.
COLORREF ToRGB(TColor color)
{
    return RGB(RedOf(color), GreenOf(color), BlueOf(color));
}

class PeerPropertiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        loop_.pre_translate = &Win32PeerFactory::PreTranslate;
        form_.SetCaption("Eigenschaften");
        form_.SetBounds(20, 20, 100, 100);
        // Comes after SetBounds so that the client area, not the 100 by 100 outer size, decides
        // the final size. The border test compares against these numbers.
        form_.SetClientSize(600, 400);
    }

    // A test calls this after adding its controls; hwnd_ is null until then. The pump's condition
    // never holds, so it runs for the full 200 ms and lets the first messages and paints through.
    void Show()
    {
        form_.Show();
        hwnd_ = PeerWindow(form_);
        ASSERT_NE(hwnd_, nullptr);
        wine_test::PumpUntil([] { return false; }, 200);
    }

    // The colour the window shows at a point of its client area, after a full repaint.
    COLORREF PixelAt(HWND window, int x, int y)
    {
        // RDW_UPDATENOW paints before the call returns, so GetPixel can't read a stale picture.
        // RDW_ALLCHILDREN is needed because the sampled control is a child of the form, not the
        // form itself.
        RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        HDC dc = GetDC(window);
        COLORREF pixel = GetPixel(dc, x, y);
        ReleaseDC(window, dc);
        return pixel;
    }
    // A point near the right end of the client area, middle height: past any text.
    static POINT Blank(HWND window)
    {
        RECT r;
        GetClientRect(window, &r);
        // A client rectangle starts at 0,0, so right and bottom are its width and height: 200 by
        // 20 gives the point 196,10.
        return {r.right - 4, (r.bottom - r.top) / 2};
    }

    // The order matters: app_ is built from loop_ and peers_, and members are destroyed in
    // reverse, so the form goes while the application, factory and loop still exist.
    Win32MessageLoop loop_;
    Win32PeerFactory peers_;
    TApplication app_{loop_, &peers_};
    TForm form_{"EigenschaftenForm"};
    HWND hwnd_ = nullptr;
};

// The handle is fetched once, in Show, and used for every case. The border must therefore change
// on the existing window; if it were destroyed and created again, the old handle would fail the
// IsWindowVisible check.
TEST_F(PeerPropertiesTest, BorderChangedOnAShownFormRestylesItsFrameAroundTheSameClientArea)
{
    form_.SetBorderStyle(TBorderStyle::Sizeable);
    Show();
    struct Case {
        TBorderStyle border;
        TFormStyle stacking;
        DWORD with, without, ex_with, ex_without;
    };
    // Each row starts from the state the row before left behind, so the unwanted bits matter as
    // much as the wanted ones. StayOnTop in the second row sets WS_EX_TOPMOST, and the third row
    // requires it gone; the tool window's bit from the third must be gone in the fourth.
    const Case cases[] = {
        {TBorderStyle::Dialog, TFormStyle::Normal, WS_CAPTION | DS_MODALFRAME, WS_THICKFRAME, WS_EX_DLGMODALFRAME,
         WS_EX_TOOLWINDOW | WS_EX_TOPMOST},
        {TBorderStyle::None, TFormStyle::StayOnTop, WS_POPUP, WS_CAPTION | WS_THICKFRAME, WS_EX_TOPMOST,
         WS_EX_DLGMODALFRAME},
        {TBorderStyle::ToolWindow, TFormStyle::Normal, WS_CAPTION | WS_SYSMENU, WS_THICKFRAME, WS_EX_TOOLWINDOW,
         WS_EX_TOPMOST},
        {TBorderStyle::Single, TFormStyle::Normal, WS_CAPTION | WS_MINIMIZEBOX, WS_THICKFRAME | WS_POPUP, 0,
         WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME},
        {TBorderStyle::Sizeable, TFormStyle::Normal, WS_CAPTION | WS_THICKFRAME, WS_POPUP, 0,
         WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME | WS_EX_TOPMOST},
    };
    for (const Case& c : cases) {
        form_.SetBorderStyle(c.border);
        form_.SetFormStyle(c.stacking);
        const int border = static_cast<int>(c.border);
        DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE));
        DWORD ex_style = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE));
        // Compared with the whole mask, not with zero: WS_CAPTION consists of two bits, WS_BORDER
        // and WS_DLGFRAME, and both must be set.
        EXPECT_EQ(style & c.with, c.with) << border;
        EXPECT_EQ(style & c.without, 0u) << border;
        EXPECT_EQ(ex_style & c.ex_with, c.ex_with) << border;
        EXPECT_EQ(ex_style & c.ex_without, 0u) << border;
        EXPECT_TRUE(IsWindowVisible(hwnd_)) << border;
        RECT client;
        GetClientRect(hwnd_, &client);
        // The outer size may change with the frame, but the client area must keep the 600 by 400
        // from SetUp, scaled to the screen's resolution.
        EXPECT_EQ(client.right, ScaleToScreen(600)) << border;
        EXPECT_EQ(client.bottom, ScaleToScreen(400)) << border;
    }
}

TEST_F(PeerPropertiesTest, LabelAlignmentChangedOnAShownFormReachesItsWindow)
{
    auto& label = form_.Add<TLabel>("BetragLabel");
    label.SetCaption("Betrag");
    label.SetBounds(10, 10, 200, 20);
    Show();
    // SS_LEFT is 0, so it comes last: after SS_RIGHT it passes only if the earlier alignment bits
    // were really cleared.
    const struct {
        TAlignment alignment;
        DWORD style;
    } cases[] = {
        {TAlignment::Center, SS_CENTER}, {TAlignment::RightJustify, SS_RIGHT}, {TAlignment::LeftJustify, SS_LEFT}};
    for (const auto& c : cases) {
        label.SetAlignment(c.alignment);
        DWORD style = static_cast<DWORD>(GetWindowLongPtrW(PeerWindow(label), GWL_STYLE));
        // The alignments are values within the type field, not separate flags, so the field is
        // masked out and compared as a whole.
        EXPECT_EQ(style & SS_TYPEMASK, c.style) << static_cast<int>(c.alignment);
        EXPECT_NE(style & SS_NOTIFY, 0u) << "clicks still reach the label";
    }
}

TEST_F(PeerPropertiesTest, ControlsPaintTheirBackgroundInTheirColour)
{
    // The colours also reveal swapped channels: yellow with red and blue exchanged would read as
    // cyan.
    const TColor yellow = RGBColor(255, 255, 0), cyan = RGBColor(0, 255, 255), pink = RGBColor(255, 192, 203),
                 lilac = RGBColor(200, 162, 255), green = RGBColor(0, 128, 0), sand = RGBColor(240, 220, 130);
    auto& label = form_.Add<TLabel>("FarbLabel");
    label.SetCaption("Betrag");
    label.SetBounds(10, 10, 200, 20);
    label.SetColor(yellow);
    auto& check = form_.Add<TCheckBox>("FarbCheck");
    check.SetCaption("Runden");
    check.SetBounds(10, 40, 200, 22);
    check.SetColor(cyan);
    auto& radio = form_.Add<TRadioButton>("FarbRadio");
    radio.SetCaption("Abrunden");
    radio.SetBounds(10, 70, 200, 22);
    radio.SetColor(pink);
    auto& edit = form_.Add<TEdit>("FarbEdit");
    edit.SetBounds(10, 100, 200, 26);
    edit.SetText("12,50");
    edit.SetColor(lilac);
    auto& face = form_.Add<TEdit>("AusgabeEdit");
    face.SetBounds(10, 130, 200, 26);
    face.SetText("6,39 \x80");
    // A read-only edit asks for its colours with WM_CTLCOLORSTATIC, where an editable one sends
    // WM_CTLCOLOREDIT, so it needs cases of its own.
    face.SetReadOnly(true);
    face.SetColor(clBtnFace);
    auto& white = form_.Add<TEdit>("LeseEdit");
    white.SetBounds(10, 160, 200, 26);
    white.SetText("nur lesen");
    // No colour is set here. The window colour is expected all the same, although Windows by
    // default gives a read-only edit the grey of a static control.
    white.SetReadOnly(true);
    auto& list = form_.Add<TListBox>("FarbList");
    list.SetBounds(220, 10, 200, 100);
    list.SetItems({"EUR", "DEM"});
    list.SetColor(sand);
    auto& combo = form_.Add<TComboBox>("FarbCombo");
    combo.SetBounds(220, 120, 200, 26);
    combo.SetItems({"EUR", "DEM"});
    combo.SetColor(yellow);
    auto& rich = form_.Add<TRichEdit>("FarbRich");
    rich.SetBounds(220, 280, 200, 40);
    rich.SetText("Fett");
    rich.SetColor(sand);
    auto& panel = form_.Add<TPanel>("GruenPanel");
    panel.SetBounds(220, 200, 300, 60);
    panel.SetColor(green);
    // This label gets no colour of its own and must show the green of the panel it sits on.
    auto& on_panel = panel.Add<TLabel>("PanelLabel");
    on_panel.SetCaption("Fu\xDFzeile");
    on_panel.SetBounds(10, 10, 200, 20);
    Show();

    // The typing field is a separate child window of the combo box and paints its own background,
    // so it is sampled through its own handle.
    HWND combo_field = FindWindowExW(PeerWindow(combo), nullptr, L"Edit", nullptr);
    ASSERT_NE(combo_field, nullptr);
    struct Case {
        const char* what;
        HWND window;
        COLORREF expected;
        // When true, the sample is taken at the bottom centre, four pixels above the edge, where
        // the list's two rows don't reach.
        bool below_rows = false;
    };
    const Case cases[] = {
        {"label", PeerWindow(label), ToRGB(yellow)},
        {"check box", PeerWindow(check), ToRGB(cyan)},
        {"radio button", PeerWindow(radio), ToRGB(pink)},
        {"edit", PeerWindow(edit), ToRGB(lilac)},
        {"read-only edit in the face colour", PeerWindow(face), GetSysColor(COLOR_BTNFACE)},
        {"read-only edit in the window colour", PeerWindow(white), GetSysColor(COLOR_WINDOW)},
        {"list box below its rows", PeerWindow(list), ToRGB(sand), true},
        {"rich edit", PeerWindow(rich), ToRGB(sand)},
        {"drop-down's field", combo_field, ToRGB(yellow)},
        {"label on a coloured panel", PeerWindow(on_panel), ToRGB(green)},
    };
    for (const Case& c : cases) {
        RECT r;
        GetClientRect(c.window, &r);
        POINT at = c.below_rows ? POINT{r.right / 2, r.bottom - 4} : Blank(c.window);
        EXPECT_EQ(PixelAt(c.window, at.x, at.y), c.expected) << c.what;
    }

    // The drop-down list asks through its combo box.
    COMBOBOXINFO info{};
    // GetComboBoxInfo fails unless the structure's size is filled in first.
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(PeerWindow(combo), &info));
    // The list is closed, so the message it would send when painting is sent by hand. The memory
    // DC only serves to receive the colours the handler sets.
    HDC dc = CreateCompatibleDC(nullptr);
    auto brush = reinterpret_cast<HBRUSH>(SendMessageW(
        PeerWindow(combo), WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(info.hwndList)));
    // Two things have to agree: the DC's background colour, which lies behind the text of the
    // rows, and the returned brush, which fills the rest.
    EXPECT_EQ(GetBkColor(dc), ToRGB(yellow));
    LOGBRUSH logbrush{};
    ASSERT_EQ(GetObjectW(brush, sizeof logbrush, &logbrush), static_cast<int>(sizeof logbrush));
    EXPECT_EQ(logbrush.lbColor, ToRGB(yellow));
    DeleteDC(dc);
}

// The brushes belong to the peers: a new colour replaces the old brush, and the last one
// goes with the window.
TEST_F(PeerPropertiesTest, ColourBrushesAreFreedWhenReplacedAndWithTheirWindow)
{
    auto& edit = form_.Add<TEdit>("FarbEdit");
    edit.SetBounds(10, 10, 200, 26);
    edit.SetColor(RGBColor(255, 0, 0));
    Show();
    // Asks the form, the edit's parent, just as the edit does when it paints. Only the handle is
    // kept; the DC can go at once.
    auto brush_now = [&] {
        HDC dc = CreateCompatibleDC(nullptr);
        auto brush = reinterpret_cast<HBRUSH>(SendMessageW(hwnd_, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                                                           reinterpret_cast<LPARAM>(PeerWindow(edit))));
        DeleteDC(dc);
        return brush;
    };
    HBRUSH red = brush_now();
    EXPECT_EQ(GetObjectType(red), static_cast<DWORD>(OBJ_BRUSH));
    EXPECT_EQ(brush_now(), red) << "one brush per colour, not one per paint";
    edit.SetColor(RGBColor(0, 0, 255));
    HBRUSH blue = brush_now();
    // GetObjectType answers 0 for a handle that no longer names a GDI object, which is how a freed
    // brush is recognised. The check follows the request for the blue brush, so it also allows for
    // a replacement made only at the next paint.
    EXPECT_EQ(GetObjectType(red), 0u) << "the old colour's brush was not freed";
    EXPECT_EQ(GetObjectType(blue), static_cast<DWORD>(OBJ_BRUSH));
    edit.DestroyPeers();
    EXPECT_EQ(GetObjectType(blue), 0u) << "the brush outlived its window";
}

TEST_F(PeerPropertiesTest, StretchedPictureFillsTheImage)
{
    auto& image = form_.Add<TImage>("Bild");
    image.SetBounds(10, 10, 200, 100);
    // Filled with red, so the pixel at 0,0 needs no call of its own. The four pixels differ, which
    // shows up a flipped or mirrored picture.
    TBitmap picture(2, 2, clRed);
    picture.SetPixel(1, 0, clLime);
    picture.SetPixel(0, 1, clBlue);
    picture.SetPixel(1, 1, clYellow);
    image.SetPicture(picture);
    image.SetStretch(true);
    Show();
    RECT r;
    GetClientRect(PeerWindow(image), &r);
    // Stretched, each picture pixel covers a quarter of the image, and the samples lie at the
    // quarters' centres: for 200 by 100 at x 50 and 150, y 25 and 75.
    const int w = r.right, h = r.bottom;
    struct Case {
        bool stretch;
        int x, y;
        COLORREF expected;
    };
    const Case cases[] = {
        {true, w / 4, h / 4, RGB(255, 0, 0)},
        {true, 3 * w / 4, h / 4, RGB(0, 255, 0)},
        {true, w / 4, 3 * h / 4, RGB(0, 0, 255)},
        {true, 3 * w / 4, 3 * h / 4, RGB(255, 255, 0)},
        {false, 0, 0, RGB(255, 0, 0)},
        {false, 1, 1, RGB(255, 255, 0)},
        {false, 3 * w / 4, 3 * h / 4, GetSysColor(COLOR_BTNFACE)},
    };
    // The last three cases switch stretching off on the visible window. The picture then takes up
    // only its own 2 by 2 pixels at the top left, and the area around it shows the button face.
    for (const Case& c : cases) {
        image.SetStretch(c.stretch);
        EXPECT_EQ(PixelAt(PeerWindow(image), c.x, c.y), c.expected) << c.stretch << " at " << c.x << "," << c.y;
    }
}

TEST_F(PeerPropertiesTest, TextTypedIntoADropDownReachesTheComboBox)
{
    auto& combo = form_.Add<TComboBox>("KursCombo");
    combo.SetBounds(10, 10, 200, 26);
    combo.SetItems({"EUR", "DEM"});
    // Starts on a chosen row, so that the -1 expected later proves that typing gave up the choice.
    combo.SetItemIndex(1);
    std::string seen;
    int changes = 0;
    // Reads the text inside the handler: the combo box must already hold the new text when
    // OnChange runs.
    combo.OnChange = [&](TComponent&) {
        ++changes;
        seen = combo.Text();
    };
    Show();
    HWND field = FindWindowExW(PeerWindow(combo), nullptr, L"Edit", nullptr);
    ASSERT_NE(field, nullptr);
    // Selects the whole field, so the first character replaces the "DEM" of the chosen row.
    SendMessageW(field, EM_SETSEL, 0, -1);
    for (wchar_t ch : std::wstring(L"1,5 \u20AC")) SendMessageW(field, WM_CHAR, ch, 0);
    EXPECT_EQ(combo.Text(), "1,5 \x80");
    EXPECT_EQ(seen, "1,5 \x80");
    // One change for each of the five characters: 1, comma, 5, space and euro sign.
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(combo.ItemIndex(), -1);
    wchar_t shown[32] = {};
    GetWindowTextW(PeerWindow(combo), shown, 32);
    EXPECT_STREQ(shown, L"1,5 \u20AC") << "the field lost what was typed";

    // A pick afterwards shows the row again.
    SendMessageW(PeerWindow(combo), CB_SETCURSEL, 0, 0);
    // CB_SETCURSEL sends no notification, so the one a user's pick would cause is sent to the form
    // by hand.
    SendMessageW(hwnd_, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(PeerWindow(combo)), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(PeerWindow(combo)));
    EXPECT_EQ(combo.Text(), "EUR");
    EXPECT_EQ(combo.ItemIndex(), 0);
}

}  // namespace
}  // namespace tarvolino
