#include "platform/win32/win32_message_loop.h"

#include "platform/win32/boundary_exceptions.h"

namespace tarvolino {
namespace {

constexpr UINT kRunPosted = WM_APP + 0x100;
constexpr wchar_t kLoopWindowClass[] = L"TarvolinoMessageLoop";

}  // namespace

Win32MessageLoop::Win32MessageLoop()
{
    HINSTANCE module = GetModuleHandleW(nullptr);
    WNDCLASSW wc{};
    wc.lpfnWndProc = &WindowProc;
    wc.hInstance = module;
    wc.lpszClassName = kLoopWindowClass;
    RegisterClassW(&wc);  // a second loop finds it registered
    // A message-only window: posted calls and timers also run inside modal loops of the
    // system (message boxes, menus), which dispatch window messages but drop thread ones.
    window_ = CreateWindowExW(0, kLoopWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, module, this);
}

Win32MessageLoop::~Win32MessageLoop()
{
    for (const auto& [id, tick] : timers_) KillTimer(window_, id);
    if (window_ != nullptr) DestroyWindow(window_);
}

LRESULT CALLBACK Win32MessageLoop::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* loop = reinterpret_cast<Win32MessageLoop*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (loop != nullptr) {
        try {
            if (msg == kRunPosted) {
                loop->wake_pending_ = false;
                loop->RunPosted();
                return 0;
            }
            if (msg == WM_TIMER) {
                auto found = loop->timers_.find(static_cast<TimerId>(wp));
                if (found != loop->timers_.end()) {
                    std::function<void()> tick = found->second;  // a copy: the tick may stop its timer
                    tick();
                }
                return 0;
            }
        } catch (...) {
            ReportBoundaryException();
            return 0;
        }
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void Win32MessageLoop::RunPosted()
{
    // Only what was queued before this run: events posted meanwhile wait for the next one,
    // so a self-reposting event cannot starve the window messages.
    std::size_t count = posted_.size();
    for (std::size_t i = 0; i < count && !posted_.empty(); ++i) {
        std::function<void()> event = std::move(posted_.front());
        posted_.pop_front();
        if (event) event();
    }
    if (!posted_.empty() && !wake_pending_) {
        wake_pending_ = PostMessageW(window_, kRunPosted, 0, 0) != 0;
    }
}

void Win32MessageLoop::Post(std::function<void()> event)
{
    posted_.push_back(std::move(event));
    if (!wake_pending_) wake_pending_ = PostMessageW(window_, kRunPosted, 0, 0) != 0;
}

void Win32MessageLoop::Dispatch(MSG& msg)
{
    if (msg.message == WM_QUIT) {
        quit_received_ = true;
        return;
    }
    if (pre_translate && pre_translate(msg)) return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

void Win32MessageLoop::ProcessPending()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) Dispatch(msg);
    // Posted calls that arrived during the dispatch run now, as the contract promises.
    while (!posted_.empty()) {
        RunPosted();
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) Dispatch(msg);
    }
}

void Win32MessageLoop::WaitAndDispatch(std::string_view)
{
    MSG msg;
    if (!posted_.empty() || PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        ProcessPending();
        return;
    }
    WaitMessage();
    ProcessPending();
}

TimerId Win32MessageLoop::StartTimer(Milliseconds interval, std::function<void()> on_tick)
{
    TimerId id = next_timer_++;
    UINT ms = interval.count() <= 0 ? 1u : static_cast<UINT>(interval.count());
    if (SetTimer(window_, id, ms, nullptr) == 0) return id;  // never ticks; stopping it is harmless
    timers_[id] = std::move(on_tick);
    return id;
}

void Win32MessageLoop::StopTimer(TimerId id)
{
    if (timers_.erase(id) != 0) KillTimer(window_, id);
}

Milliseconds Win32MessageLoop::Now() const
{
    return Milliseconds(GetTickCount64());
}

}  // namespace tarvolino
