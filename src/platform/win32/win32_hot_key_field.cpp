/*
 * Implements a custom window that shows a key combination as text and passes each completed key
 * press to the toolkit control behind it. The window procedure finds that control through the peer
 * stored in the window's user data at creation. Modifiers pressed on their own are kept in a
 * window property and painted in place of the window text; any other key clears them and goes to
 * the control. The window class has to be registered before a field is created.
 */
#include "platform/win32/win32_hot_key_field.h"

#include <string>

#include "platform/win32/boundary_exceptions.h"
#include "platform/win32/win32_control_peer.h"
#include "ui/application.h"

namespace tarvolino::win32_toolkit {

namespace {

// The modifiers held since the last key, shown before a key completes the combination.
constexpr wchar_t kHeldModifiers[] = L"TarvolinoHeldModifiers";

// Null until WM_NCCREATE has stored the peer; the procedure leaves messages that arrive earlier to
// the system.
Win32ControlPeer* PeerOf(HWND hwnd)
{
    return reinterpret_cast<Win32ControlPeer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

bool IsModifier(WPARAM key)
{
    return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU;
}

TShiftState HeldModifiers(HWND hwnd)
{
    return static_cast<TShiftState>(reinterpret_cast<UINT_PTR>(GetPropW(hwnd, kHeldModifiers)));
}

void SetHeldModifiers(HWND hwnd, TShiftState shift)
{
    // A held modifier repeats its key-down message; returning here keeps the field from repainting
    // each time.
    if (HeldModifiers(hwnd) == shift) return;
    SetPropW(hwnd, kHeldModifiers, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(shift)));
    InvalidateRect(hwnd, nullptr, TRUE);
}

// What the field shows: the modifiers held so far, or the combination it holds.
std::wstring ShownText(HWND hwnd)
{
    // The window text stays untouched underneath, so the old combination reappears when the
    // modifiers are released without another key.
    if (const TShiftState held = HeldModifiers(hwnd); held != ssNone) return Wide(ShiftStateToText(held));
    return WindowText(hwnd);
}

// The font's line height and where a text starts, in the field's client area.
struct TextPlace {
    int x;
    int y;
    int height;
};

// The field's font must already be selected into dc, as the metrics come from it. A client height
// of 24 with a 16 pixel font puts the text at y = 4.
TextPlace PlaceText(HWND hwnd, HDC dc)
{
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    RECT client;
    GetClientRect(hwnd, &client);
    return {2, (client.bottom - metrics.tmHeight) / 2, metrics.tmHeight};
}

void Paint(HWND hwnd, TControl& control)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    FillRect(dc, &client, enabled ? BrushFor(control.Color()) : GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ old_font = SelectObject(dc, FontFor(control.Font()));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, enabled ? ToColorRef(control.Font().color) : GetSysColor(COLOR_GRAYTEXT));
    const std::wstring text = ShownText(hwnd);
    const TextPlace place = PlaceText(hwnd, dc);
    TextOutW(dc, place.x, place.y, text.c_str(), static_cast<int>(text.size()));
    // A thread's windows share one caret, so only the focused field may move it.
    if (GetFocus() == hwnd) {
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        SetCaretPos(place.x + extent.cx, place.y);
    }
    SelectObject(dc, old_font);
    EndPaint(hwnd, &ps);
}

void CreateFieldCaret(HWND hwnd, TControl& control)
{
    HDC dc = GetDC(hwnd);
    // A DC fresh from GetDC carries the system font, which would give the caret the wrong height.
    HGDIOBJ old_font = SelectObject(dc, FontFor(control.Font()));
    const TextPlace place = PlaceText(hwnd, dc);
    SelectObject(dc, old_font);
    ReleaseDC(hwnd, dc);
    CreateCaret(hwnd, nullptr, 1, place.height);
    SetCaretPos(place.x, place.y);
    ShowCaret(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);  // the caret goes behind the text
}

// Runs toolkit code from the window procedure: handlers may remove controls, and no
// exception goes back into the system.
template <class Action>
void Dispatch(Action action)
{
    // Declared outside the try block, so it still holds while an exception is reported.
    DispatchScope scope;
    try {
        action();
    } catch (...) {
        ReportBoundaryException();
    }
}

LRESULT CALLBACK HotKeyFieldProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    Win32ControlPeer* peer = PeerOf(hwnd);
    if (peer == nullptr) return DefWindowProcW(hwnd, msg, wp, lp);
    TControl& control = peer->control();
    switch (msg) {
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        return 0;
    case WM_SETFOCUS:
        CreateFieldCaret(hwnd, control);
        // The field tells the form that it has the keyboard, as the system's controls
        // tell theirs through a notification.
        Dispatch([&] { control.SetFocus(); });
        return 0;
    case WM_KILLFOCUS:
        // The key-up messages will go to another window, so the held modifiers would otherwise
        // stay on display.
        SetHeldModifiers(hwnd, ssNone);
        DestroyCaret();
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Alt's keys too: the field keeps them, and the system starts no menu.
        if (IsModifier(wp)) {
            SetHeldModifiers(hwnd, CurrentShift());
            return 0;
        }
        // For Ctrl+Alt+W, Ctrl and Alt each update the held state; W clears it, so the window text
        // shows again, and goes to the control with both modifiers.
        SetHeldModifiers(hwnd, ssNone);
        Dispatch([&] { control.DefaultKeyDown(static_cast<TKey>(wp), CurrentShift()); });
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        // Once a combination is complete nothing is held, so letting go of Alt before Ctrl doesn't
        // replace the result with a lone Ctrl.
        if (HeldModifiers(hwnd) != ssNone) SetHeldModifiers(hwnd, IsModifier(wp) ? CurrentShift() : ssNone);
        return 0;
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_DEADCHAR:
    case WM_SYSDEADCHAR:
        return 0;
    case WM_SETTEXT:
    case WM_ENABLE:
    case WM_SETFONT:
        // This only marks the field for painting; the default procedure below stores a new text
        // before the paint reads it.
        InvalidateRect(hwnd, nullptr, TRUE);
        break;
    case WM_ERASEBKGND:
        return 1;  // the paint fills the whole field
    case WM_PAINT:
        Paint(hwnd, control);
        return 0;
    case WM_NCDESTROY:
        RemovePropW(hwnd, kHeldModifiers);
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

std::wstring HotKeyFieldText(TShortCut hot_key)
{
    if (hot_key == 0) return std::wstring();
    if (const std::string named = ShortCutToText(hot_key); !named.empty()) return Wide(named);
    const UINT key = ShortCutKey(hot_key);
    wchar_t name[64] = {};
    // The system names keys by scan code, expected from bit 16 up: 0x1A becomes 0x1A0000. Without
    // a scan code or a name, key 255 reads "Taste 255".
    const UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
    std::wstring key_name = scan != 0 && GetKeyNameTextW(static_cast<LONG>(scan << 16), name, 64) > 0
                                ? std::wstring(name)
                                : L"Taste " + std::to_wstring(key);
    return Wide(ShiftStateToText(ShortCutShift(hot_key))) + key_name;
}

void RegisterHotKeyFieldClass()
{
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &HotKeyFieldProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32513));  // IDC_IBEAM
        wc.lpszClassName = kHotKeyFieldClass;
        return RegisterClassW(&wc) != 0;
    }();
    (void)registered;
}

}  // namespace tarvolino::win32_toolkit
