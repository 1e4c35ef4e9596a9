/*
 * Lets Windows test programs under Wine drive and observe both sides: processes and windows
 * through the Win32 API, the X display through Linux tools. Linux tools are started and left to
 * run, so their results come back as files in the build folder, named by Unix path in the tool's
 * command and by Z: path when read here. An old result file is deleted before its tool starts, so
 * it cannot pass for the new one. Waiting for windows and these files goes through PumpUntil,
 * which keeps the calling thread's windows answering; Windows helper programs are awaited through
 * their process handles instead.
 */
#include "wine_support.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace tarvolino::wine_test {

std::string BuildDir()
{
    return TARVOLINO_BINARY_DIR;
}

std::wstring WideBuildDir()
{
    // Joined to a wide literal, the narrow path literal becomes wide at compile time, so no
    // conversion runs.
    return L"" TARVOLINO_BINARY_DIR;
}

namespace {

// With path "Z:/b" and relative "wine-run/lz" the result is "Z:\b\wine-run\lz". An empty relative
// part adds no separator, so the folder itself comes back without a trailing backslash.
template <typename Char>
std::basic_string<Char> ForWindows(std::basic_string<Char> path, std::basic_string_view<Char> relative)
{
    if (!relative.empty()) path.append(1, Char('/')).append(relative);
    std::replace(path.begin(), path.end(), Char('/'), Char('\\'));
    return path;
}

}  // namespace

std::string WindowsBuildPath(std::string_view relative)
{
    return ForWindows("Z:" + BuildDir(), relative);
}

std::wstring WideWindowsBuildPath(std::wstring_view relative)
{
    return ForWindows(L"Z:" + WideBuildDir(), relative);
}

std::wstring ProgramDir()
{
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A return equal to the buffer size means the path was cut off, so the buffer doubles
        // (260, 520, ...) and the call is repeated.
        if (n < path.size()) {
            std::wstring full(path.data(), n);
            return full.substr(0, full.find_last_of(L"\\/") + 1);
        }
        path.resize(path.size() * 2);
    }
}

// Messages are dispatched before each check, so done() sees their effects. It may be called many
// times, and once more at the time-out, so it must bear repetition; even a time-out of 0 pumps and
// checks once.
bool PumpUntil(const std::function<bool()>& done, DWORD timeout_ms)
{
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (done()) return true;
        // Unsigned subtraction stays right when the tick count wraps around to zero between the
        // two readings.
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeout_ms) return done();
        // Sleeps until a message arrives, but at most 50 ms, because a file or another process's
        // window appears without any message to this thread. Near the end the remainder counts:
        // with 5000 ms allowed and 4980 gone, it waits 20.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, timeout_ms - elapsed < 50 ? timeout_ms - elapsed : 50,
                                  QS_ALLINPUT);
    }
}

// True means only that the start succeeded; callers must watch for the program's effect. The
// command is taken by value because CreateProcessW may write into the buffer it is given.
bool StartLinuxProgram(std::wstring command)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    // Closing the handles does not end the program; it only keeps them from leaking.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

bool RunsInVirtualDesktop()
{
    wchar_t kind[16]{};
    const DWORD n = GetEnvironmentVariableW(L"TARVOLINO_WINE_DESKTOP", kind, 16);
    // The call returns 0 for an unset variable and the needed size, above 15, for a value that
    // does not fit, so the buffer is compared only when it holds the whole value.
    return n > 0 && n < 16 && std::wstring_view(kind) == L"virtual";
}

std::wstring ArtifactsFolder()
{
    return RunsInVirtualDesktop() ? L"wine-artifacts/virtual-desktop" : L"wine-artifacts";
}

namespace {

// The artifacts folder, made when missing.
std::wstring MadeArtifactsFolder()
{
    const std::wstring folder = ArtifactsFolder();
    // CreateDirectoryW makes one level at a time, so the parent comes first. A folder that already
    // exists makes the call fail without harm, hence the ignored results.
    CreateDirectoryW(WideWindowsBuildPath(L"wine-artifacts").c_str(), nullptr);
    CreateDirectoryW(WideWindowsBuildPath(folder).c_str(), nullptr);
    return folder;
}

}  // namespace

