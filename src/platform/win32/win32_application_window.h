// The hidden top-level window of class "TApplication" that identifies a running
// instance of the program to a second instance and to the installer.
#pragma once

#include <windows.h>

#include <string_view>

namespace tarvolino {

inline constexpr wchar_t kApplicationWindowClass[] = L"TApplication";

class Win32ApplicationWindow {
 public:
  // A window titled title; closing it ends the thread's message loop.
  explicit Win32ApplicationWindow(std::string_view title);
  ~Win32ApplicationWindow();
  Win32ApplicationWindow(const Win32ApplicationWindow&) = delete;
  Win32ApplicationWindow& operator=(const Win32ApplicationWindow&) = delete;

  HWND hwnd() const { return hwnd_; }

 private:
  HWND hwnd_ = nullptr;
};

// Another instance's application window with this title, skipping own; nullptr if none.
HWND FindApplicationWindow(std::string_view title, HWND own);

}  // namespace tarvolino
