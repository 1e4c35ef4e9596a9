#include "platform/win32/win32_peers.h"

#include <commctrl.h>
#include <richedit.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/win32/boundary_exceptions.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_windows.h"
#include "platform/win32/window_hooks.h"
#include "ui/application.h"
#include "ui/buttons.h"
#include "ui/canvas.h"
#include "ui/containers.h"
#include "ui/edits.h"
#include "ui/form.h"
#include "ui/lists.h"
#include "ui/menu.h"
#include "ui/misc_controls.h"

namespace tarvolino {
namespace {

constexpr wchar_t kFormClass[] = L"TarvolinoForm";  // FormWindowClass
constexpr wchar_t kContainerClass[] = L"TarvolinoContainer";

class Win32ControlPeer;

// Marks the peer's own updates of its window, whose notifications are not user input.
// Scoped, so that an exception thrown by a handler meanwhile cannot leave the peer
// ignoring its window for good.
class Updating {
public:
    explicit Updating(int& depth) : depth_(depth) { ++depth_; }
    ~Updating() { --depth_; }
    Updating(const Updating&) = delete;
    Updating& operator=(const Updating&) = delete;

private:
    int& depth_;
};

// Children are found by their control identifier: WM_MEASUREITEM arrives while the
// child is still being created, before anything else could be attached to it.
std::map<int, Win32ControlPeer*>& PeersById()
{
    static std::map<int, Win32ControlPeer*> peers;
    return peers;
}
std::map<HWND, Win32ControlPeer*>& PeersByWindow()
{
    static std::map<HWND, Win32ControlPeer*> peers;
    return peers;
}
int NextControlId()
{
    static int next = 1000;
    return next++;
}

double ScreenScale()
{
    static const double scale = [] {
        HDC screen = GetDC(nullptr);
        int dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        return dpi > 0 ? dpi / 120.0 : 1.0;
    }();
    return scale;
}

COLORREF ToColorRef(TColor color)
{
    return IsSystemColor(color) ? GetSysColor(static_cast<int>(color & 0xFF)) : static_cast<COLORREF>(color);
}

// The designed "MS Sans Serif" is a bitmap font without the euro sign in many
// installations; the shell's dialog font stands in for it.
std::wstring FaceName(const std::string& name)
{
    if (name == "MS Sans Serif" || name.empty()) return L"MS Shell Dlg 2";
    return Wide(name);
}

// Fonts live as long as the program: the toolkit has a handful of them.
HFONT FontFor(const TFont& font)
{
    static std::map<std::tuple<std::string, int, unsigned>, HFONT> fonts;
    auto key = std::make_tuple(font.name, font.height, font.style);
    auto found = fonts.find(key);
    if (found != fonts.end()) return found->second;
    LOGFONTW lf{};
    lf.lfHeight = -ScaleToScreen(font.height);
    lf.lfWeight = font.Bold() ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = font.Italic();
    lf.lfUnderline = (font.style & fsUnderline) != 0;
    lf.lfStrikeOut = (font.style & fsStrikeOut) != 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = DEFAULT_QUALITY;
    std::wstring face = FaceName(font.name);
    face.copy(lf.lfFaceName, LF_FACESIZE - 1);
    HFONT handle = CreateFontIndirectW(&lf);
    fonts[key] = handle;
    return handle;
}

// Brushes of the colours forms and containers use, kept for the program's lifetime.
HBRUSH BrushFor(TColor color)
{
    if (IsSystemColor(color)) return GetSysColorBrush(static_cast<int>(color & 0xFF));
    static std::map<TColor, HBRUSH> brushes;
    auto found = brushes.find(color);
    if (found != brushes.end()) return found->second;
    return brushes[color] = CreateSolidBrush(ToColorRef(color));
}

// A control's own background brush: made for the colour it has now, remade when the
// colour changes, and deleted with the peer. System colours use the system's brushes.
class OwnedBrush {
public:
    OwnedBrush() = default;
    OwnedBrush(const OwnedBrush&) = delete;
    OwnedBrush& operator=(const OwnedBrush&) = delete;
    ~OwnedBrush() { Release(); }

    HBRUSH For(TColor color)
    {
        if (IsSystemColor(color)) return GetSysColorBrush(static_cast<int>(color & 0xFF));
        if (handle_ == nullptr || color != color_) {
            Release();
            handle_ = CreateSolidBrush(ToColorRef(color));
            color_ = color;
        }
        return handle_;
    }

private:
    void Release()
    {
        if (handle_ != nullptr) DeleteObject(handle_);
        handle_ = nullptr;
    }
    HBRUSH handle_ = nullptr;
    TColor color_ = 0;
};

// ---------------------------------------------------------------- canvas

// Paints a picture into `target`, scaled when the rectangle has another size.
void DrawPicture(HDC dc, RECT target, const TBitmap& picture)
{
    if (picture.Empty()) return;
    std::vector<std::uint32_t> bgr(picture.Pixels().size());
    for (std::size_t i = 0; i < bgr.size(); ++i) {
        TColor c = picture.Pixels()[i];
        bgr[i] = static_cast<std::uint32_t>(BlueOf(c) | (GreenOf(c) << 8) | (RedOf(c) << 16));
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.Width();
    info.bmiHeader.biHeight = -picture.Height();  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    int old_mode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, 0, 0,
                  picture.Width(), picture.Height(), bgr.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(dc, old_mode);
}

// Owner-drawn rows are painted in design units, like every position of the toolkit: the
// canvas scales them to the screen, so that a row's flag and text keep their places in
// the row at any pixel density.
class Win32Canvas final : public TCanvas {
public:
    explicit Win32Canvas(HDC dc) : dc_(dc) {}

    void FillRect(const TRect& rect) override
    {
        RECT r = Screen(rect);
        HBRUSH brush = CreateSolidBrush(ToColorRef(brush_color));
        ::FillRect(dc_, &r, brush);
        DeleteObject(brush);
    }
    void Rectangle(const TRect& rect) override
    {
        RECT r = Screen(rect);
        HPEN pen = CreatePen(PS_SOLID, 1, ToColorRef(pen_color));
        HBRUSH brush = CreateSolidBrush(ToColorRef(brush_color));
        HGDIOBJ old_pen = SelectObject(dc_, pen);
        HGDIOBJ old_brush = SelectObject(dc_, brush);
        ::Rectangle(dc_, r.left, r.top, r.right, r.bottom);
        SelectObject(dc_, old_pen);
        SelectObject(dc_, old_brush);
        DeleteObject(pen);
        DeleteObject(brush);
    }
    void TextAt(int x, int y, std::string_view text) override
    {
        HGDIOBJ old = SelectObject(dc_, FontFor(font));
        SetTextColor(dc_, ToColorRef(font.color));
        SetBkMode(dc_, TRANSPARENT);
        std::wstring wide = Wide(text);
        TextOutW(dc_, ScaleToScreen(x), ScaleToScreen(y), wide.c_str(), static_cast<int>(wide.size()));
        SelectObject(dc_, old);
    }
    void Draw(int x, int y, const TBitmap& picture) override
    {
        DrawPicture(dc_, Screen({x, y, x + picture.Width(), y + picture.Height()}), picture);
    }
    int TextWidth(std::string_view text) const override { return ScaleFromScreen(Extent(text).cx); }
    int TextHeight(std::string_view text) const override { return ScaleFromScreen(Extent(text).cy); }

private:
    static RECT Screen(const TRect& rect)
    {
        return {ScaleToScreen(rect.left), ScaleToScreen(rect.top), ScaleToScreen(rect.right),
                ScaleToScreen(rect.bottom)};
    }
    SIZE Extent(std::string_view text) const
    {
        HGDIOBJ old = SelectObject(dc_, FontFor(font));
        std::wstring wide = Wide(text.empty() ? std::string_view("X") : text);
        SIZE size{};
        GetTextExtentPoint32W(dc_, wide.c_str(), static_cast<int>(wide.size()), &size);
        SelectObject(dc_, old);
        if (text.empty()) size.cx = 0;
        return size;
    }
    HDC dc_;
};

// ---------------------------------------------------------------- control peers

DWORD LabelAlignment(TAlignment alignment)
{
    switch (alignment) {
    case TAlignment::Center:
        return SS_CENTER;
    case TAlignment::RightJustify:
        return SS_RIGHT;
    case TAlignment::LeftJustify:
        break;
    }
    return SS_LEFT;
}

// The window styles of a form's border and stacking.
void FormStyles(const TForm& form, DWORD& style, DWORD& ex_style)
{
    ex_style = 0;
    switch (form.BorderStyle()) {
    case TBorderStyle::None:
        style = WS_POPUP;
        break;
    case TBorderStyle::Dialog:
        style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        ex_style = WS_EX_DLGMODALFRAME;
        break;
    case TBorderStyle::ToolWindow:
        style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
        ex_style = WS_EX_TOOLWINDOW;
        break;
    case TBorderStyle::SizeToolWin:
        style = WS_OVERLAPPEDWINDOW;
        ex_style = WS_EX_TOOLWINDOW;
        break;
    case TBorderStyle::Single:
        style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
        break;
    case TBorderStyle::Sizeable:
        style = WS_OVERLAPPEDWINDOW;
        break;
    }
    if (form.FormStyle() == TFormStyle::StayOnTop) ex_style |= WS_EX_TOPMOST;
    style |= WS_CLIPCHILDREN;
}

bool HasCaption(HWND hwnd)
{
    return (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
}

std::wstring WindowText(HWND hwnd)
{
    int length = GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), length + 1)));
    return text;
}

