// Helpers for the Windows-side tests: peer processes and waiting with a time-out.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvolino::wine_test {

// The directory of the running test program, with a trailing backslash.
std::wstring ProgramDir();

// The build folder's Unix path; Wine reaches it as "Z:" followed by it.
std::string BuildDir();
std::wstring WideBuildDir();
// A path below the build folder as Windows programs name it under Wine
// ("Z:\...\wine-run\lz" for "wine-run/lz").
std::string WindowsBuildPath(std::string_view relative);
std::wstring WideWindowsBuildPath(std::wstring_view relative);

// Starts a Linux program (Wine runs it); its end cannot be awaited through the handle.
bool StartLinuxProgram(std::wstring command);

// Processes the thread's messages until done() holds or timeout_ms has passed; returns
// done()'s last value.
bool PumpUntil(const std::function<bool()>& done, DWORD timeout_ms);

// Finds a top-level window by class and title, waiting up to timeout_ms for it; with a
// process id, only a window of that process.
HWND WaitForWindow(const wchar_t* window_class, const wchar_t* title, DWORD timeout_ms, DWORD process_id = 0);

// The top-level windows of a class and title.
int CountWindows(const wchar_t* window_class, const wchar_t* title);

// Whether the tests run in Wine's virtual desktop (the fixture says so) rather than on the
// bare X display.
bool RunsInVirtualDesktop();
// The folder below the build folder that keeps this run's screenshots.
std::wstring ArtifactsFolder();
// Whether the X keyboard focus rests on a window of Wine's own desktop program (its task
// bar): keys typed then reach no program, whichever window is active.
bool XKeyboardFocusOnWineShell();

// A picture of the whole screen, or of one window and a margin around it, in the build's
// wine-artifacts folder, for a person to look at; true when it was written.
bool SaveScreenshot(const std::wstring& file_name, HWND window = nullptr);

// The visible popup menu windows, the first opened first.
std::vector<HWND> OpenMenus();

// A click of the X mouse at a point of the screen (as a user's, through xdotool).
bool ClickWithMouse(POINT screen);

// The real X mouse and keyboard: xdotool with these arguments (several commands may be
// chained in one call, so that they arrive in order).
bool XDoTool(const std::wstring& arguments);
// "mousemove X Y" to the middle of a window, or to a point of its client area (screen
// and X root coordinates are the same).
std::wstring MoveToCentre(HWND window);
std::wstring MoveTo(HWND window, int x, int y);

// A window's text, asked of its process: a control of another process answers only
// WM_GETTEXT.
std::wstring ControlText(HWND window);

// A visible child window whose text, without its "&" marks, is the text given.
HWND ChildWithText(HWND parent, const std::wstring& text);

// tarvoln-dde.exe of the build run to its end (at most a minute), its output through files.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};
ToolRun RunTool(const std::wstring& arguments);

// A helper program beside the test, started with a command line and ended with it.
class Peer {
public:
    Peer(const std::wstring& program, const std::wstring& arguments);
    ~Peer();
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;
    bool started() const { return process_.hProcess != nullptr; }
    // The system's error code when the program could not be started.
    DWORD start_error() const { return start_error_; }
    DWORD process_id() const { return process_.dwProcessId; }
    // Waits for the program to end by itself; its exit code, or -1 on time-out.
    int Wait(DWORD timeout_ms);

private:
    PROCESS_INFORMATION process_{};
    DWORD start_error_ = 0;
};

}  // namespace tarvolino::wine_test

namespace tarvolino::wine_test {

// The pixels of a part of the screen as the X server shows them (read through
// ImageMagick's import), for tests that look at what was drawn.
class ScreenPixels {
public:
    // The area in screen coordinates; empty when it could not be read.
    static ScreenPixels Grab(const RECT& area);
    bool Empty() const { return pixels_.empty(); }
    const RECT& Area() const { return area_; }
    // The colour at a screen point; black outside the area.
    COLORREF At(int x, int y) const;

private:
    RECT area_{};
    std::vector<COLORREF> pixels_;
};

// A window's rectangle on the screen, its client area's, and a child's client area.
RECT WindowArea(HWND window);
RECT ClientArea(HWND window);

}  // namespace tarvolino::wine_test
