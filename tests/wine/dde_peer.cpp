// The server end of the DDE tests: service given as first argument, topic "System".
// Item "Echo" answers a poke of X with "[X]" and announces it to advise links; "Locked"
// refuses pokes; an execute of X stores "Executed:X" in item "Last". It shows it is
// ready with a hidden top-level window of class "TarvolinoDdePeer" titled like the
// service, and ends on WM_QUIT.
#include <windows.h>

#include <map>
#include <string>

#include "base/text_utils.h"
#include "platform/win32/win32_dde.h"
#include "platform/win32/wide_text.h"

using namespace tarvolino;

int main(int argc, char** argv)
{
    if (argc < 2) return 2;
    const std::string service = argv[1];
    std::map<std::string, std::string> items = {{"echo", "Start"}, {"last", ""}, {"locked", "Fixed"}};
    std::unique_ptr<DdeServer> server = MakeWin32DdeServer();

    DdeServerHandlers handlers;
    handlers.connect = [](std::string_view topic) { return LowerCaseLatin1(topic) == "system"; };
    handlers.request = [&](std::string_view, std::string_view item) -> std::optional<std::string> {
        auto found = items.find(LowerCaseLatin1(item));
        if (found == items.end()) return std::nullopt;
        return found->second;
    };
    handlers.poke = [&](std::string_view topic, std::string_view item, std::string_view data) {
        std::string key = LowerCaseLatin1(item);
        if (key != "echo") return false;
        std::string& value = items[key];
        value.assign(1, '[').append(data).push_back(']');
        server->PostAdvise(topic, item);
        return true;
    };
    handlers.advise_start = [&](std::string_view, std::string_view item) {
        return items.count(LowerCaseLatin1(item)) != 0;
    };
    handlers.execute = [&](std::string_view topic, std::string_view command) {
        items["last"].assign("Executed:").append(command);
        server->PostAdvise(topic, "Last");
        return true;
    };
    handlers.topics = {"Closed", "System"};  // "Closed" is offered, but connect refuses it
    if (!server->Register(service, std::move(handlers))) return 3;

    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TarvolinoDdePeer";
    RegisterClassW(&wc);
    std::wstring title = Wide(service);
    HWND ready = CreateWindowExW(0, wc.lpszClassName, title.c_str(), WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                 wc.hInstance, nullptr);
    if (ready == nullptr) return 4;

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    DestroyWindow(ready);
    server->Unregister();
    return 0;
}
