#include "platform/win32/win32_clipboard.h"

#include <functional>

#include <cstring>

#include "platform/win32/wide_text.h"
#include "platform/win32/win32_windows.h"
#include "platform/win32/window_hooks.h"

namespace tarvolino {
namespace {

// Opening fails while another program holds the clipboard; it lets go quickly.
bool OpenClipboardPatiently(HWND owner)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (OpenClipboard(owner)) return true;
        Sleep(10);
    }
    return false;
}

}  // namespace

Win32Clipboard::~Win32Clipboard()
{
    // Members whose owner never left the chain: their windows go. The owner's protocol
    // (LeaveViewerChain with the member after it) is the way to leave cleanly.
    while (!viewers_.empty()) {
        HWND hwnd = viewers_.begin()->first;
        ClearMessageHooks(hwnd);
        viewers_.erase(viewers_.begin());
        DestroyWindow(hwnd);
    }
    if (owner_ != nullptr) DestroyWindow(owner_);
}

bool Win32Clipboard::HasText() const
{
    return IsClipboardFormatAvailable(CF_UNICODETEXT) || IsClipboardFormatAvailable(CF_TEXT);
}

// The Unicode form, so that the text is right whatever the system's code page.
std::optional<std::string> Win32Clipboard::GetText()
{
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT)) return std::nullopt;
    if (!OpenClipboardPatiently(nullptr)) return std::nullopt;
    std::optional<std::string> text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            std::size_t limit = GlobalSize(data) / sizeof(wchar_t);
            std::size_t length = 0;
            while (length < limit && chars[length] != L'\0') ++length;
            text = Narrow(std::wstring_view(chars, length));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// The system takes the data only from a clipboard opened with an owner window (with none,
// SetClipboardData fails on Windows), and data that could not be filled never goes in.
bool Win32Clipboard::SetText(std::string_view text)
{
    if (owner_ == nullptr) owner_ = CreateHookWindow();
    if (owner_ == nullptr) return false;
    std::wstring wide = Wide(text.substr(0, text.find('\0')));
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
    if (memory == nullptr) return false;
    void* target = GlobalLock(memory);
    if (target == nullptr) {
        GlobalFree(memory);
        return false;
    }
    std::memcpy(target, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    if (!OpenClipboardPatiently(owner_)) {
        GlobalFree(memory);
        return false;
    }
    EmptyClipboard();
    bool done = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    if (!done) GlobalFree(memory);
    CloseClipboard();  // the chain hears of the change here
    return done;
}

std::uint32_t Win32Clipboard::ChangeNumber() const
{
    return GetClipboardSequenceNumber();
}

ClipboardViewerJoin Win32Clipboard::JoinViewerChain(ClipboardViewerHandlers handlers)
{
    HWND hwnd = CreateHookWindow();
    if (hwnd == nullptr) return {};
    viewers_[hwnd] = std::move(handlers);
    // The handlers run as copies: a viewer may leave the chain inside its own notice,
    // which frees its entry.
    SetMessageHook(hwnd, WM_DRAWCLIPBOARD, [this, hwnd](WPARAM, LPARAM) -> LRESULT {
        auto found = viewers_.find(hwnd);
        if (found == viewers_.end() || !found->second.onDraw) return 0;
        std::function<void()> on_draw = found->second.onDraw;
        on_draw();
        return 0;
    });
    SetMessageHook(hwnd, WM_CHANGECBCHAIN, [this, hwnd](WPARAM wp, LPARAM lp) -> LRESULT {
        auto found = viewers_.find(hwnd);
        if (found == viewers_.end() || !found->second.onChangeChain) return 0;
        auto on_change_chain = found->second.onChangeChain;
        on_change_chain(ToHandle(reinterpret_cast<HWND>(wp)), ToHandle(reinterpret_cast<HWND>(lp)));
        return 0;
    });
    // The system sends the first change notice from inside this call.
    HWND next = SetClipboardViewer(hwnd);
    return {ToHandle(hwnd), ToHandle(next)};
}

void Win32Clipboard::LeaveViewerChain(WindowHandle self, WindowHandle next)
{
    HWND hwnd = ToHwnd(self);
    ChangeClipboardChain(hwnd, ToHwnd(next));
    auto found = viewers_.find(hwnd);
    if (found == viewers_.end()) return;
    ClearMessageHooks(hwnd);
    viewers_.erase(found);
    DestroyWindow(hwnd);
}

void Win32Clipboard::ForwardDraw(WindowHandle next)
{
    if (next != WindowHandle::None) SendMessageW(ToHwnd(next), WM_DRAWCLIPBOARD, 0, 0);
}

void Win32Clipboard::ForwardChangeChain(WindowHandle next, WindowHandle leaving, WindowHandle after)
{
    if (next == WindowHandle::None) return;
    SendMessageW(ToHwnd(next), WM_CHANGECBCHAIN, reinterpret_cast<WPARAM>(ToHwnd(leaving)),
                 reinterpret_cast<LPARAM>(ToHwnd(after)));
}

}  // namespace tarvolino
