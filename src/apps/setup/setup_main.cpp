// Windows entry point of setup: builds the Windows platform and runs the installer.
#include <windows.h>

#include <string>

#include "i18n/translation.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_application_window.h"
#include "platform/win32/win32_private_profile.h"
#include "platform/win32/win32_program.h"

using namespace tarvolino;

namespace {

int RunSetup() {
  Win32PrivateProfile profile;
  StartTranslations(profile, ProgramDirectory());
  // Nothing may be installed or removed while the program runs.
  if (FindApplicationWindow("Tarvolino", nullptr) != nullptr) return 2;
  EndTranslations();
  return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  try {
    return RunSetup();
  } catch (...) {
    return 3;
  }
}
