// Holds the Wine desktop open for a whole test session. Wine closes the desktop, and with
// it the process that serves the tray and the X clipboard, about a second after its last
// program ends; a test that starts in that second finds neither. Ends when the fixture
// stops the Wine server.
#include <windows.h>

int main()
{
    // A message-only window attaches this process to the desktop without showing anything.
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (window == nullptr) return 3;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}
