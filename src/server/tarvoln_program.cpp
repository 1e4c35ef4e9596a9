/*
 * Builds the application's windows and services, joins them through callbacks and takes them down
 * again. The constructor prepares translations and the DDE service, Start turns away a second
 * instance or creates everything up to the tray icon, and Run enters the message loop. The
 * destructor works whether Start succeeded or not, with serving_ telling it whether there is a
 * status and an icon to clear. Objects get references to ones created earlier; links to later ones
 * go through lambdas that read the member when they are called, so creation and destruction order
 * both matter.
 */
#include "server/tarvoln_program.h"

#include "dialogs/settings/einstellungen2_form.h"
#include "config/transfer_ini_file.h"
#include "dialogs/window_pos.h"
#include "core/engine.h"
#include "money/regional.h"
#include "dialogs/symbol_list_form.h"
#include "dialogs/bestaetigung_form.h"
#include "dialogs/rechner_form.h"
#include "i18n/message_box.h"
#include "i18n/translation.h"
#include "platform/platform.h"
#include "server/about_form.h"
#include "server/dde_form.h"
#include "server/dde_service.h"
#include "server/debugoutput_form.h"
#include "server/dummy_form.h"
#include "server/editor_form.h"
#include "config/status_file.h"
#include "ui/application.h"
#include "ui/string_input_form.h"

