// Windows entry point of Tarvoln: builds the Windows platform and runs the program.
#include <windows.h>

#include <string>

#include "i18n/translation.h"
#include "platform/win32/win32_application_window.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_program.h"

using namespace tarvolino;

namespace {

constexpr char kApplicationTitle[] = "Tarvolino";

int RunTarvoln() {
  Win32Platform win32;
  Platform& platform = win32.platform();
  StartTranslations(platform.profiles, ProgramDirectory());

  // Single instance: another instance's application window ends this one.
  if (FindApplicationWindow(kApplicationTitle, nullptr) != nullptr) {
    std::vector<std::string> arguments = CommandLineArguments();
    if (!arguments.empty() && arguments[0] == "/nowarning") return 0;
    platform.messageBoxes.Show(WindowHandle::None, Translate("TarvolinoLaeuftSchon"), kApplicationTitle,
                               MbOk | MbIconInformation);
    return 0;
  }

  Win32ApplicationWindow application(kApplicationTitle);
  if (application.hwnd() == nullptr) return 1;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  EndTranslations();
  return static_cast<int>(msg.wParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  try {
    return RunTarvoln();
  } catch (...) {
    return 3;
  }
}
