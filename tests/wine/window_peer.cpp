// A window another process finds by class and title: argv[1] class, argv[2] title.
// Message 1034 answers wparam + 1; message 1035 ends the program.
#include <windows.h>

#include "platform/win32/win32_windows.h"

using namespace tarvolino;

int main(int argc, char** argv)
{
    if (argc < 3) return 2;
    Win32TopLevelWindows windows;
    WindowHandle window = windows.Create(argv[1], argv[2], [](const WindowMessage& message) -> std::intptr_t {
        if (message.id == WmUser + 10) return static_cast<std::intptr_t>(message.wparam + 1);
        if (message.id == WmUser + 11) PostQuitMessage(7);
        return 0;
    });
    if (window == WindowHandle::None) return 3;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return static_cast<int>(msg.wParam);
}
