#include "platform/win32/win32_application_window.h"

#include <string>

#include "platform/win32/wide_text.h"

namespace tarvolino {
namespace {

LRESULT CALLBACK ApplicationWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CLOSE) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

Win32ApplicationWindow::Win32ApplicationWindow(std::string_view title) {
  HINSTANCE module = GetModuleHandleW(nullptr);
  WNDCLASSW wc{};
  wc.lpfnWndProc = &ApplicationWindowProc;
  wc.hInstance = module;
  wc.hIcon = LoadIconW(module, MAKEINTRESOURCEW(1));
  wc.lpszClassName = kApplicationWindowClass;
  RegisterClassW(&wc);
  std::wstring wide_title = Wide(title);
  // Never shown: a plain overlapped window without WS_VISIBLE stays out of the task bar.
  hwnd_ = CreateWindowExW(0, kApplicationWindowClass, wide_title.c_str(), WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                          0, 0, 0, 0, nullptr, nullptr, module, nullptr);
}

Win32ApplicationWindow::~Win32ApplicationWindow() {
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);
}

HWND FindApplicationWindow(std::string_view title, HWND own) {
  std::wstring wide_title = Wide(title);
  HWND after = nullptr;
  while ((after = FindWindowExW(nullptr, after, kApplicationWindowClass, wide_title.c_str())) != nullptr) {
    if (after != own) return after;
  }
  return nullptr;
}

}  // namespace tarvolino
