// The user-interface thread's message loop on GetMessage/PeekMessage, with posted calls
// and timers delivered through a hidden window of its own.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <map>

#include "platform/message_loop.h"

namespace tarvolino {

class Win32MessageLoop final : public MessageLoop {
public:
    Win32MessageLoop();
    ~Win32MessageLoop() override;
    Win32MessageLoop(const Win32MessageLoop&) = delete;
    Win32MessageLoop& operator=(const Win32MessageLoop&) = delete;

    void Post(std::function<void()> event) override;
    void ProcessPending() override;
    void WaitAndDispatch(std::string_view waiting_for) override;
    TimerId StartTimer(Milliseconds interval, std::function<void()> on_tick) override;
    void StopTimer(TimerId id) override;
    Milliseconds Now() const override;

    // A WM_QUIT taken from the queue (PostQuitMessage from anywhere) ends nothing by
    // itself; the owner of the loop asks here.
    bool QuitReceived() const { return quit_received_; }

    // Decides for each message whether a window of the program handles it itself (dialog
    // keys); true means it has been handled and is not dispatched.
    std::function<bool(MSG&)> pre_translate;

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    void Dispatch(MSG& msg);
    void RunPosted();

    HWND window_ = nullptr;
    std::deque<std::function<void()>> posted_;
    bool wake_pending_ = false;
    std::map<TimerId, std::function<void()>> timers_;
    TimerId next_timer_ = 1;
    bool quit_received_ = false;
};

}  // namespace tarvolino
