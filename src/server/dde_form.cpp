/*
 * Builds the server window, connects it to the engine, the settings, the DDE service and the
 * status file, and takes all this down again. Commands arrive through the service or, announced by
 * a window message, through the status file; both ways lead to system_, which hands the text to
 * one of three command sets. The filter commands, the calculator commands and the clipboard search
 * share one engine handle. Quitting ends the application's loop and leaves the cleanup to the
 * destructor.
 */
#include "server/dde_form.h"

#include <exception>

#include "dialogs/settings/einstellungen2_form.h"
#include "core/engine.h"
#include "i18n/message_box.h"
#include "i18n/translation.h"
#include "platform/platform.h"
#include "server/dde_service.h"
#include "config/status_file.h"
#include "ui/application.h"
#include "ui/dispatch_guard.h"
#include "ui/translate_control.h"

namespace tarvolino {

namespace {

constexpr std::size_t kIniCommandLength = 255;

// Returns the item inside the menu, so that the form's reference members can be bound to it.
// Separators and the web address pass an empty key.
TMenuItem& AddItem(TPopupMenu& menu, const char* name, std::string_view caption, std::string_view key)
{
    TMenuItem& item = menu.Items().Add(name, caption);
    item.SetHint(key);
    return item;
}

}  // namespace

// Members are initialised in the order of their declaration: PopupMenu1 before the items added to
// it, and context_ before the command sets that read it. The argument is moved from by then, so
// later initialisers must use context_. The calculator commands receive their own copy of the
// access callbacks.
TDDEForm::TDDEForm(TDdeFormContext context)
    : TForm("DDEForm"), Waehrungsrechner1(AddItem(PopupMenu1, "Waehrungsrechner1", "&Währungsrechner anzeigen",
                                                  "WährungsrechnerAnzeigenMenuitem")),
      Zwischenablagedurchsuchen1(AddItem(PopupMenu1, "Zwischenablagedurchsuchen1", "&Zwischenablage durchsuchen",
                                         "ZwischenablageDurchsuchenMenuitem")),
      N1(AddItem(PopupMenu1, "N1", "-", "")),
      Test21(AddItem(PopupMenu1, "Test21", "&Einstellungen", "EinstellungenMenuitem")),
      ProfilAktivierenMenuItem(
          AddItem(PopupMenu1, "ProfilAktivierenMenuItem", "&Profil aktivieren", "ProfilAktivierenMenuitem")),
      N2(AddItem(PopupMenu1, "N2", "-", "")), Hilfe1(AddItem(PopupMenu1, "Hilfe1", "&Hilfe", "HilfeMenuitem")),
      Infober1(AddItem(PopupMenu1, "Infober1", "&Info über ...", "InfoÜberMenuItem")),
      WebsiteMenuItem(AddItem(PopupMenu1, "WebsiteMenuItem", kWebAddress, "")), N3(AddItem(PopupMenu1, "N3", "-", "")),
      Beenden2(AddItem(PopupMenu1, "Beenden2", "&Beenden", "BeendenMenuItem")), context_(std::move(context)),
      filter_(context_.engine, context_.formula),
      settings_commands_(context_.platform.registry,
                         TSettingsCommandHooks{
                             [this] { return context_.settings.ActiveProfileName(); },
                             [this] { ShowSettingsDialog(); },
                             [this] { context_.platform.help.ShowContents(Application().HelpFile()); },
                             [this](long topic) { context_.platform.help.ShowTopic(Application().HelpFile(), topic); },
                             [this] {
                                 if (context_.showAbout) context_.showAbout();
                             },
                         }),
      calculator_commands_(
          context_.engine, [this]() -> const TSettings& { return context_.settings.Config().Settings; },
          context_.calculator.Access),
      system_(TDdeCommandSets{
          [this](std::string& text) { filter_.HandleFilterText(text); },
          [this](std::string& text) { settings_commands_.HandleSettingsText(text); },
          [this](std::string& text) { calculator_commands_.HandleCalculatorText(text); },
      })
{
    SetCaption("DDEForm");
    // The result starts at 0, so the callback has a value to return even if the guarded handler
    // does not finish.
    window_ = context_.platform.windows.Create(kDdeFormClass, "DDEForm", [this](const WindowMessage& message) {
        std::intptr_t result = 0;
        DispatchGuarded([&] { result = HandleMessage(message); });
        return result;
    });
    BuildMenu();

    // The first fill is made directly, as the change handlers are subscribed only below. The
    // entries must exist before one can be marked, and the hotkeys need window_ created above.
    RebuildProfileMenu();
    MarkActiveProfile();
    RegisterHotkeys();

    TConfiguration& config = context_.settings.Config();
    // These handlers capture this; the destructor has to clear them before the form is gone.
    config.ProfilesChangedHandler = [this] { RebuildProfileMenu(); };
    config.ActiveProfileChangedHandler = [this] { MarkActiveProfile(); };
    config.SettingsAppliedHandlers.Hotkeys = [this] { RegisterHotkeys(); };

    // Both command sets need the handle before the service is given system_ below, since a command
    // may use the engine.
    filter_.EngineHandle = context_.engine.InitEngine();
    calculator_commands_.EngineHandle = filter_.EngineHandle;
    filter_.PendingTransferText.clear();
    filter_.PendingTransfer = false;

    context_.service.Serve(&system_);
    // A failed write is reported, but the server window goes on working.
    if (!context_.status.Write("Runs", "1"))
        ShowMessageBox(context_.platform.messageBoxes, WindowHandle::None, context_.status.WriteFault(),
                       kApplicationTitle, MbOk | MbIconWarning);
    // Clients find the server window by this title; the form's own window keeps its
    // caption so that the title names one window only.
    context_.platform.windows.SetTitle(window_, kDdeFormTitle);
    TranslateMenuItem(PopupMenu1.Items());
}

// The handlers are cleared first, so that no settings change calls into a form being torn down.
// The service lets go of system_ while that member still exists, and the window goes last because
// the hotkeys are unregistered by its handle.
TDDEForm::~TDDEForm()
{
    TConfiguration& config = context_.settings.Config();
    config.ProfilesChangedHandler = nullptr;
    config.ActiveProfileChangedHandler = nullptr;
    config.SettingsAppliedHandlers.Hotkeys = nullptr;
    context_.platform.hotkeys.Unregister(window_, kCalculatorHotkeyId);
    context_.platform.hotkeys.Unregister(window_, kClipboardHotkeyId);
    // Nobody is left to tell when this fails: a client then finds no server window.
    (void)context_.status.Write("Runs", "");
    context_.service.Serve(nullptr);
    context_.platform.windows.Destroy(window_);
}

// Message ids other than the two command messages are ignored.
std::intptr_t TDDEForm::HandleMessage(const WindowMessage& message)
{
    if (message.id == kRunIniCommandMessage)
        RunIniCommand(false);
    else if (message.id == kRunIniCommandAckMessage)
        RunIniCommand(true);
    return 0;
}

// Command and reply share the entry "DDEConv": the command is read from it, executed, and
// overwritten by the bracketed reply. The flag decides whether "DDEAck" is set afterwards.
void TDDEForm::RunIniCommand(bool acknowledge)
{
    const std::string command = context_.status.Read("DDEConv", kIniCommandLength);
    system_.MacroServerConvExecuteMacro(command);
    // Acknowledged without its reply, the command would be read back as the reply.
    if (context_.status.Write("DDEConv", Bracketed(system_.LastMacroReply)) && acknowledge)
        (void)context_.status.Write("DDEAck", "1");
}

// A refused confirmation leaves the program running.
void TDDEForm::Beenden2Click()
{
    if (!context_.engine.ConfirmQuit()) return;
    EndLoop();
}

// PrepareQuit takes the place of the question, so nothing here can stop the quit.
void TDDEForm::QuitWithoutQuestion()
{
    context_.engine.PrepareQuit();
    EndLoop();
}

void TDDEForm::EndLoop()
{
    // Messages already waiting are handled before the loop is told to end.
    Application().ProcessMessages();
    Application().Terminate();
}

void TDDEForm::ShowSettingsDialog()
{
    TEinstellungen2Form& dialog = context_.settings;
    dialog.Show();
    dialog.BringToFront();
}

void TDDEForm::ShowCalculator()
{
    const TCalculatorWindow& calculator = context_.calculator;
    // Without a Visible callback the state is unknown, and Show is called in any case.
    if (calculator.Visible && calculator.Visible()) return;
    if (calculator.Access.Show) calculator.Access.Show();
}

// Takes a translation key, not the text to show.
void TDDEForm::Inform(std::string_view key)
{
    ShowMessageBox(context_.platform.messageBoxes, window_, Translate(key), kApplicationTitle,
                   MbOk | MbIconInformation);
}

}  // namespace tarvolino
