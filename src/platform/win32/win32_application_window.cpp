/*
 * Creates and finds the hidden window that marks a running instance. The window carries a pointer
 * to its object's on_close_, which the window procedure calls on WM_CLOSE. Message hooks see
 * messages before the procedure's own handling and can answer them instead.
 */
#include "platform/win32/win32_application_window.h"

#include <string>
#include <utility>

#include "platform/win32/boundary_exceptions.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/window_hooks.h"

namespace tarvolino {
namespace {

LRESULT CALLBACK ApplicationWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
        // Messages sent before this one find a null pointer, which the WM_CLOSE branch allows for.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    LRESULT taken = 0;
    if (RunMessageHook(hwnd, msg, wp, lp, &taken)) return taken;
    if (msg == WM_NCDESTROY) ClearMessageHooks(hwnd);
    if (msg == WM_CLOSE) {
        auto* on_close = reinterpret_cast<std::function<void()>*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        try {
            if (on_close != nullptr && *on_close) {
                (*on_close)();
            } else {
                PostQuitMessage(0);
            }
        } catch (...) {
            ReportBoundaryException();
        }
        // DefWindowProcW would destroy the window on WM_CLOSE; returning here keeps it until the
        // destructor runs.
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

Win32ApplicationWindow::Win32ApplicationWindow(std::string_view title, std::function<void()> on_close)
    : on_close_(std::move(on_close))
{
    HINSTANCE module = GetModuleHandleW(nullptr);
    WNDCLASSW wc{};
    wc.lpfnWndProc = &ApplicationWindowProc;
    wc.hInstance = module;
    wc.hIcon = LoadIconW(module, MAKEINTRESOURCEW(1));
    wc.lpszClassName = kApplicationWindowClass;
    // For a second object registration fails because the class exists, and the window is created
    // from the existing class.
    RegisterClassW(&wc);
    std::wstring wide_title = Wide(title);
    // Never shown: a plain overlapped window without WS_VISIBLE stays out of the task bar.
    hwnd_ = CreateWindowExW(0, kApplicationWindowClass, wide_title.c_str(), WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0,
                            0, 0, 0, nullptr, nullptr, module, &on_close_);
}

Win32ApplicationWindow::~Win32ApplicationWindow()
{
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);
}

HWND FindApplicationWindow(std::string_view title, HWND own)
{
    std::wstring wide_title = Wide(title);
    HWND after = nullptr;
    // Each search resumes behind the previous hit, so own is passed over and the loop ends when no
    // window is left.
    while ((after = FindWindowExW(nullptr, after, kApplicationWindowClass, wide_title.c_str())) != nullptr) {
        if (after != own) return after;
    }
    return nullptr;
}

}  // namespace tarvolino
