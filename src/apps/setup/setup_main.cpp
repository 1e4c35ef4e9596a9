// Windows entry point of setup: builds the Windows platform and runs the installer.
#include <windows.h>

#include <string>

#include "i18n/translation.h"
#include "platform/win32/win32_application_window.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_program.h"

using namespace tarvolino;

namespace {

int RunSetup()
{
    Win32Platform win32;
    StartTranslations(win32.platform().profiles, ProgramDirectory());
    // Nothing may be installed or removed while the program runs.
    if (FindApplicationWindow("Tarvolino", nullptr) != nullptr) return 2;
    EndTranslations();
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    try {
        return RunSetup();
    } catch (...) {
        return 3;
    }
}