// Rich edits count a line break as one character; the toolkit counts CR LF as two.
long RichOffset(const std::string& text, std::size_t offset)
{
    long rich = 0;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        ++rich;
    }
    return rich;
}

class Win32ControlPeer final : public ControlPeer {
public:
    Win32ControlPeer(TControl& control)
        : control_(control), id_(control.Kind() == ControlKind::Form ? 0 : NextControlId())
    {
        if (id_ != 0) PeersById()[id_] = this;
        Create();
        if (hwnd_ != nullptr) PeersByWindow()[hwnd_] = this;
        for (Property p :
             {Property::Font, Property::Text, Property::Bounds, Property::Enabled, Property::Checked, Property::Items,
              Property::ItemIndex, Property::ReadOnly, Property::Position, Property::HotKey, Property::ActivePage,
              Property::Default, Property::CharFormat, Property::Color, Property::Visible}) {
            Sync(p);
        }
    }

    ~Win32ControlPeer() override
    {
        if (id_ != 0) PeersById().erase(id_);
        // A removed control's window may have gone with its parent's before the release,
        // and its handle may belong to another window by now.
        auto mine = PeersByWindow().find(hwnd_);
        if (hwnd_ != nullptr && mine != PeersByWindow().end() && mine->second == this) {
            PeersByWindow().erase(mine);
            if (control_.Kind() == ControlKind::Form) SetMenu(hwnd_, nullptr);  // the menu peer owns it
            if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
        }
    }

    HWND hwnd() const { return hwnd_; }
    WindowHandle Handle() const override { return ToHandle(hwnd_); }
    TControl& control() { return control_; }
    bool updating() const { return updating_ > 0; }

    void Sync(Property property) override
    {
        if (hwnd_ == nullptr) return;
        Updating guard(updating_);
        Apply(property);
    }

    // A notification from the control's window (WM_COMMAND code or WM_NOTIFY).
    LRESULT Command(UINT code);
    LRESULT Notify(NMHDR* header);
    void DrawItem(DRAWITEMSTRUCT& draw);
    void MeasureItem(MEASUREITEMSTRUCT& measure)
    {
        if (auto* list = dynamic_cast<TListControl*>(&control_)) measure.itemHeight = ScaleToScreen(list->ItemHeight());
    }

    // The answer to WM_CTLCOLOR*: colours set in the control's device context and the
    // brush its background is painted with.
    HBRUSH Colors(HDC dc)
    {
        SetTextColor(dc, ToColorRef(control_.Font().color));
        switch (control_.Kind()) {
        case ControlKind::Label:
        case ControlKind::Button:
        case ControlKind::CheckBox:
        case ControlKind::RadioButton: {
            SetBkMode(dc, TRANSPARENT);
            auto* label = dynamic_cast<TLabel*>(&control_);
            if (label != nullptr && label->Transparent()) {
                PaintBehind(dc);
                return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
            }
            // The face colour they start with stands for "as the parent": a label on a
            // coloured panel is painted in the panel's colour.
            if (control_.Color() == clBtnFace) {
                return BrushFor(control_.Parent() != nullptr ? control_.Parent()->Color() : clBtnFace);
            }
            return background_.For(control_.Color());
        }
        default:
            // Edits (read-only ones too), list and combo boxes: text on the control's colour.
            SetBkMode(dc, OPAQUE);
            SetBkColor(dc, ToColorRef(control_.Color()));
            return background_.For(control_.Color());
        }
    }

    void PaintContainer(HDC dc)
    {
        RECT r;
        GetClientRect(hwnd_, &r);
        if (control_.Kind() == ControlKind::GroupBox) {
            HGDIOBJ old = SelectObject(dc, FontFor(control_.Font()));
            TEXTMETRICW tm{};
            GetTextMetricsW(dc, &tm);
            RECT frame = r;
            frame.top += tm.tmHeight / 2;
            DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
            std::wstring caption = L" ";
            caption.append(Wide(StripAccelerator(control_.Caption()))).append(L" ");
            SetBkColor(dc, ToColorRef(control_.Color()));
            SetTextColor(dc, ToColorRef(control_.Font().color));
            SetBkMode(dc, OPAQUE);
            if (caption.size() > 2) TextOutW(dc, 8, 0, caption.c_str(), static_cast<int>(caption.size()));
            SelectObject(dc, old);
        } else if (control_.Kind() == ControlKind::Image) {
            const auto& image = static_cast<TImage&>(control_);
            const TBitmap& picture = image.Picture();
            if (image.Stretch()) {
                DrawPicture(dc, r, picture);
                return;
            }
            // Pictures are designed in the same units as the layout and scale with it.
            int width = ScaleToScreen(picture.Width());
            int height = ScaleToScreen(picture.Height());
            int x = image.Center() ? (r.right - width) / 2 : 0;
            int y = image.Center() ? (r.bottom - height) / 2 : 0;
            DrawPicture(dc, {x, y, x + width, y + height}, picture);
        }
    }

