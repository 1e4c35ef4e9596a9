// The message loop on the system's message queue.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/win32/win32_message_loop.h"

namespace tarvolino {
namespace {

TEST(MessageLoopTest, PostedCallsRunInOrderIncludingThosePostedMeanwhile)
{
    Win32MessageLoop loop;
    std::string order;
    loop.Post([&] { order += 'a'; });
    loop.Post([&] {
        order += 'b';
        loop.Post([&] { order += 'd'; });
    });
    loop.Post([&] { order += 'c'; });
    EXPECT_EQ(order, "");
    loop.ProcessPending();
    EXPECT_EQ(order, "abcd");
}

// A named stdcall function: a lambda does not convert to a 32-bit timer callback.
void CALLBACK CloseTheLoopTestBox(HWND, UINT, UINT_PTR, DWORD)
{
    HWND box = FindWindowW(L"#32770", L"Loop test");
    if (box != nullptr) PostMessageW(box, WM_COMMAND, IDOK, 0);
}

TEST(MessageLoopTest, PostedCallsRunInsideAModalLoopOfTheSystem)
{
    Win32MessageLoop loop;
    bool ran = false;
    // A message box runs its own loop; our calls still arrive, and one of them closes it.
    loop.Post([&] {
        ran = true;
        HWND box = FindWindowW(L"#32770", L"Loop test");
        if (box != nullptr) PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    UINT_PTR guard = SetTimer(nullptr, 0, 200, &CloseTheLoopTestBox);
    MessageBoxW(nullptr, L"text", L"Loop test", MB_OK);
    KillTimer(nullptr, guard);
    EXPECT_TRUE(ran);
}

TEST(MessageLoopTest, TimersTickUntilStoppedAndQuitIsReported)
{
    Win32MessageLoop loop;
    int ticks = 0;
    TimerId id = loop.StartTimer(Milliseconds(10), [&] { ++ticks; });
    EXPECT_NE(id, 0u);
    Milliseconds deadline = loop.Now() + Milliseconds(5000);
    while (ticks < 3 && loop.Now() < deadline) loop.WaitAndDispatch("timer ticks");
    EXPECT_GE(ticks, 3);
    loop.StopTimer(id);
    loop.StopTimer(id);  // twice: nothing happens
    loop.ProcessPending();
    int stopped_at = ticks;
    // A timer of the same interval ticking a few times is time enough for the stopped one
    // to have ticked, were it still running.
    int witness_ticks = 0;
    TimerId witness = loop.StartTimer(Milliseconds(10), [&] { ++witness_ticks; });
    EXPECT_NE(witness, id);  // ids are not reused
    deadline = loop.Now() + Milliseconds(5000);
    while (witness_ticks < 3 && loop.Now() < deadline) loop.WaitAndDispatch("the other timer's ticks");
    EXPECT_GE(witness_ticks, 3);
    EXPECT_EQ(ticks, stopped_at);
    loop.StopTimer(witness);

    EXPECT_FALSE(loop.QuitReceived());
    PostQuitMessage(0);
    loop.ProcessPending();
    EXPECT_TRUE(loop.QuitReceived());
}

}  // namespace
}  // namespace tarvolino
