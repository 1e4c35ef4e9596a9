// The toolkit's window procedure and the factory of the Windows peers.
#include "platform/win32/win32_peers.h"

#include <commctrl.h>
#include <windowsx.h>

#include <string>

#include "platform/win32/boundary_exceptions.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_control_peer.h"
#include "platform/win32/win32_hot_key_field.h"
#include "platform/win32/win32_menu_peer.h"
#include "platform/win32/win32_windows.h"
#include "platform/win32/window_hooks.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/menu.h"

namespace tarvolino {

using namespace win32_toolkit;

namespace {

Win32ControlPeer* PeerOfWindow(HWND hwnd)
{
    auto& peers = PeersByWindow();
    auto found = peers.find(hwnd);
    if (found != peers.end()) return found->second;
    return reinterpret_cast<Win32ControlPeer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// The control whose window has the keyboard focus: the window itself, or the control it
// is a part of (a combo box's own field); nullptr for the form or a foreign window.
Win32ControlPeer* PeerOfFocus(HWND focus, HWND root)
{
    auto& peers = PeersByWindow();
    for (HWND w = focus; w != nullptr && w != root; w = GetParent(w)) {
        auto found = peers.find(w);
        if (found != peers.end()) return found->second;
    }
    return nullptr;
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
    case WM_WINDOWPOSCHANGED:
        // A form moved by the user (or a window manager) remembers where it stands.
        if (self != nullptr && self->control().Kind() == ControlKind::Form) self->FollowWindow();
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

}  // namespace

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
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_UPDOWN_CLASS;
    InitCommonControlsEx(&controls);
    LoadLibraryW(L"msftedit.dll");  // RICHEDIT50W
    RegisterToolkitClasses();
    RegisterHotKeyFieldClass();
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

namespace {

// The system's callback convention (stdcall on 32-bit Windows), so no lambda.
BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM data)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) return TRUE;
    const RECT& w = info.rcWork;
    const TRect area{ScaleFromScreen(w.left), ScaleFromScreen(w.top), ScaleFromScreen(w.right),
                     ScaleFromScreen(w.bottom)};
    auto& list = *reinterpret_cast<std::vector<TRect>*>(data);
    if (info.dwFlags & MONITORINFOF_PRIMARY)
        list.insert(list.begin(), area);
    else
        list.push_back(area);
    return TRUE;
}

}  // namespace

std::vector<TRect> Win32PeerFactory::WorkAreas() const
{
    std::vector<TRect> areas;
    EnumDisplayMonitors(nullptr, nullptr, AddWorkArea, reinterpret_cast<LPARAM>(&areas));
    if (areas.empty()) {
        RECT w{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &w, 0);
        areas.push_back(
            {ScaleFromScreen(w.left), ScaleFromScreen(w.top), ScaleFromScreen(w.right), ScaleFromScreen(w.bottom)});
    }
    return areas;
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
        // The keys go to the control that has the focus now, whether or not its window
        // told the form when it took it; an open drop-down list keeps Esc and Enter.
        if (Win32ControlPeer* focused = PeerOfFocus(msg.hwnd, root)) {
            TControl& control = focused->control();
            if (&control != form.ActiveControl() && control.ParentForm() == &form) control.SetFocus();
            if (control.Kind() == ControlKind::ComboBox) focused->SyncDroppedDown();
        }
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