    // The background a container shows where it paints nothing: an image has none of its
    // own and shows its parent's colour.
    TColor BackgroundColor() const
    {
        if (control_.Kind() == ControlKind::Image && control_.Parent() != nullptr) return control_.Parent()->Color();
        return control_.Color();
    }

    // What lies behind a transparent label, painted into the label's device context: its
    // parent's colour and the pictures and panels below it.
    void PaintBehind(HDC dc)
    {
        TControl* parent = control_.Parent();
        if (parent == nullptr) return;
        RECT mine;
        GetClientRect(hwnd_, &mine);
        FillRect(dc, &mine, BrushFor(parent->Color()));
        POINT origin{0, 0};
        MapWindowPoints(hwnd_, GetParent(hwnd_), &origin, 1);
        for (const auto& sibling : parent->Controls()) {
            if (sibling.get() == &control_) break;  // only what lies below
            auto* below = static_cast<Win32ControlPeer*>(sibling->Peer());
            const ControlKind kind = sibling->Kind();
            if (below == nullptr || !IsWindowVisible(below->hwnd_) ||
                (kind != ControlKind::Image && kind != ControlKind::Panel && kind != ControlKind::GroupBox)) {
                continue;
            }
            POINT at{0, 0};
            MapWindowPoints(below->hwnd_, GetParent(hwnd_), &at, 1);
            RECT area;
            GetClientRect(below->hwnd_, &area);
            POINT saved;
            OffsetViewportOrgEx(dc, at.x - origin.x, at.y - origin.y, &saved);
            FillRect(dc, &area, BrushFor(below->BackgroundColor()));
            below->PaintContainer(dc);
            SetViewportOrgEx(dc, saved.x, saved.y, nullptr);
        }
    }

    // The mouse on a window that reports no clicks itself (forms, containers, edits): a
    // press and release inside is a click; the second press of a double click is the
    // double click and makes no click of its own.
    void MouseDown(bool capture)
    {
        pressed_ = true;
        if (capture) SetCapture(hwnd_);
    }
    void MouseUp(LPARAM lp, bool capture)
    {
        if (capture && GetCapture() == hwnd_) ReleaseCapture();
        if (!pressed_) return;
        pressed_ = false;
        POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        RECT client;
        GetClientRect(hwnd_, &client);
        if (PtInRect(&client, at)) control_.HandleClick();
    }
    void MouseDoubleClick()
    {
        pressed_ = false;
        control_.HandleDoubleClick();
    }

private:
    HWND ParentWindow() const
    {
        TControl* parent = control_.Parent();
        if (parent == nullptr) return nullptr;
        return PeerWindow(*parent);
    }

    void Create();
    void Apply(Property property);
    bool ShownInParent() const
    {
        if (!control_.Visible()) return false;
        TControl* parent = control_.Parent();
        if (parent == nullptr) return false;  // removed; the window waits for its release
        if (parent != nullptr && parent->Kind() == ControlKind::PageControl) {
            return static_cast<TPageControl*>(parent)->ActivePage() == &control_;
        }
        return true;
    }
    static LRESULT CALLBACK EditMouseProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR self);
    void PlaceSheet();
    void PlaceSheets();
    void ApplyCharFormats();
    void Restyle();

    TControl& control_;
    int id_;
    HWND hwnd_ = nullptr;
    int updating_ = 0;
    bool pressed_ = false;
    OwnedBrush background_;
};

void Win32ControlPeer::Create()
{
    HINSTANCE module = GetModuleHandleW(nullptr);
    HWND parent = ParentWindow();
    const wchar_t* window_class = kContainerClass;
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    DWORD ex_style = 0;
    switch (control_.Kind()) {
    case ControlKind::Form: {
        const auto& form = static_cast<TForm&>(control_);
        window_class = kFormClass;
        FormStyles(form, style, ex_style);
        parent = nullptr;
        break;
    }
    case ControlKind::Label:
        window_class = L"STATIC";
        style |= SS_NOTIFY | LabelAlignment(control_.Alignment());
        break;
    case ControlKind::Button:
        window_class = L"BUTTON";
        style |= WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY;
        break;
    case ControlKind::CheckBox:
        window_class = L"BUTTON";
        style |= WS_TABSTOP | BS_CHECKBOX | BS_NOTIFY;
        break;
    case ControlKind::RadioButton:
        window_class = L"BUTTON";
        style |= WS_TABSTOP | BS_RADIOBUTTON | BS_NOTIFY;
        break;
    case ControlKind::GroupBox:
    case ControlKind::Panel:
    case ControlKind::TabSheet:
    case ControlKind::Image:
        style |= WS_CLIPCHILDREN;
        ex_style = WS_EX_CONTROLPARENT;
        break;
    case ControlKind::Edit:
        window_class = L"EDIT";
        style |= WS_TABSTOP | ES_AUTOHSCROLL;
        if (control_.Alignment() == TAlignment::RightJustify) style |= ES_RIGHT;
        ex_style = WS_EX_CLIENTEDGE;
        break;
    case ControlKind::Memo:
    case ControlKind::RichEdit: {
        const auto& memo = static_cast<TMemo&>(control_);
        window_class = control_.Kind() == ControlKind::Memo ? L"EDIT" : MSFTEDIT_CLASS;
        style |= WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN;
        if (!memo.WordWrap()) style |= ES_AUTOHSCROLL;
        if (memo.ScrollBars() == TScrollStyle::Vertical || memo.ScrollBars() == TScrollStyle::Both) style |= WS_VSCROLL;
        if (memo.ScrollBars() == TScrollStyle::Horizontal || memo.ScrollBars() == TScrollStyle::Both)
            style |= WS_HSCROLL;
        if (control_.Kind() == ControlKind::RichEdit && !static_cast<TRichEdit&>(control_).HideSelection()) {
            style |= ES_NOHIDESEL;
        }
        ex_style = WS_EX_CLIENTEDGE;
        break;
    }
    case ControlKind::ListBox: {
        const auto& list = static_cast<TListBox&>(control_);
        window_class = L"LISTBOX";
        style |= WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
        if (list.OwnerDraw()) style |= LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
        ex_style = WS_EX_CLIENTEDGE;
        break;
    }
    case ControlKind::ComboBox: {
        const auto& combo = static_cast<TComboBox&>(control_);
        window_class = L"COMBOBOX";
        style |= WS_TABSTOP | WS_VSCROLL |
                 (combo.Style() == TComboBoxStyle::DropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN | CBS_AUTOHSCROLL);
        if (combo.OwnerDraw()) style |= CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
        break;
    }
    case ControlKind::PageControl:
        window_class = WC_TABCONTROLW;
        style |= WS_TABSTOP | WS_CLIPCHILDREN | (static_cast<TPageControl&>(control_).MultiLine() ? TCS_MULTILINE : 0);
        break;
    case ControlKind::UpDown:
        window_class = UPDOWN_CLASSW;
        style |= UDS_ARROWKEYS | UDS_NOTHOUSANDS;
        break;
    case ControlKind::HotKey:
        window_class = HOTKEY_CLASSW;
        style |= WS_TABSTOP;
        ex_style = WS_EX_CLIENTEDGE;
        break;
    }
    hwnd_ =
        CreateWindowExW(ex_style, window_class, L"", style, 0, 0, 0, 0, parent,
                        parent == nullptr ? nullptr : reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)), module, this);
    if (hwnd_ == nullptr) return;
    // Later controls lie above earlier ones (a label on a picture), as designed; the
    // system puts a new child window below its siblings.
    if (parent != nullptr) SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (control_.Kind() == ControlKind::RichEdit) {
        SendMessageW(hwnd_, EM_SETEVENTMASK, 0, ENM_CHANGE);
    }
    if (control_.Kind() == ControlKind::Edit || control_.Kind() == ControlKind::Memo ||
        control_.Kind() == ControlKind::RichEdit) {
        // Edits tell their parent nothing of clicks.
        SetWindowSubclass(hwnd_, &EditMouseProc, 0, reinterpret_cast<DWORD_PTR>(this));
    }
    if (control_.Kind() == ControlKind::TabSheet && control_.Parent() != nullptr) {
        // A page is a tab of its page control.
        HWND tab = ParentWindow();
        int index = static_cast<TTabSheet&>(control_).PageIndex();
        std::wstring caption = Wide(control_.Caption());
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption.data();
        SendMessageW(tab, TCM_INSERTITEMW, index, reinterpret_cast<LPARAM>(&item));
        PlaceSheets();
    }
    if (control_.Kind() == ControlKind::UpDown) {
        if (TCustomEdit* buddy = static_cast<TUpDown&>(control_).Associate()) {
            // The toolkit writes the edit's text itself; the buddy only places the arrows.
            if (HWND edit = PeerWindow(*buddy)) SendMessageW(hwnd_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
        }
    }
}

