/*
 * Carries setup from its start to its exit code on the platform the caller hands over. The
 * translations are loaded first, because the refusal message already needs them; a running program
 * then ends setup with 2 before the arguments are looked at. Both uninstall stages run without an
 * application object or a form and return 0, while installing builds the dialog over its
 * background and stays in the message loop.
 */
#include "setup/setup_program.h"

#include "base/text_utils.h"
#include "i18n/translation.h"
#include "platform/platform.h"
#include "setup/setup_form.h"
#include "setup/uninstallation.h"
#include "ui/application.h"

namespace tarvolino {

namespace {

constexpr std::string_view kApplicationWindowClass = "TApplication";
constexpr std::string_view kRunningTitle = "Tarvolino";
// The application title: "Tarvolino Setup - " and the publisher.
constexpr std::string_view kApplicationTitle = "Tarvolino Setup - Tarvolino";

}  // namespace

// An unknown or missing first argument means installing, and later arguments are not looked at:
// "/UI" is lower-cased and gives Deinstallieren, "/x" gives Installieren.
SetupRolle RolleAus(const std::vector<std::string>& arguments)
{
    if (arguments.empty()) return SetupRolle::Installieren;
    const std::string first = LowerCaseLatin1(arguments.front());
    if (first == "/u") return SetupRolle::Vorbereiten;
    if (first == "/ui") return SetupRolle::Deinstallieren;
    return SetupRolle::Installieren;
}

int RunSetup(TSetupStart start)
{
    Platform& platform = start.platform;
    StartTranslations(platform.profiles, start.programDirectory);
    // Declared before env, the application and the forms, so it is destroyed after them on every
    // return and they can still translate while they are taken down.
    struct EndOfTranslations {
        ~EndOfTranslations() { EndTranslations(); }
    } end_of_translations;

    SetupEnvironment env(platform);
    if (platform.windows.Find(kApplicationWindowClass, kRunningTitle) != WindowHandle::None) {
        env.Message(Translate("ProgrammLaeuftNoch"), MbOk | MbIconInformation);
        return 2;
    }
    switch (RolleAus(start.arguments)) {
    case SetupRolle::Vorbereiten:
        DeinstallationVorbereiten(env, start.programFile, start.programDirectory);
        return 0;
    case SetupRolle::Deinstallieren:
        Deinstallieren(env);
        // Runs even when Deinstallieren returned early, for instance after a No: the copy was made
        // before the question was asked.
        DeinstallationsKopieEntfernen(env, start.programFile, start.programDirectory);
        return 0;
    case SetupRolle::Installieren:
        break;
    }

    TApplication application(platform.loop, start.peers);
    application.SetTitle(kApplicationTitle);
    application.SetHelpFile("Tarvoln.HLP");
    application.ShowExceptionsIn(&platform.messageBoxes);
    TSetupForm form(env);
    TForm1 background(form);
    application.SetMainForm(&form);
    env.owner = form.Handle();
    // Owned by the background, the dialog and its message boxes stay in front of it even
    // when a click on the background activates it.
    form.SetStaysAbove(&background);
    background.Show();
    form.Vorbereiten(start.programDirectory);
    form.Show();
    application.Run();
    return 0;
}

}  // namespace tarvolino