bool XKeyboardFocusOnWineShell()
{
    const std::wstring answer = WideWindowsBuildPath(MadeArtifactsFolder() + L"/x-focus.txt");
    DeleteFileW(answer.c_str());
    const std::wstring unix_answer = WideBuildDir() + L"/" + ArtifactsFolder() + L"/x-focus.txt";
    // The answer is written under a .part name and then renamed, so the waiting loop never reads a
    // half-written file. The semicolon lets the rename happen even when xprop fails; the empty
    // answer then ends the wait early.
    if (!StartLinuxProgram(L"/bin/sh -c \"xprop -id $(xdotool getwindowfocus) WM_CLASS > " + unix_answer +
                           L".part; mv " + unix_answer + L".part " + unix_answer + L"\""))
        return false;
    std::string text;
    PumpUntil(
        [&] {
            std::ifstream in(std::filesystem::path(answer), std::ios::binary);
            if (!in) return false;
            std::ostringstream all;
            all << in.rdbuf();
            text = all.str();
            return true;
        },
        5000);
    // On a time-out the text is still empty, so the result is false, the same as for focus
    // elsewhere.
    return text.find("explorer.exe") != std::string::npos;
}

bool SaveScreenshot(const std::wstring& file_name, HWND window)
{
    const std::wstring folder = MadeArtifactsFolder();
    const std::wstring shot = WideWindowsBuildPath(folder + L"/" + file_name);
    DeleteFileW(shot.c_str());
    std::wstring crop;
    if (window != nullptr) {
        RECT r{};
        GetWindowRect(window, &r);
        // A margin around the window, for the frame a window manager would draw.
        const int x = r.left > 8 ? r.left - 8 : 0, y = r.top > 8 ? r.top - 8 : 0;
        // Eight pixels on each side: a window 300 wide at left 100 gives a crop 316 wide from x
        // 92. The offset is held at 0 or above at the screen's left and top edges.
        crop = L"-crop " + std::to_wstring(r.right - r.left + 16) + L"x" + std::to_wstring(r.bottom - r.top + 16) +
               L"+" + std::to_wstring(x) + L"+" + std::to_wstring(y) + L" +repage ";
    }
    if (!StartLinuxProgram(L"/usr/bin/import -window root " + crop + WideBuildDir() + L"/" + folder + L"/" + file_name))
        return false;
    // Written completely once its size stays the same for a while.
    LONGLONG last_size = -1;
    int stable = 0;
    return PumpUntil(
        [&] {
            WIN32_FILE_ATTRIBUTE_DATA data{};
            if (!GetFileAttributesExW(shot.c_str(), GetFileExInfoStandard, &data)) return false;
            LONGLONG size = (static_cast<LONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
            // Counts successive checks with an unchanged, non-zero size; any growth starts again
            // from 0. The initial last_size of -1 matches no real size, so it takes at least five
            // sightings of the file to reach 4.
            stable = size > 0 && size == last_size ? stable + 1 : 0;
            last_size = size;
            return stable >= 4;
        },
        15000);
}

bool ClickWithMouse(POINT screen)
{
    return StartLinuxProgram(L"/usr/bin/xdotool mousemove " + std::to_wstring(screen.x) + L" " +
                             std::to_wstring(screen.y) + L" click 1");
}

namespace {

// Passing the last hit back as the starting point continues the search behind it, so windows of
// other processes with the same class and title are skipped. A process id of 0 accepts any owner.
HWND FindWindowOf(const wchar_t* window_class, const wchar_t* title, DWORD process_id)
{
    HWND after = nullptr;
    while ((after = FindWindowExW(nullptr, after, window_class, title)) != nullptr) {
        DWORD owner = 0;
        GetWindowThreadProcessId(after, &owner);
        if (process_id == 0 || owner == process_id) return after;
    }
    return nullptr;
}

}  // namespace

HWND WaitForWindow(const wchar_t* window_class, const wchar_t* title, DWORD timeout_ms, DWORD process_id)
{
    HWND found = nullptr;
    // The condition stores what it finds, so after a time-out found holds the null of the last
    // search.
    PumpUntil([&] { return (found = FindWindowOf(window_class, title, process_id)) != nullptr; }, timeout_ms);
    return found;
}

std::vector<HWND> OpenMenus()
{
    std::vector<HWND> menus;
    HWND after = nullptr;
    // "#32768" is the system's class for popup menus. The search runs from the top of the stacking
    // order down, and a submenu lies above its parent, so inserting at the front puts the first
    // opened menu first.
    while ((after = FindWindowExW(nullptr, after, L"#32768", nullptr)) != nullptr)
        if (IsWindowVisible(after)) menus.insert(menus.begin(), after);
    return menus;
}

int CountWindows(const wchar_t* window_class, const wchar_t* title)
{
    int count = 0;
    HWND after = nullptr;
    while ((after = FindWindowExW(nullptr, after, window_class, title)) != nullptr) ++count;
    return count;
}

bool XDoTool(const std::wstring& arguments)
{
    return StartLinuxProgram(L"/usr/bin/xdotool " + arguments);
}

// The trailing space lets callers append further xdotool commands, as in MoveTo(...) + L"click 1".
std::wstring MoveTo(HWND window, int x, int y)
{
    POINT at{x, y};
    ClientToScreen(window, &at);
    return L"mousemove " + std::to_wstring(at.x) + L" " + std::to_wstring(at.y) + L" ";
}

namespace {

struct ChildSearch {
    std::wstring text;
    HWND found = nullptr;
};

// A named stdcall function: a lambda does not convert to a 32-bit enumeration callback.
BOOL CALLBACK MatchChildText(HWND child, LPARAM data)
{
    auto* s = reinterpret_cast<ChildSearch*>(data);
    wchar_t buffer[256] = {};
    GetWindowTextW(child, buffer, 256);
    std::wstring caption;
    for (const wchar_t* c = buffer; *c != 0; ++c) {
        if (*c != L'&') caption += *c;
    }
    // TRUE continues the enumeration and FALSE ends it, so the first visible match wins. With the
    // marks gone, "&Save" matches "Save".
    if (caption != s->text || !IsWindowVisible(child)) return TRUE;
    s->found = child;
    return FALSE;
}

}  // namespace

std::wstring ControlText(HWND window)
{
    wchar_t text[512] = {};
    DWORD_PTR ignored = 0;
    // The time-out keeps a hung process from blocking the test; the zeroed buffer then yields an
    // empty string.
    SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, &ignored);
    return text;
}