LRESULT CALLBACK Win32ControlPeer::EditMouseProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR self)
{
    if (msg == WM_NCDESTROY) RemoveWindowSubclass(hwnd, &EditMouseProc, 0);
    // The edit's own handling first: the focus and caret move before the click's events.
    LRESULT result = DefSubclassProc(hwnd, msg, wp, lp);
    if (msg != WM_LBUTTONDOWN && msg != WM_LBUTTONUP && msg != WM_LBUTTONDBLCLK) return result;
    auto* peer = reinterpret_cast<Win32ControlPeer*>(self);
    DispatchScope scope;
    try {
        if (msg == WM_LBUTTONDOWN) peer->MouseDown(false);
        if (msg == WM_LBUTTONUP) peer->MouseUp(lp, false);
        if (msg == WM_LBUTTONDBLCLK) peer->MouseDoubleClick();
    } catch (...) {
        ReportBoundaryException();
    }
    return result;
}

// A tab added or renamed may add a row of tabs to a multi-line page control, which
// shrinks the area of every page.
void Win32ControlPeer::PlaceSheets()
{
    for (const auto& sibling : control_.Parent()->Controls()) {
        if (sibling->Kind() != ControlKind::TabSheet || sibling->Peer() == nullptr) continue;
        if (auto* peer = dynamic_cast<Win32ControlPeer*>(sibling->Peer()); peer != nullptr && peer->hwnd_ != nullptr)
            peer->PlaceSheet();
    }
}

void Win32ControlPeer::PlaceSheet()
{
    HWND tab = ParentWindow();
    RECT r;
    GetClientRect(tab, &r);
    SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    MoveWindow(hwnd_, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

// A form's border or stacking changed after its window was made: new styles, a new
// frame, and the designed client size inside it.
void Win32ControlPeer::Restyle()
{
    DWORD style = 0, ex_style = 0;
    FormStyles(static_cast<TForm&>(control_), style, ex_style);
    const DWORD kept = WS_VISIBLE | WS_DISABLED | WS_MINIMIZE | WS_MAXIMIZE;
    style |= static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)) & kept;
    SetWindowLongPtrW(hwnd_, GWL_STYLE, static_cast<LONG_PTR>(style));
    SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, static_cast<LONG_PTR>(ex_style & ~WS_EX_TOPMOST));
    // Topmost is a place in the stacking order, not a style the system takes from SetWindowLong.
    SetWindowPos(hwnd_, (ex_style & WS_EX_TOPMOST) ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    Apply(Property::Bounds);
}

void Win32ControlPeer::ApplyCharFormats()
{
    auto& rich = static_cast<TRichEdit&>(control_);
    const std::string& text = rich.Text();
    CHARRANGE saved{};
    SendMessageW(hwnd_, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&saved));
    std::size_t start = 0;
    while (start < text.size()) {
        TCharFormat format = rich.CharFormatAt(start);
        std::size_t end = start + 1;
        while (end < text.size() && rich.CharFormatAt(end) == format) ++end;
        CHARRANGE range{RichOffset(text, start), RichOffset(text, end)};
        SendMessageW(hwnd_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
        CHARFORMAT2W cf{};
        cf.cbSize = sizeof cf;
        cf.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_COLOR;
        cf.dwEffects = ((format.style & fsBold) ? CFE_BOLD : 0) | ((format.style & fsItalic) ? CFE_ITALIC : 0) |
                       ((format.style & fsUnderline) ? CFE_UNDERLINE : 0) |
                       ((format.style & fsStrikeOut) ? CFE_STRIKEOUT : 0);
        cf.crTextColor = ToColorRef(format.color);
        SendMessageW(hwnd_, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
        start = end;
    }
    SendMessageW(hwnd_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&saved));
}

