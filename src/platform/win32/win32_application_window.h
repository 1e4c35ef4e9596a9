// The hidden top-level window of class "TApplication" that identifies a running
// instance of the program to a second instance and to the installer.
#pragma once

#include <windows.h>

#include <functional>
#include <string_view>

namespace tarvolino {

inline constexpr wchar_t kApplicationWindowClass[] = L"TApplication";

class Win32ApplicationWindow {
public:
    // A window titled title; closing it (the session ends, another program asks) calls
    // on_close, by default ending the thread's message loop.
    explicit Win32ApplicationWindow(std::string_view title, std::function<void()> on_close = nullptr);
    ~Win32ApplicationWindow();
    Win32ApplicationWindow(const Win32ApplicationWindow&) = delete;
    Win32ApplicationWindow& operator=(const Win32ApplicationWindow&) = delete;

    HWND hwnd() const { return hwnd_; }

private:
    HWND hwnd_ = nullptr;
    std::function<void()> on_close_;
};

// Another instance's application window with this title, skipping own; nullptr if none.
HWND FindApplicationWindow(std::string_view title, HWND own);

}  // namespace tarvolino