HWND ChildWithText(HWND parent, const std::wstring& text)
{
    ChildSearch search{text};
    // The enumeration also visits children of children and finishes before returning, so a pointer
    // to the local search is enough.
    EnumChildWindows(parent, &MatchChildText, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring MoveToCentre(HWND window)
{
    RECT r;
    GetClientRect(window, &r);
    // A client rectangle starts at 0,0, so right and bottom are its width and height.
    return MoveTo(window, r.right / 2, r.bottom / 2);
}

namespace {

std::string ReadAll(const std::wstring& path)
{
    // A file that cannot be opened reads as an empty string, which lets Grab poll before the file
    // exists.
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

ToolRun RunTool(const std::wstring& arguments)
{
    const std::wstring dir = ProgramDir();
    const std::wstring out_path = dir + L"tarvoln_dde_tool.out", err_path = dir + L"tarvoln_dde_tool.err";
    // The handles must be inheritable, and CreateProcessW below must be told to inherit, or the
    // tool could not write to these files. CREATE_ALWAYS empties what an earlier run left.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE out = CreateFileW(out_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    HANDLE err = CreateFileW(err_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    const std::wstring program = WideWindowsBuildPath(L"tarvoln-dde.exe");
    std::wstring command_line = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    ToolRun run;
    if (CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                       &process)) {
        if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(process.hProcess, &code);
            run.status = static_cast<int>(code);
        } else {
            // The status stays -1 for a tool that ran out of time; the 99 given here is not
            // reported.
            TerminateProcess(process.hProcess, 99);
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else {
        run.err = "cannot start tarvoln-dde.exe";
    }
    CloseHandle(out);
    CloseHandle(err);
    run.out = ReadAll(out_path);
    // Appended, so that a start failure's message is kept.
    run.err += ReadAll(err_path);
    return run;
}

Peer::Peer(const std::wstring& program, const std::wstring& arguments)
{
    std::wstring path = ProgramDir() + program;
    std::wstring command_line = L"\"" + path + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // Under load Wine now and then refuses a start that succeeds a moment later.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (CreateProcessW(path.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                           &process_)) {
            start_error_ = 0;
            return;
        }
        start_error_ = GetLastError();
        process_ = {};
        Sleep(500);
    }
}

// A time-out leaves the program running, so Wait may be called again; -1 also stands for a program
// that never started.
int Peer::Wait(DWORD timeout_ms)
{
    if (!started()) return -1;
    if (WaitForSingleObject(process_.hProcess, timeout_ms) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return static_cast<int>(code);
}

Peer::~Peer()
{
    if (!started()) return;
    if (WaitForSingleObject(process_.hProcess, 0) != WAIT_OBJECT_0) {
        // WM_QUIT asks the main thread's message loop to end normally. A program that has not
        // ended after three seconds is terminated, and the last wait gives that time to take
        // effect before the handles close.
        PostThreadMessageW(process_.dwThreadId, WM_QUIT, 0, 0);
        if (WaitForSingleObject(process_.hProcess, 3000) != WAIT_OBJECT_0) TerminateProcess(process_.hProcess, 99);
        WaitForSingleObject(process_.hProcess, 3000);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

}  // namespace tarvolino::wine_test

namespace tarvolino::wine_test {

ScreenPixels ScreenPixels::Grab(const RECT& area)
{
    ScreenPixels grabbed;
    const int width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return grabbed;
    CreateDirectoryW(WideWindowsBuildPath(L"wine-run").c_str(), nullptr);
    const std::wstring file = WideWindowsBuildPath(L"wine-run/grab.ppm");
    DeleteFileW(file.c_str());
    if (!StartLinuxProgram(L"/usr/bin/import -window root -crop " + std::to_wstring(width) + L"x" +
                           std::to_wstring(height) + L"+" + std::to_wstring(area.left) + L"+" +
                           std::to_wstring(area.top) + L" +repage -depth 8 ppm:" + WideBuildDir() +
                           L"/wine-run/grab.ppm"))
        return grabbed;
    // Binary PPM: "P6", width, height, maximum, one white space, then RGB triples; read
    // once import has written all of it.
    std::string data;
    std::size_t start = 0;
    const auto complete = [&] {
        data = ReadAll(file);
        std::istringstream header(data);
        std::string magic;
        int w = 0, h = 0, maximum = 0;
        header >> magic >> w >> h >> maximum;
        // A missing or partly written header fails here, which just means another try at the next
        // check.
        if (magic != "P6" || w != width || h != height || maximum != 255 || !header) return false;
        // Reading stops right after the maximum, and one white space follows. For a 2 by 3 picture
        // with header "P6", "2 3", "255" on three lines, start is 11 and the file is complete at
        // 11 + 18 = 29 bytes.
        start = static_cast<std::size_t>(header.tellg()) + 1;
        return data.size() >= start + static_cast<std::size_t>(w) * h * 3;
    };
    if (!PumpUntil(complete, 15000)) return grabbed;
    // Set only together with the pixels, so an empty result has an empty area and At answers black
    // everywhere.
    grabbed.area_ = area;
    grabbed.pixels_.resize(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < grabbed.pixels_.size(); ++i) {
        const auto* p = reinterpret_cast<const unsigned char*>(data.data() + start + 3 * i);
        grabbed.pixels_[i] = RGB(p[0], p[1], p[2]);
    }
    return grabbed;
}

COLORREF ScreenPixels::At(int x, int y) const
{
    if (x < area_.left || x >= area_.right || y < area_.top || y >= area_.bottom) return RGB(0, 0, 0);
    // Pixels lie row by row from the top left. In an area with left 10, top 20 and right 13, the
    // point (11, 22) is index 2 * 3 + 1 = 7.
    return pixels_[static_cast<std::size_t>(y - area_.top) * (area_.right - area_.left) + (x - area_.left)];
}

RECT WindowArea(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

RECT ClientArea(HWND window)
{
    RECT r{};
    GetClientRect(window, &r);
    // A RECT is laid out as two points, so both corners are converted to screen coordinates in one
    // call.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace tarvolino::wine_test