void Win32ControlPeer::Apply(Property property)
{
    const ControlKind kind = control_.Kind();
    switch (property) {
    case Property::Text: {
        if (kind == ControlKind::TabSheet) {
            std::wstring caption = Wide(control_.Caption());
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = caption.data();
            SendMessageW(ParentWindow(), TCM_SETITEMW, static_cast<TTabSheet&>(control_).PageIndex(),
                         reinterpret_cast<LPARAM>(&item));
            PlaceSheets();
            return;
        }
        if (kind == ControlKind::ListBox || kind == ControlKind::PageControl || kind == ControlKind::UpDown ||
            kind == ControlKind::HotKey) {
            return;
        }
        if (kind == ControlKind::ComboBox &&
            static_cast<TComboBox&>(control_).Style() == TComboBoxStyle::DropDownList) {
            return;  // shows the selected row
        }
        std::wstring text = Wide(control_.Text());
        SetWindowTextW(hwnd_, text.c_str());
        if (kind == ControlKind::RichEdit) ApplyCharFormats();
        if (kind == ControlKind::GroupBox) InvalidateRect(hwnd_, nullptr, TRUE);
        return;
    }
    case Property::Bounds: {
        if (kind == ControlKind::TabSheet) {
            PlaceSheet();
            return;
        }
        // A maximised form keeps the screen.
        if (kind == ControlKind::Form && static_cast<TForm&>(control_).WindowState() == TWindowState::Maximized &&
            control_.Visible())
            return;
        TRect b = control_.BoundsRect();
        int width = ScaleToScreen(b.Width());
        int height = ScaleToScreen(b.Height());
        if (kind == ControlKind::Form) {
            const auto& form = static_cast<TForm&>(control_);
            if (form.ClientWidth() > 0 && form.ClientHeight() > 0) {
                RECT r{0, 0, ScaleToScreen(form.ClientWidth()), ScaleToScreen(form.ClientHeight())};
                AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)),
                                   GetMenu(hwnd_) != nullptr,
                                   static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)));
                width = r.right - r.left;
                height = r.bottom - r.top;
            }
        }
        if (kind == ControlKind::ComboBox) {
            // The height of a combo box's window includes its drop-down list.
            height += ScaleToScreen(static_cast<TComboBox&>(control_).ItemHeight()) *
                      std::max(1, static_cast<TComboBox&>(control_).DropDownCount());
        }
        MoveWindow(hwnd_, ScaleToScreen(b.left), ScaleToScreen(b.top), width, height, TRUE);
        if (kind == ControlKind::PageControl) {
            for (const auto& child : control_.Controls()) {
                if (child->Peer() != nullptr) child->Peer()->Sync(Property::Bounds);
            }
        }
        return;
    }
    case Property::Visible:
        if (kind == ControlKind::Form) {
            const auto& form = static_cast<TForm&>(control_);
            if (!form.Visible()) {
                ShowWindow(hwnd_, SW_HIDE);
                return;
            }
            // A modal form is owned by the form it came from, and so stays above it.
            HWND owner = form.ModalOwner() != nullptr ? PeerWindow(*form.ModalOwner()) : nullptr;
            SetWindowLongPtrW(hwnd_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
            if (form.Position() == TPosition::ScreenCenter) {
                RECT r;
                GetWindowRect(hwnd_, &r);
                int x = (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2;
                int y = (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2;
                SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
            // A caption-less form that covers the screen is sized while still hidden, so it
            // is never seen at its normal size.
            const bool covers_screen = form.WindowState() == TWindowState::Maximized && !HasCaption(hwnd_);
            if (covers_screen) Apply(Property::WindowState);
            // Shown without activation: the form becomes active after its OnShow, when the
            // toolkit activates it (Property::Active).
            ShowWindow(hwnd_, SW_SHOWNA);
            if (!covers_screen) Apply(Property::WindowState);
        } else {
            ShowWindow(hwnd_, ShownInParent() ? SW_SHOWNA : SW_HIDE);
        }
        return;
    case Property::Enabled:
        if (kind == ControlKind::Form) {
            EnableWindow(hwnd_, control_.Enabled() && !static_cast<TForm&>(control_).DisabledByModal());
        } else {
            EnableWindow(hwnd_, control_.Enabled());
        }
        return;
    case Property::WindowState:
        if (kind == ControlKind::Form && control_.Visible()) {
            switch (static_cast<TForm&>(control_).WindowState()) {
            case TWindowState::Normal:
                if (IsIconic(hwnd_) || IsZoomed(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
                break;
            case TWindowState::Minimized:
                ShowWindow(hwnd_, SW_MINIMIZE);
                break;
            case TWindowState::Maximized:
                if (HasCaption(hwnd_)) {
                    ShowWindow(hwnd_, SW_MAXIMIZE);
                } else {
                    // A window without caption covers the screen itself: zoomed, it would
                    // wait for a window manager to size it (Wine without one never does).
                    SetWindowPos(hwnd_, nullptr, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                 SWP_NOZORDER | SWP_NOACTIVATE);
                }
                break;
            }
        }
        return;
    case Property::Font:
        SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(control_.Font())), TRUE);
        if (kind == ControlKind::RichEdit) ApplyCharFormats();
        return;
    case Property::Checked:
        if (kind == ControlKind::CheckBox) {
            SendMessageW(hwnd_, BM_SETCHECK, static_cast<TCheckBox&>(control_).Checked() ? BST_CHECKED : BST_UNCHECKED,
                         0);
        } else if (kind == ControlKind::RadioButton) {
            SendMessageW(hwnd_, BM_SETCHECK,
                         static_cast<TRadioButton&>(control_).Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        return;
    case Property::Items: {
        if (kind != ControlKind::ListBox && kind != ControlKind::ComboBox) return;
        auto& list = static_cast<TListControl&>(control_);
        const bool combo = kind == ControlKind::ComboBox;
        SendMessageW(hwnd_, combo ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
        for (int i = 0; i < list.ItemCount(); ++i) {
            std::wstring item = Wide(list.Item(i));
            SendMessageW(hwnd_, combo ? CB_ADDSTRING : LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        }
        Apply(Property::ItemIndex);
        return;
    }
    case Property::ItemIndex:
        if (kind == ControlKind::ComboBox) {
            const auto& combo = static_cast<TComboBox&>(control_);
            if (SendMessageW(hwnd_, CB_GETCURSEL, 0, 0) == combo.ItemIndex())
                return;  // typing there cleared it already
            // Clearing the selection clears an editable combo's text too; the text is a
            // property of its own.
            std::wstring text = WindowText(hwnd_);
            SendMessageW(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(combo.ItemIndex()), 0);
            if (combo.ItemIndex() < 0 && combo.Style() == TComboBoxStyle::DropDown) SetWindowTextW(hwnd_, text.c_str());
        } else if (kind == ControlKind::ListBox) {
            SendMessageW(hwnd_, LB_SETCURSEL, static_cast<WPARAM>(static_cast<TListBox&>(control_).ItemIndex()), 0);
        }
        return;
    case Property::Selection:
        if (auto* edit = dynamic_cast<TCustomEdit*>(&control_)) {
            const std::string& text = edit->Text();
            if (kind == ControlKind::RichEdit) {
                CHARRANGE range{RichOffset(text, edit->SelStart()),
                                RichOffset(text, edit->SelStart() + edit->SelLength())};
                SendMessageW(hwnd_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
            } else {
                SendMessageW(hwnd_, EM_SETSEL, edit->SelStart(), edit->SelStart() + edit->SelLength());
            }
        }
        return;
    case Property::ReadOnly:
        if (auto* edit = dynamic_cast<TCustomEdit*>(&control_))
            SendMessageW(hwnd_, EM_SETREADONLY, edit->ReadOnly(), 0);
        return;
    case Property::Position:
        if (kind == ControlKind::UpDown) {
            const auto& updown = static_cast<TUpDown&>(control_);
            SendMessageW(hwnd_, UDM_SETRANGE32, updown.Min(), updown.Max());
            SendMessageW(hwnd_, UDM_SETPOS32, 0, updown.Position());
        }
        return;
    case Property::HotKey:
        if (kind == ControlKind::HotKey) {
            TShortCut shortcut = static_cast<THotKey&>(control_).HotKey();
            TShiftState shift = ShortCutShift(shortcut);
            BYTE flags =
                static_cast<BYTE>(((shift & ssShift) ? HOTKEYF_SHIFT : 0) | ((shift & ssCtrl) ? HOTKEYF_CONTROL : 0) |
                                  ((shift & ssAlt) ? HOTKEYF_ALT : 0));
            SendMessageW(hwnd_, HKM_SETHOTKEY, MAKEWORD(ShortCutKey(shortcut), flags), 0);
        }
        return;
    case Property::ActivePage:
        if (kind == ControlKind::PageControl) {
            SendMessageW(hwnd_, TCM_SETCURSEL,
                         static_cast<WPARAM>(static_cast<TPageControl&>(control_).ActivePageIndex()), 0);
            for (const auto& child : control_.Controls()) {
                if (child->Peer() != nullptr) child->Peer()->Sync(Property::Visible);
            }
        }
        return;
    case Property::Focus:
        // Only inside the active window: an inactive form gets its focus back from
        // WM_SETFOCUS when it is activated, and must not steal the activation meanwhile.
        if (GetActiveWindow() == GetAncestor(hwnd_, GA_ROOT)) SetFocus(hwnd_);
        return;
    case Property::Active:
        if (kind == ControlKind::Form && IsWindowVisible(hwnd_)) {
            if (GetForegroundWindow() != hwnd_) SetForegroundWindow(hwnd_);
            if (GetActiveWindow() != hwnd_) SetActiveWindow(hwnd_);
            SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        return;
    case Property::Default:
        if (kind == ControlKind::Button) {
            SendMessageW(hwnd_, BM_SETSTYLE,
                         static_cast<TButton&>(control_).Default() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
        }
        return;
    case Property::CharFormat:
        if (kind == ControlKind::RichEdit) ApplyCharFormats();
        return;
    case Property::Color:
        if (kind == ControlKind::RichEdit)
            SendMessageW(hwnd_, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(ToColorRef(control_.Color())));
        InvalidateRect(hwnd_, nullptr, TRUE);
        return;
    case Property::Picture:
        InvalidateRect(hwnd_, nullptr, TRUE);
        return;
    case Property::Style:
        if (kind == ControlKind::Form) Restyle();
        if (kind == ControlKind::Label) {
            DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)) & ~static_cast<DWORD>(SS_TYPEMASK);
            SetWindowLongPtrW(hwnd_, GWL_STYLE, static_cast<LONG_PTR>(style | LabelAlignment(control_.Alignment())));
            InvalidateRect(hwnd_, nullptr, TRUE);
        }
        return;
    case Property::Hint:
        return;  // a translation key, not for the user's eyes
    }
}

LRESULT Win32ControlPeer::Command(UINT code)
{
    if (updating()) return 0;
    switch (control_.Kind()) {
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
        if (code == BN_CLICKED) control_.HandleClick();
        if (code == BN_DOUBLECLICKED) control_.HandleDoubleClick();
        if (code == BN_SETFOCUS) control_.SetFocus();
        return 0;
    case ControlKind::Label:
        if (code == STN_CLICKED) control_.HandleClick();
        if (code == STN_DBLCLK) control_.HandleDoubleClick();
        return 0;
    case ControlKind::Edit:
    case ControlKind::Memo:
    case ControlKind::RichEdit: {
        auto& edit = static_cast<TCustomEdit&>(control_);
        if (code == EN_SETFOCUS) control_.SetFocus();
        if (code == EN_CHANGE) {
            std::wstring text = WindowText(hwnd_);
            if (control_.Kind() == ControlKind::RichEdit) {
                // Back to the toolkit's CR LF line breaks.
                std::wstring crlf;
                for (std::size_t i = 0; i < text.size(); ++i) {
                    crlf += text[i];
                    if (text[i] == L'\r' && (i + 1 >= text.size() || text[i + 1] != L'\n')) crlf += L'\n';
                }
                text.swap(crlf);
            }
            DWORD start = 0, end = 0;
            SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
            Updating guard(updating_);
            edit.HandleTextChanged(Narrow(text));
            edit.HandleSelectionChanged(start, end - start);
        }
        return 0;
    }
    case ControlKind::ListBox:
        if (code == LBN_SETFOCUS) control_.SetFocus();
        if (code == LBN_DBLCLK) control_.HandleDoubleClick();
        if (code == LBN_SELCHANGE) {
            Updating guard(updating_);
            static_cast<TListBox&>(control_).HandlePick(static_cast<int>(SendMessageW(hwnd_, LB_GETCURSEL, 0, 0)));
        }
        if (code == LBN_DBLCLK) control_.HandleDoubleClick();
        return 0;
    case ControlKind::HotKey:
        if (code == EN_CHANGE) {
            // The field's own rules (invalid combinations take the default modifiers)
            // decide; the window then shows what the field took.
            WORD value = static_cast<WORD>(SendMessageW(hwnd_, HKM_GETHOTKEY, 0, 0));
            TKey key = LOBYTE(value);
            BYTE flags = HIBYTE(value);
            if (key == 0) return 0;  // modifiers alone
            TShiftState shift = ((flags & HOTKEYF_SHIFT) ? ssShift : 0u) | ((flags & HOTKEYF_CONTROL) ? ssCtrl : 0u) |
                                ((flags & HOTKEYF_ALT) ? ssAlt : 0u);
            control_.DefaultKeyDown(key, shift);
            Sync(Property::HotKey);
        }
        return 0;
    case ControlKind::ComboBox:
        if (code == CBN_SETFOCUS) control_.SetFocus();
        if (code == CBN_SELCHANGE) {
            Updating guard(updating_);
            static_cast<TComboBox&>(control_).HandlePick(static_cast<int>(SendMessageW(hwnd_, CB_GETCURSEL, 0, 0)));
        }
        if (code == CBN_EDITCHANGE) {
            Updating guard(updating_);
            static_cast<TComboBox&>(control_).HandleTextChanged(Narrow(WindowText(hwnd_)));
        }
        return 0;
    default:
        return 0;
    }
}

LRESULT Win32ControlPeer::Notify(NMHDR* header)
{
    if (control_.Kind() == ControlKind::UpDown && header->code == UDN_DELTAPOS) {
        auto* delta = reinterpret_cast<NMUPDOWN*>(header);
        static_cast<TUpDown&>(control_).HandleButtonClick(delta->iDelta > 0 ? TUpDown::TUDBtnType::Up
                                                                            : TUpDown::TUDBtnType::Down);
        return TRUE;  // the toolkit moved the position; the control must not move it again
    }
    if (control_.Kind() == ControlKind::PageControl && header->code == TCN_SELCHANGE && !updating()) {
        auto& pages = static_cast<TPageControl&>(control_);
        pages.HandleTabClick(static_cast<int>(SendMessageW(hwnd_, TCM_GETCURSEL, 0, 0)));
        Sync(Property::ActivePage);  // a refused change puts the old tab back
    }
    return 0;
}

void Win32ControlPeer::DrawItem(DRAWITEMSTRUCT& draw)
{
    auto* list = dynamic_cast<TListControl*>(&control_);
    if (list == nullptr) return;
    Win32Canvas canvas(draw.hDC);
    TOwnerDrawStates state = odNone;
    if (draw.itemState & ODS_SELECTED) state |= odSelected;
    if (draw.itemState & ODS_FOCUS) state |= odFocused;
    if (draw.itemState & ODS_COMBOBOXEDIT) state |= odComboBoxEdit;
    // A row paints only itself: a picture drawn above its top must not reach the row above.
    int saved = SaveDC(draw.hDC);
    IntersectClipRect(draw.hDC, draw.rcItem.left, draw.rcItem.top, draw.rcItem.right, draw.rcItem.bottom);
    TRect rect{ScaleFromScreen(draw.rcItem.left), ScaleFromScreen(draw.rcItem.top), ScaleFromScreen(draw.rcItem.right),
               ScaleFromScreen(draw.rcItem.bottom)};
    int index = static_cast<int>(draw.itemID);
    list->DrawItem(index < list->ItemCount() ? index : -1, canvas, rect, state);
    RestoreDC(draw.hDC, saved);
    if (draw.itemState & ODS_FOCUS) DrawFocusRect(draw.hDC, &draw.rcItem);
}

Win32ControlPeer* PeerOfChild(HWND child)
{
    auto& peers = PeersById();
    auto found = peers.find(GetDlgCtrlID(child));
    return found != peers.end() && found->second->hwnd() == child ? found->second : nullptr;
}

// The control whose part asks for its colours: the control's window itself, or the
// text field or drop-down list of a combo box (the combo passes their requests on; the
// list is a popup owned by the form, so only the combo can tell it is its own).
Win32ControlPeer* PeerOfColored(HWND window)
{
    if (Win32ControlPeer* peer = PeerOfChild(window)) return peer;
    for (const auto& [hwnd, peer] : PeersByWindow()) {
        if (peer->control().Kind() != ControlKind::ComboBox) continue;
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        if (GetComboBoxInfo(hwnd, &info) && (info.hwndItem == window || info.hwndList == window)) return peer;
    }
    return nullptr;
}

Win32ControlPeer* PeerOfId(UINT id)
{
    auto& peers = PeersById();
    auto found = peers.find(static_cast<int>(id));
    return found != peers.end() ? found->second : nullptr;
}

// ---------------------------------------------------------------- menus

class Win32MenuPeer final : public MenuPeer {
public:
    explicit Win32MenuPeer(TMenu& menu) : menu_(menu) { Rebuild(); }
    ~Win32MenuPeer() override
    {
        Detach();
        if (handle_ != nullptr) DestroyMenu(handle_);
    }

    // While the popup is open the system works on the shown menu: changes wait for it
    // to close.
    void Sync(TMenuItem&, MenuProperty) override
    {
        if (open_) {
            stale_ = true;
            return;
        }
        Rebuild();
    }

    void Popup(TPoint at) override
    {
        if (open_) return;  // one popup of a menu at a time
        HWND owner = OwnerWindow();
        bool own_window = owner == nullptr;
        if (own_window) {
            owner = CreateWindowExW(0, kFormClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
        }
        // The menu closes when the user clicks elsewhere only if its window is in front.
        SetForegroundWindow(owner);
        open_ = true;
        UINT command = static_cast<UINT>(
            TrackPopupMenu(handle_, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, owner, nullptr));
        open_ = false;
        PostMessageW(owner, WM_NULL, 0, 0);
        if (own_window) DestroyWindow(owner);
        // The pick refers to the menu as it was shown; an item removed meanwhile is gone.
        TMenuItem* picked = nullptr;
        if (auto found = commands_.find(command); command != 0 && found != commands_.end() && Contains(found->second)) {
            picked = found->second;
        }
        if (stale_) {
            stale_ = false;
            Rebuild();
        }
        if (picked != nullptr && picked->Visible() && picked->Enabled()) picked->Click();
    }

    // A menu command arrived at the owner form.
    bool Pick(UINT command)
    {
        auto found = commands_.find(command);
        if (found == commands_.end()) return false;
        TMenuItem* item = found->second;
        item->Click();
        return true;
    }

    HMENU handle() const { return handle_; }
    static Win32MenuPeer* ForCommand(UINT command)
    {
        for (Win32MenuPeer* peer : All()) {
            if (peer->commands_.count(command)) return peer;
        }
        return nullptr;
    }

private:
    static std::vector<Win32MenuPeer*>& All()
    {
        static std::vector<Win32MenuPeer*> all;
        return all;
    }

    HWND OwnerWindow() const { return menu_.Owner() != nullptr ? PeerWindow(*menu_.Owner()) : nullptr; }
    bool IsMain() const { return dynamic_cast<TMainMenu*>(&menu_) != nullptr; }

    void Detach()
    {
        auto& all = All();
        all.erase(std::remove(all.begin(), all.end(), this), all.end());
        if (IsMain()) {
            if (HWND owner = OwnerWindow(); owner != nullptr && GetMenu(owner) == handle_) SetMenu(owner, nullptr);
        }
    }

    void Rebuild()
    {
        Detach();
        HMENU old = handle_;
        commands_.clear();
        handle_ = IsMain() ? CreateMenu() : CreatePopupMenu();
        Fill(handle_, menu_.Items());
        All().push_back(this);
        if (IsMain()) {
            if (HWND owner = OwnerWindow()) SetMenu(owner, handle_);
        }
        if (old != nullptr) DestroyMenu(old);
    }

    void Fill(HMENU target, TMenuItem& parent)
    {
        static UINT next_command = 0x8000;
        for (int i = 0; i < parent.Count(); ++i) {
            TMenuItem& item = parent.Items(i);
            if (!item.Visible()) continue;
            if (item.IsSeparator()) {
                AppendMenuW(target, MF_SEPARATOR, 0, nullptr);
                continue;
            }
            std::string caption = item.Caption();
            if (item.ShortCut() != 0) caption.append("\t").append(item.ShortCutText());
            std::wstring wide = Wide(caption);
            UINT flags =
                MF_STRING | (item.Enabled() ? MF_ENABLED : MF_GRAYED) | (item.Checked() ? MF_CHECKED : MF_UNCHECKED);
            if (item.Count() > 0) {
                HMENU sub = CreatePopupMenu();
                Fill(sub, item);
                AppendMenuW(target, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), wide.c_str());
                continue;
            }
            UINT command = next_command++;
            if (next_command > 0xEFFF) next_command = 0x8000;
            commands_[command] = &item;
            AppendMenuW(target, flags, command, wide.c_str());
            if (item.RadioItem()) {
                MENUITEMINFOW info{};
                info.cbSize = sizeof info;
                info.fMask = MIIM_FTYPE;
                info.fType = MFT_STRING | MFT_RADIOCHECK;
                SetMenuItemInfoW(target, command, FALSE, &info);
            }
            if (item.Default()) SetMenuDefaultItem(target, command, FALSE);
        }
    }

    // Whether the item still belongs to this menu. The item may be gone, so it is looked
    // for, never read.
    bool Contains(const TMenuItem* item) const { return Holds(menu_.Items(), item); }
    static bool Holds(const TMenuItem& parent, const TMenuItem* item)
    {
        for (int i = 0; i < parent.Count(); ++i) {
            if (&parent.Items(i) == item || Holds(parent.Items(i), item)) return true;
        }
        return false;
    }

    TMenu& menu_;
    HMENU handle_ = nullptr;
    std::map<UINT, TMenuItem*> commands_;
    bool open_ = false;
    bool stale_ = false;
};

// ---------------------------------------------------------------- the window procedure

Win32ControlPeer* PeerOfWindow(HWND hwnd)
{
    auto& peers = PeersByWindow();
    auto found = peers.find(hwnd);
    if (found != peers.end()) return found->second;
    return reinterpret_cast<Win32ControlPeer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

LRESULT HandleMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    Win32ControlPeer* self = PeerOfWindow(hwnd);
    switch (msg) {
    case WM_COMMAND:
        if (lp != 0) {
            if (Win32ControlPeer* child = PeerOfChild(reinterpret_cast<HWND>(lp))) return child->Command(HIWORD(wp));
        } else if (HIWORD(wp) == 0) {
            if (Win32MenuPeer* menu = Win32MenuPeer::ForCommand(LOWORD(wp))) {
                menu->Pick(LOWORD(wp));
                return 0;
            }
        }
        break;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lp);
        if (Win32ControlPeer* child = PeerOfChild(header->hwndFrom)) return child->Notify(header);
        break;
    }
    case WM_DRAWITEM:
        if (Win32ControlPeer* child = PeerOfId(static_cast<UINT>(wp))) {
            child->DrawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(lp));
            return TRUE;
        }
        break;
    case WM_MEASUREITEM:
        if (Win32ControlPeer* child = PeerOfId(static_cast<UINT>(wp))) {
            child->MeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lp));
            return TRUE;
        }
        break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        if (Win32ControlPeer* child = PeerOfColored(reinterpret_cast<HWND>(lp))) {
            return reinterpret_cast<LRESULT>(child->Colors(reinterpret_cast<HDC>(wp)));
        }
        break;
    case WM_ERASEBKGND:
        if (self != nullptr) {
            RECT r;
            GetClientRect(hwnd, &r);
            FillRect(reinterpret_cast<HDC>(wp), &r, BrushFor(self->BackgroundColor()));
            return TRUE;
        }
        break;
    case WM_PAINT:
        if (self != nullptr && self->control().Kind() != ControlKind::Form) {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            self->PaintContainer(dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        break;
    case WM_CLOSE:
        if (self != nullptr && self->control().Kind() == ControlKind::Form) {
            static_cast<TForm&>(self->control()).Close();
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
        if (self != nullptr) self->MouseDown(true);
        break;
    case WM_LBUTTONUP:
        if (self != nullptr) self->MouseUp(lp, true);
        break;
    case WM_LBUTTONDBLCLK:
        if (self != nullptr) self->MouseDoubleClick();
        break;
    case WM_ACTIVATE:
        // A form becomes the active one; the one losing the activation hears of it from
        // the toolkit when another form of ours takes over. Another program taking over
        // is the application's deactivation (WM_ACTIVATEAPP), not the form's.
        if (self != nullptr && self->control().Kind() == ControlKind::Form && LOWORD(wp) != WA_INACTIVE) {
            static_cast<TForm&>(self->control()).HandleActivate(true);
        }
        break;
    case WM_ACTIVATEAPP:
        if (HasApplication()) Application().HandleActivate(wp != FALSE);
        break;
    case WM_SETFOCUS:
        // The keyboard focus goes back to the form's focused control.
        if (self != nullptr && self->control().Kind() == ControlKind::Form) {
            if (TControl* focused = static_cast<TForm&>(self->control()).ActiveControl()) {
                if (HWND window = PeerWindow(*focused); window != nullptr && IsWindowEnabled(window)) {
                    SetFocus(window);
                    return 0;
                }
            }
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK ToolkitWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    // Controls removed by a handler keep their windows until the outermost message is done.
    DispatchScope scope;
    // Messages the services take on our windows (hotkeys, tray callbacks, the clipboard
    // chain, messages from other programs) go to them first.
    LRESULT taken = 0;
    if (RunMessageHook(hwnd, msg, wp, lp, &taken)) return taken;
    if (msg == WM_NCDESTROY) ClearMessageHooks(hwnd);
    try {
        return HandleMessage(hwnd, msg, wp, lp);
    } catch (...) {
        ReportBoundaryException();
        return 0;
    }
}

void RegisterToolkitClasses()
{
    static const bool registered = [] {
        HINSTANCE module = GetModuleHandleW(nullptr);
        WNDCLASSW wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &ToolkitWindowProc;
        wc.hInstance = module;
        wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
        wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        wc.hIcon = LoadIconW(module, MAKEINTRESOURCEW(1));
        wc.lpszClassName = kFormClass;
        RegisterClassW(&wc);
        wc.hIcon = nullptr;
        wc.lpszClassName = kContainerClass;
        RegisterClassW(&wc);
        return true;
    }();
    (void)registered;
}

TShiftState CurrentShift()
{
    TShiftState shift = ssNone;
    if (GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
    return shift;
}

}  // namespace

int ScaleToScreen(int design)
{
    double scaled = design * ScreenScale();
    return static_cast<int>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
}

int ScaleFromScreen(int screen)
{
    double design = screen / ScreenScale();
    return static_cast<int>(design < 0 ? design - 0.5 : design + 0.5);
}

HWND PeerWindow(const TControl& control)
{
    for (const auto& [hwnd, peer] : PeersByWindow()) {
        if (&peer->control() == &control) return hwnd;
    }
    return nullptr;
}

Win32PeerFactory::Win32PeerFactory()
{
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_UPDOWN_CLASS | ICC_HOTKEY_CLASS;
    InitCommonControlsEx(&controls);
    LoadLibraryW(L"msftedit.dll");  // RICHEDIT50W
    RegisterToolkitClasses();
}

std::unique_ptr<ControlPeer> Win32PeerFactory::CreatePeer(TControl& control)
{
    auto peer = std::make_unique<Win32ControlPeer>(control);
    if (peer->hwnd() == nullptr) return nullptr;
    if (control.Kind() == ControlKind::Form) {
        if (TMainMenu* menu = static_cast<TForm&>(control).Menu()) menu->CreatePeer(*this);
    }
    return peer;
}

std::unique_ptr<MenuPeer> Win32PeerFactory::CreateMenuPeer(TMenu& menu)
{
    return std::make_unique<Win32MenuPeer>(menu);
}

bool Win32PeerFactory::PreTranslate(MSG& msg)
{
    const UINT message = msg.message;
    if (message != WM_KEYDOWN && message != WM_SYSKEYDOWN && message != WM_CHAR && message != WM_SYSCHAR) return false;
    HWND root = GetAncestor(msg.hwnd, GA_ROOT);
    auto& peers = PeersByWindow();
    auto found = peers.find(root);
    if (found == peers.end() || found->second->control().Kind() != ControlKind::Form) return false;
    auto& form = static_cast<TForm&>(found->second->control());
    DispatchScope scope;
    try {
        // Key handlers and character rules see where the caret stands now (the user may
        // have moved it with the mouse or the arrow keys since the last change).
        if (auto focused = peers.find(msg.hwnd);
            focused != peers.end() && focused->second->control().Kind() == ControlKind::Edit) {
            DWORD start = 0, end = 0;
            SendMessageW(msg.hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
            static_cast<TCustomEdit&>(focused->second->control()).HandleSelectionChanged(start, end - start);
        }
        if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
            TKey key = static_cast<TKey>(msg.wParam);
            TShiftState shift = CurrentShift();
            if (message == WM_KEYDOWN && form.HandleDialogKey(key, shift)) return true;
            if (!form.HandleKeyDown(key, shift)) return false;
            // Consumed by a handler: the control does not see the key, but its character
            // (or Alt's accelerator) still follows, as in the simulation.
            TranslateMessage(&msg);
            return true;
        }
        std::string narrow = Narrow(std::wstring(1, static_cast<wchar_t>(msg.wParam)));
        char ch = narrow.empty() ? '?' : narrow[0];
        if (message == WM_SYSCHAR) return form.HandleSysChar(ch);
        // Characters the focused control does not take themselves (a handler discarded or
        // replaced it, or it was an accelerator).
        ch = form.HandleChar(ch);
        if (ch == 0) return true;
        msg.wParam = Wide(std::string(1, ch))[0];
        return false;
    } catch (...) {
        ReportBoundaryException();
        return true;
    }
}

}  // namespace tarvolino
