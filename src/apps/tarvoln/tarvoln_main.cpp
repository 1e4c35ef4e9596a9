// Windows entry point of Tarvoln: builds the Windows platform and runs the program's
// start-up: translations, the single-instance test, the settings store and the windows,
// then the message loop until the program is told to end.
#include <windows.h>

#include <string>

#include "config/einstellungen2_form.h"
#include "config/transfer_ini_file.h"
#include "i18n/translation.h"
#include "platform/win32/win32_application_window.h"
#include "platform/win32/win32_peers.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_program.h"
#include "server/about_form.h"
#include "server/debugoutput_form.h"
#include "server/dummy_form.h"
#include "server/editor_form.h"
#include "ui/application.h"
#include "ui/string_input_form.h"

using namespace tarvolino;

namespace {

constexpr char kApplicationTitle[] = "Tarvolino";

int RunTarvoln() {
  Win32Platform win32;
  Platform& platform = win32.platform();
  const std::string directory = ProgramDirectory();
  StartTranslations(platform.profiles, directory);

  // Single instance: another instance's application window ends this one.
  if (FindApplicationWindow(kApplicationTitle, nullptr) != nullptr) {
    std::vector<std::string> arguments = CommandLineArguments();
    if (!arguments.empty() && arguments[0] == "/nowarning") return 0;
    platform.messageBoxes.Show(WindowHandle::None, Translate("TarvolinoLaeuftSchon"), kApplicationTitle,
                               MbOk | MbIconInformation);
    return 0;
  }

  Win32PeerFactory peers;
  win32.loop().pre_translate = &Win32PeerFactory::PreTranslate;
  TApplication application(win32.loop(), &peers);
  application.SetTitle(kApplicationTitle);
  application.SetHelpFile("Tarvoln.hlp");
  application.SetClipboardService(&platform.clipboard);
  // An exception from an event handler is shown and the program goes on.
  application.ShowExceptionsIn(&platform.messageBoxes);
  Win32ApplicationWindow identity(kApplicationTitle, [&application] { application.Terminate(); });
  if (identity.hwnd() == nullptr) return 1;

  TTransferIniFile store(platform.registry, std::string(kSettingsStorePath));
  {
    TDummyForm dummy;
    application.SetMainForm(&dummy);
    TStringInputForm input;
    TAboutForm about(directory);
    about.ShowSplash();
    application.ProcessMessages();
    TDebugoutputForm debug;
    TEinstellungen2Form settings(store, platform, input);
    TEditorForm editor(platform.clipboard, platform.registry);
    application.Run();
    application.SetMainForm(nullptr);
  }
  EndTranslations();
  return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  try {
    return RunTarvoln();
  } catch (...) {
    return 3;
  }
}
