/*
 * Creates top-level windows and routes their messages. A message goes first to the hook set for
 * that window and message, then, from WM_USER up, to the handler given at creation, and otherwise
 * to the system's default handling. The handler lives on the heap: created_ owns it, while the
 * window holds a plain pointer to it, so it must outlast the window. Sending, posting, finding and
 * titling work on window handles without consulting created_.
 */
#include "platform/win32/win32_windows.h"

#include <memory>
#include <set>
#include <string>

#include "platform/win32/boundary_exceptions.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/window_hooks.h"

namespace tarvolino {
namespace {

// Each created window keeps its handler behind GWLP_USERDATA, bound at WM_NCCREATE.
LRESULT CALLBACK TopLevelWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_NCCREATE) {
        // lpCreateParams is the last argument of CreateWindowExW, here the handler's address.
        // Messages that arrive before this one find a null pointer and get the default handling.
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    LRESULT result = 0;
    if (RunMessageHook(hwnd, msg, wp, lp, &result)) return result;
    // The last message a window receives. Its hooks are dropped because the system may give the
    // same handle value to a later window, which would otherwise inherit them.
    if (msg == WM_NCDESTROY) {
        ClearMessageHooks(hwnd);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    }
    auto* handler = reinterpret_cast<WindowMessageHandler*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (handler != nullptr && *handler && msg >= WM_USER) {
        // An exception must not pass through the system code that called this procedure, so it is
        // reported here and the message is answered with 0.
        try {
            return (*handler)({msg, wp, lp});
        } catch (...) {
            ReportBoundaryException();
            return 0;
        }
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// Window classes are registered once per name, for the lifetime of the program.
bool RegisterClassOnce(const std::wstring& name)
{
    static std::set<std::wstring> registered;
    if (registered.count(name)) return true;
    WNDCLASSW wc{};
    wc.lpfnWndProc = &TopLevelWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(1));
    wc.lpszClassName = name.c_str();
    // A class that already exists counts as success, and its name is remembered as well.
    if (RegisterClassW(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    registered.insert(name);
    return true;
}

}  // namespace

Win32TopLevelWindows::~Win32TopLevelWindows()
{
    while (!created_.empty()) Destroy(ToHandle(created_.begin()->first));
}

WindowHandle Win32TopLevelWindows::Create(std::string_view className, std::string_view title,
                                          WindowMessageHandler handler)
{
    std::wstring wide_class = Wide(className);
    if (!RegisterClassOnce(wide_class)) return WindowHandle::None;
    // The handler is owned here until the window exists. If creation fails, the unique_ptr frees
    // it; after success created_ takes over and Destroy frees it.
    auto owned = std::make_unique<WindowMessageHandler>(std::move(handler));
    std::wstring wide_title = Wide(title);
    // Without WS_VISIBLE the window starts hidden, and its position and size are asked for as 0.
    HWND hwnd = CreateWindowExW(0, wide_class.c_str(), wide_title.c_str(), WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0,
                                0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), owned.get());
    if (hwnd == nullptr) return WindowHandle::None;
    created_[hwnd] = owned.release();
    return ToHandle(hwnd);
}

bool Win32TopLevelWindows::SetTitle(WindowHandle window, std::string_view title)
{
    std::wstring wide = Wide(title);
    return SetWindowTextW(ToHwnd(window), wide.c_str()) != 0;
}

void Win32TopLevelWindows::Destroy(WindowHandle window)
{
    HWND hwnd = ToHwnd(window);
    auto found = created_.find(hwnd);
    // Handles that Create did not make, or that were destroyed here before, are ignored.
    if (found == created_.end()) return;
    std::unique_ptr<WindowMessageHandler> handler(found->second);
    // The entry goes first, so a nested Destroy during DestroyWindow finds nothing. The handler
    // lives until the function returns, as messages sent during destruction may still reach it.
    created_.erase(found);
    // The window may be gone already: the default answer to WM_CLOSE destroys it without passing
    // through here.
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
}

WindowHandle Win32TopLevelWindows::Find(std::optional<std::string_view> className,
                                        std::optional<std::string_view> title, WindowHandle after) const
{
    std::wstring wide_class = className ? Wide(*className) : std::wstring();
    std::wstring wide_title = title ? Wide(*title) : std::wstring();
    // A missing class or title matches any window. The search runs in z-order and starts behind
    // "after", so passing the last result back in continues it.
    return ToHandle(FindWindowExW(nullptr, ToHwnd(after), className ? wide_class.c_str() : nullptr,
                                  title ? wide_title.c_str() : nullptr));
}

std::optional<std::intptr_t> Win32TopLevelWindows::Send(WindowHandle window, const WindowMessage& message)
{
    HWND hwnd = ToHwnd(window);
    if (!IsWindow(hwnd)) return std::nullopt;
    DWORD_PTR result = 0;
    // A hung receiver must not hang the sender.
    if (SendMessageTimeoutW(hwnd, message.id, message.wparam, message.lparam, SMTO_NORMAL, 30000, &result) == 0) {
        return std::nullopt;
    }
    return static_cast<std::intptr_t>(result);
}

bool Win32TopLevelWindows::Post(WindowHandle window, const WindowMessage& message)
{
    return PostMessageW(ToHwnd(window), message.id, message.wparam, message.lparam) != 0;
}

void Win32TopLevelWindows::SetForeground(WindowHandle window)
{
    SetForegroundWindow(ToHwnd(window));
}

void Win32TopLevelWindows::SetMessageHandler(WindowHandle window, unsigned message, WindowMessageHandler handler)
{
    HWND hwnd = ToHwnd(window);
    if (!handler) {
        ClearMessageHook(hwnd, message);
        return;
    }
    // Takes the message over completely, even below WM_USER, so the default handling no longer
    // runs. The hook table is shared with hotkeys and tray icons, and a later hook for the same
    // window and message replaces this one.
    SetMessageHook(hwnd, message, [message, handler = std::move(handler)](WPARAM wp, LPARAM lp) -> LRESULT {
        return handler({message, wp, lp});
    });
}

ScreenPoint Win32Cursor::Position() const
{
    POINT at{};
    if (!GetCursorPos(&at)) return {};
    return {at.x, at.y};
}

int Win32MessageBoxes::Show(WindowHandle owner, std::string_view text, std::string_view caption, unsigned flags)
{
    std::wstring wide_text = Wide(text);
    std::wstring wide_caption = Wide(caption);
    // Blocks until the user answers, but runs its own message loop, so hooks and handlers can be
    // called meanwhile.
    return MessageBoxW(ToHwnd(owner), wide_text.c_str(), wide_caption.c_str(), flags);
}

}  // namespace tarvolino
