/*
 * Keeps one table of hooks, keyed by window and message, that window procedures consult before
 * their own handling. Setting a hook replaces the earlier one for the same pair. A window's hooks
 * must be dropped when it is destroyed, because its handle value may be used again.
 */
#include "platform/win32/window_hooks.h"

#include "platform/win32/boundary_exceptions.h"

#include <map>
#include <utility>

namespace tarvolino {
namespace {

std::map<std::pair<HWND, UINT>, MessageHook>& Hooks()
{
    static std::map<std::pair<HWND, UINT>, MessageHook> hooks;
    return hooks;
}

LRESULT CALLBACK HookWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    LRESULT result = 0;
    if (RunMessageHook(hwnd, msg, wp, lp, &result)) return result;
    if (msg == WM_NCDESTROY) ClearMessageHooks(hwnd);
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

void SetMessageHook(HWND window, UINT message, MessageHook hook)
{
    Hooks()[{window, message}] = std::move(hook);
}

void ClearMessageHook(HWND window, UINT message)
{
    Hooks().erase({window, message});
}

void ClearMessageHooks(HWND window)
{
    auto& hooks = Hooks();
    // Keys sort by window first, so one window's hooks lie side by side, starting at message 0 or
    // above.
    for (auto it = hooks.lower_bound({window, 0}); it != hooks.end() && it->first.first == window;)
        it = hooks.erase(it);
}

bool RunMessageHook(HWND window, UINT message, WPARAM wp, LPARAM lp, LRESULT* result)
{
    auto& hooks = Hooks();
    auto found = hooks.find({window, message});
    if (found == hooks.end()) return false;
    MessageHook hook = found->second;  // a copy: the hook may clear itself
    try {
        *result = hook(wp, lp);
    } catch (...) {
        // A hook that throws still counts as having handled the message, with result 0.
        ReportBoundaryException();
        *result = 0;
    }
    return true;
}

HWND CreateHookWindow()
{
    static const ATOM registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &HookWindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TarvolinoServiceWindow";
        return RegisterClassW(&wc);
    }();
    if (registered == 0) return nullptr;
    // Never shown, yet top-level, so broadcast messages reach it.
    return CreateWindowExW(0, L"TarvolinoServiceWindow", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

}  // namespace tarvolino