namespace tarvolino {

namespace {

constexpr std::string_view kApplicationWindowClass = "TApplication";
constexpr std::string_view kMissingTranslations =
    "There are strings missing in the translation file for your language:";

// The platform's own server comes first and the extra ones follow in their given order, so two
// extras make a list of three. The pointers are borrowed and nothing here frees them.
std::vector<DdeServer*> Transports(const TTarvolnStart& start)
{
    std::vector<DdeServer*> transports{&start.platform.ddeServer};
    transports.insert(transports.end(), start.extraTransports.begin(), start.extraTransports.end());
    return transports;
}

}  // namespace

TTarvolnProgram::TTarvolnProgram(TTarvolnStart start) : start_(std::move(start))
{
    Platform& platform = start_.platform;
    // The translation file is started first because the two calls after it both pass on
    // LanguageName().
    StartTranslationsFromFile(platform.profiles, TranslationFilePath(start_.programDirectory));
    CaptureRegionalValues(platform.regional, LanguageName());
    platform.help.SetLanguage(LanguageName());
    service_ = std::make_unique<TDdeService>(Transports(start_), DdeServiceName(start_.programFile));
}

TTarvolnProgram::~TTarvolnProgram()
{
    // After a refused start status_ and dde_form_ are still null, and serving_ is what keeps this
    // block from using them.
    if (serving_) {
        (void)status_->Write("DDEStatus", "");  // a failure at the end has nobody to tell
        dde_form_->DeleteTrayIcon();
    }
    // The windows, last created first; the settings store outlives the settings dialog
    // that reads through it.
    editor_.reset();
    dde_form_.reset();
    // The engine goes after the server form, which was given a reference to it, and before the
    // confirmation dialog, to which it holds a reference itself.
    engine_.reset();
    calculator_.reset();
    // The settings dialog has only a raw pointer to the symbol list, so it is cleared before the
    // list is freed. A refused start leaves settings_ null, hence the test.
    if (settings_) settings_->SetSymbolListForm(nullptr);
    symbol_list_.reset();
    confirmation_.reset();
    settings_.reset();
    debug_.reset();
    about_.reset();
    input_.reset();
    // The application must let go of the main form before that form is destroyed.
    if (application_) application_->SetMainForm(nullptr);
    dummy_.reset();
    store_.reset();
    // Releasing this ends the window that marks the running instance. It goes before the
    // application because its close request holds a reference to it.
    identity_.reset();
    application_.reset();
    service_.reset();
    // Pairs with StartTranslationsFromFile in the constructor, so it is due even when Start
    // returned false.
    EndTranslations();
}

bool TTarvolnProgram::Start()
{
    Platform& platform = start_.platform;
    // The callback is tested before the call because an empty std::function throws when called.
    // The search must come before our own marking window is created further down, or the program
    // would find itself.
    if ((start_.instanceElsewhere && start_.instanceElsewhere()) ||
        platform.windows.Find(kApplicationWindowClass, kApplicationTitle) != WindowHandle::None) {
        // The switch silences the message only as the first argument; in second place it has no
        // effect here.
        if (!start_.arguments.empty() && start_.arguments.front() == "/nowarning") return false;
        ShowMessageBox(platform.messageBoxes, WindowHandle::None, Translate("TarvolinoLaeuftSchon"), kApplicationTitle,
                       MbOk | MbIconInformation);
        return false;
    }

    application_ = std::make_unique<TApplication>(platform.loop, start_.peers);
    application_->SetTitle(kApplicationTitle);
    application_->SetHelpFile("Tarvoln.hlp");
    if (start_.showExceptions) application_->ShowExceptionsIn(&platform.messageBoxes);
    application_->SetClipboardService(&platform.clipboard);
    TApplication& app = *application_;
    const auto terminate = [&app] { app.Terminate(); };
    if (start_.identityWindow) {
        identity_ = start_.identityWindow(kApplicationTitle, terminate);
    } else {
        TopLevelWindows& windows = platform.windows;
        const WindowHandle window = windows.Create(kApplicationWindowClass, kApplicationTitle, {});
        // A shared_ptr built with a deleter runs it even for a null pointer, which a unique_ptr
        // would not do. So this holds no object and serves only to destroy the window when
        // identity_ is reset.
        identity_ = std::shared_ptr<void>(nullptr, [&windows, window](void*) { windows.Destroy(window); });
    }

    status_ =
        std::make_unique<TStatusFile>(platform.profiles, ChooseStatusFile(platform.profiles, platform.directories));
    // The store and the status file must exist before CreateWindows, which hands references to
    // them to the settings dialog and the server form.
    store_ = std::make_unique<TTransferIniFile>(platform.registry, std::string(kSettingsStorePath));
    CreateWindows();

    if (!MissingTranslationKeys().empty())
        ShowMessageBox(platform.messageBoxes, WindowHandle::None,
                       std::string(kMissingTranslations) + MissingTranslationKeys(), kApplicationTitle,
                       MbOk | MbIconExclamation);
    dde_form_->AddTrayIcon();
    // A failed write is reported but does not stop the start, just like the missing translations
    // above.
    if (!status_->Write("DDEStatus", "OK"))
        ShowMessageBox(platform.messageBoxes, WindowHandle::None, status_->WriteFault(), kApplicationTitle,
                       MbOk | MbIconWarning);
    // From here on the destructor has a status to empty and an icon to delete, so this is set only
    // after both steps.
    serving_ = true;
    // Connected only now, so activations during the ProcessMessages call in CreateWindows do not
    // reach the About window through these handlers.
    application_->OnActivate = [this] { about_->ApplicationActivated(); };
    application_->OnDeactivate = [this] { about_->ApplicationDeactivated(); };
    return true;
}

// Needs application_, status_ and store_. The order follows the references passed: input and
// settings first, then the confirmation dialog, then the engine that asks it, then the server form
// that uses settings and engine.
void TTarvolnProgram::CreateWindows()
{
    Platform& platform = start_.platform;
    TApplication& app = *application_;
    dummy_ = std::make_unique<TDummyForm>();
    app.SetMainForm(dummy_.get());
    input_ = std::make_unique<TStringInputForm>();
    about_ = std::make_unique<TAboutForm>(start_.programDirectory);
    about_->ShowSplash();
    // Gives the splash window a chance to paint before the remaining windows are built. The
    // windows created below are still null while these messages run.
    app.ProcessMessages();
    debug_ = std::make_unique<TDebugoutputForm>();
    settings_ = std::make_unique<TEinstellungen2Form>(*store_, platform, *input_);

    // This reference points into the settings dialog and is kept by many of the lambdas below, so
    // the dialog has to outlive the windows that hold them; the destructor's order sees to that.
    TConfiguration& config = settings_->Config();
    const auto show_settings = [this] {
        settings_->Show();
        settings_->BringToFront();
    };
    confirmation_ = std::make_unique<TBestaetigungForm>(TBestaetigungHooks{
        .Settings = [&config]() -> const TSettings& { return config.Settings; },
        .ShowSettings = show_settings,
        .ShowCalculator = [this](const Decimal& value, TCurrencyId currency) { PutIntoCalculator(currency, value); },
        .ShowHelp = [this, &platform](int topic) { platform.help.ShowTopic(application_->HelpFile(), topic); },
        .SetSettingsHandlers =
            [&config](std::function<void()> currency_lists, std::function<void()> conversion) {
                // The dialog hands over its two callbacks here and they stay in the configuration,
                // separate from the slot the calculator fills in CreateCalculator.
                config.SettingsAppliedHandlers.ConfirmationCurrencyLists = std::move(currency_lists);
                config.SettingsAppliedHandlers.ConfirmationConversion = std::move(conversion);
            },
        // Beside the calculator, which it would hide.
        .RestorePosition =
            [this, &platform](TForm& form) {
                // The calculator is looked up at the time of the call, because it does not exist
                // yet when this hook is made; until then a null pointer is passed.
                RestoreWindowPos(platform.registry, "ConfirmForm", form, calculator_.get());
            },
        .SavePosition = [&platform](TForm& form) { TransferWindowPos(platform.registry, "ConfirmForm", form, true); },
        .AnswerUnattended = start_.answerConfirmation,
    });

    symbol_list_ = std::make_unique<TSymbolListForm>();
    settings_->SetSymbolListForm(symbol_list_.get());
    CreateCalculator();

    // The engine's callbacks copy this lambda. It captures only the platform reference and no
    // local of this function, so the copies stay valid after the return.
    const auto box = [&platform](std::string_view text, unsigned flags) {
        return ShowMessageBox(platform.messageBoxes, WindowHandle::None, text, kApplicationTitle, flags);
    };
    // The services are given by position, so their order must match the members of
    // TEngineServices. The question box has its second button, No, as default, so that pressing
    // Enter does not agree.
    engine_ = std::make_unique<TConversionEngine>(
        TEngineServices{
            [&config]() -> const TSettings& { return config.Settings; },
            [] { tarvolino::Application().ProcessMessages(); },
            [box](TEngineMessage kind, const std::string& text) {
                box(text, MbOk | (kind == TEngineMessage::Exclamation ? MbIconExclamation : MbIconWarning));
            },
            [box](const std::string& text) { return box(text, MbYesNoCancel | MbIconQuestion | MbDefButton2); },
            [this, &platform] { platform.help.Quit(application_->HelpFile()); },
            [](std::exception_ptr fault) { tarvolino::Application().HandleException(fault); },
        },
        *confirmation_);

    TBestaetigungForm& confirmation = *confirmation_;
    dde_form_ = std::make_unique<TDDEForm>(TDdeFormContext{
        platform,
        *settings_,
        *engine_,
        *service_,
        *status_,
        [&confirmation](std::string_view formula, TCurrencyId from, TCurrencyId to) {
            // The dialog does the conversion and only its Ergebnis goes back to the server form.
            return confirmation.FormelUmrechnen(formula, from, to).Ergebnis;
        },
        TCalculatorWindow{
            TCalculatorAccess{
                [this] {
                    if (!calculator_->Visible()) calculator_->Show();
                },
                [this] { calculator_->Hide(); },
                [this](TCurrencyId currency, bool show_input, const Decimal& value) {
                    calculator_->WertSetzen(currency, show_input, value);
                },
            },
            [this] { return calculator_->Visible(); },
            [this] { calculator_->RechnerEinrichten(); },
        },
        [this] { about_->ShowAbout(); },
    });

    editor_ = std::make_unique<TEditorForm>(platform.clipboard, platform.registry);
    dde_form_->SetClipboardWatcher(editor_.get());
    editor_->OnClipboardChange = [this, &config] {
        // The setting is read at each clipboard change, so switching the search on or off takes
        // effect without connecting the handler again.
        if (config.Settings.ClipboardSearch) dde_form_->SearchClipboard(false);
    };
}

// Needs settings_ for the configuration. The hooks reach the other windows through this, so they
// see whatever exists when they run.
void TTarvolnProgram::CreateCalculator()
{
    Platform& platform = start_.platform;
    TConfiguration& config = settings_->Config();
    TRechnerHooks hooks;
    // Returned without const, unlike the hook of the confirmation dialog, so the calculator can
    // change the settings in place.
    hooks.Settings = [&config]() -> TSettings& { return config.Settings; };
    hooks.ShowSettings = [this] {
        // The page is chosen before the dialog is shown, so it opens on the calculator's tab and
        // not on the one used last.
        settings_->PageControl1.SetActivePage(settings_->WaehrungsrechnerTabSheet);
        settings_->Show();
        settings_->BringToFront();
    };
    hooks.ShowHelp = [this, &platform](int topic) { platform.help.ShowTopic(application_->HelpFile(), topic); };
    hooks.ShowHelpContents = [this, &platform] { platform.help.ShowContents(application_->HelpFile()); };
    hooks.ShowAbout = [this] { about_->ShowAbout(); };
    hooks.WebsiteAddress = std::string(kWebAddress);
    // The server window and the clipboard watcher are created after the calculator.
    hooks.OpenWebsite = [this] {
        if (dde_form_) dde_form_->OpenWebsite();
    };
    hooks.SkipNextClipboardChange = [this] {
        if (editor_) editor_->SkipNextClipboardChange = true;
    };
    hooks.SetSettingsHandler = [&config](std::function<void()> handler) {
        config.SettingsAppliedHandlers.Calculator = std::move(handler);
    };
    hooks.RestorePosition = [this, &platform](TForm& form) {
        // Counterpart of the "ConfirmForm" hook: each of the two windows passes the other one for
        // its placement.
        RestoreWindowPos(platform.registry, "CalculatorForm", form, confirmation_.get());
    };
    hooks.SavePosition = [&platform](TForm& form) {
        TransferWindowPos(platform.registry, "CalculatorForm", form, true);
    };
    calculator_ = std::make_unique<TRechnerForm>(std::move(hooks));
}

void TTarvolnProgram::PutIntoCalculator(TCurrencyId currency, const Decimal& value)
{
    // The amount is set first, so a hidden calculator does not appear with its old value.
    calculator_->WertSetzen(currency, true, value);
    if (!calculator_->Visible()) calculator_->Show();
}

// Call only after Start returned true; otherwise there is no application to run.
void TTarvolnProgram::Run()
{
    application_->Run();
}

// Covers three states: with a server form its quit path is taken, with only the application the
// loop is ended directly, and before Start or after a refused one nothing happens.
void TTarvolnProgram::Quit()
{
    if (dde_form_)
        dde_form_->QuitWithoutQuestion();
    else if (application_)
        application_->Terminate();
}

int RunTarvoln(TTarvolnStart start)
{
    TTarvolnProgram program(std::move(start));
    // A refused start skips the loop but still gives 0. The destructor of program does the
    // shutdown when this function returns.
    if (program.Start()) program.Run();
    return 0;
}

}  // namespace tarvolino
