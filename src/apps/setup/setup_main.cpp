// Windows entry point of setup: builds the Windows platform and hands it to the
// installer.
#include <windows.h>

#include <objbase.h>

#include "platform/win32/win32_peers.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_program.h"
#include "setup/setup_program.h"

using namespace tarvolino;

namespace {

int Run()
{
    // The shell link object needs COM for the whole run.
    const HRESULT com = CoInitialize(nullptr);
    int result = 0;
    {
        Win32Platform win32;
        Win32PeerFactory peers;
        win32.loop().pre_translate = &Win32PeerFactory::PreTranslate;
        TSetupStart start(win32.platform());
        start.peers = &peers;
        start.programFile = ProgramFilePath();
        start.programDirectory = ProgramDirectory();
        start.arguments = CommandLineArguments();
        result = RunSetup(std::move(start));
    }
    if (SUCCEEDED(com)) CoUninitialize();
    return result;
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
