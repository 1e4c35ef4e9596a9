#include "platform/win32/win32_control_peer.h"

#include <richedit.h>
#include <windowsx.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/boundary_exceptions.h"
#include "platform/win32/win32_hot_key_field.h"
#include "platform/win32/win32_windows.h"
#include "platform/win32/window_hooks.h"
#include "ui/application.h"

namespace tarvolino::win32_toolkit {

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
        ex_style = WS_EX_TOOLWINDOW;  // no empty button on the task bar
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
    if (!form.SystemMenu()) style &= ~static_cast<DWORD>(WS_SYSMENU);
    style |= WS_CLIPCHILDREN;
}

TShiftState CurrentShift()
{
    TShiftState shift = ssNone;
    if (GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
    return shift;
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
        ex_style = static_cast<TCustomEdit&>(control_).Framed() ? WS_EX_CLIENTEDGE : 0;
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
        ex_style = memo.Framed() ? WS_EX_CLIENTEDGE : 0;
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
        window_class = kHotKeyFieldClass;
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
        // The page control chose its page before it had tabs; the row marks it once its
        // tab exists (the system marks the first tab inserted otherwise).
        if (static_cast<TPageControl*>(control_.Parent())->ActivePage() == &control_)
            SendMessageW(tab, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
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

// A frameless one-line memo or rich edit shows its line in the middle of its height: a
// frame no longer keeps the glyphs' tops and tails off its edges.
void Win32ControlPeer::CentreLine()
{
    const ControlKind kind = control_.Kind();
    if (kind != ControlKind::Memo && kind != ControlKind::RichEdit) return;
    const auto& memo = static_cast<const TMemo&>(control_);
    if (memo.Framed() || memo.WordWrap()) return;
    RECT client{};
    GetClientRect(hwnd_, &client);
    HDC dc = GetDC(hwnd_);
    HGDIOBJ old = SelectObject(dc, FontFor(control_.Font()));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    RECT line = client;
    line.top += std::max(0L, (client.bottom - client.top - metrics.tmHeight) / 2);
    line.left += 1;
    SendMessageW(hwnd_, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&line));
}

LRESULT Win32ControlPeer::Command(UINT code)
{
    if (control_.Kind() == ControlKind::ComboBox && (code == CBN_DROPDOWN || code == CBN_CLOSEUP)) {
        // What the window says of its list is the truth also while the peer updates it.
        SyncDroppedDown();
        return 0;
    }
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

void Win32ControlPeer::SyncDroppedDown()
{
    auto& combo = static_cast<TComboBox&>(control_);
    const bool dropped = SendMessageW(hwnd_, CB_GETDROPPEDSTATE, 0, 0) != FALSE;
    if (dropped == combo.DroppedDown()) return;
    combo.HandleDropDown(dropped);
    // A list closed with another row than the control holds (the window may restore or
    // keep a row without telling): the row the window shows is the user's pick.
    if (!dropped && !updating()) {
        const int shown = static_cast<int>(SendMessageW(hwnd_, CB_GETCURSEL, 0, 0));
        if (shown != combo.ItemIndex()) {
            Updating guard(updating_);
            combo.HandlePick(shown);
        }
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

}  // namespace tarvolino::win32_toolkit
