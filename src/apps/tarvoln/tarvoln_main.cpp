// Windows entry point of Tarvoln: builds the Windows platform and hands it to the
// program's start-up, loop and shutdown.
#include <windows.h>

#include <memory>
#include <string>

#include "platform/win32/win32_application_window.h"
#include "platform/win32/win32_peers.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_program.h"
#include "server/tarvoln_program.h"

using namespace tarvolino;

namespace {

int Run()
{
    Win32Platform win32;
    Win32PeerFactory peers;
    win32.loop().pre_translate = &Win32PeerFactory::PreTranslate;
    TTarvolnStart start(win32.platform());
    start.peers = &peers;
    start.programDirectory = ProgramDirectory();
    start.programFile = ProgramFilePath();
    start.arguments = CommandLineArguments();
    // An exception from an event handler is shown and the program goes on.
    start.showExceptions = true;
    start.identityWindow = [](std::string_view title, std::function<void()> on_close) -> std::shared_ptr<void> {
        return std::make_shared<Win32ApplicationWindow>(title, std::move(on_close));
    };
    return RunTarvoln(std::move(start));
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    try {
        return Run();
    } catch (...) {
        return 3;
    }
}
