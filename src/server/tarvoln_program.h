// The program Tarvoln from start to end on any platform: the single-instance test, the
// windows in their fixed order, the status file, the tray icon, the message loop and the
// orderly shutdown. The entry points only choose the platform.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "money/currency.h"

namespace tarvolino {

struct Platform;
class DdeServer;
class PeerFactory;
class TAboutForm;
class TApplication;
class TBestaetigungForm;
class TConversionEngine;
class TDDEForm;
class TDdeService;
class TDebugoutputForm;
class TDummyForm;
class TEditorForm;
class TEinstellungen2Form;
class TRechnerForm;
class TStatusFile;
class TStringInputForm;
class TSymbolListForm;
class TTransferIniFile;

struct TTarvolnStart {
    explicit TTarvolnStart(Platform& on) : platform(on) {}

    Platform& platform;
    PeerFactory* peers = nullptr;
    // Where "i18n.dat" and the help file lie.
    std::string programDirectory;
    // The program file; its base name is the DDE service name.
    std::string programFile = "Tarvoln.exe";
    std::vector<std::string> arguments;
    // An exception that reaches a system boundary is shown in a message box and the
    // program goes on (otherwise it is thrown on, as tests want).
    bool showExceptions = false;
    // Transports that serve the service beside the system's DDE.
    std::vector<DdeServer*> extraTransports;
    // Makes the hidden application window that marks the running instance; its end
    // request calls on_close. Empty: a plain top-level window of the platform.
    std::function<std::shared_ptr<void>(std::string_view title, std::function<void()> on_close)> identityWindow;
    // Tells of a running instance that the window search cannot see, asked before it (the
    // native program: another one holds the settings folder or the service's socket).
    // Empty: none.
    std::function<bool()> instanceElsewhere;
    // Answers the confirmation dialog where nobody can (the native program); empty: the
    // dialog waits for the user.
    std::function<void(TBestaetigungForm&)> answerConfirmation;
};

class TTarvolnProgram {
public:
    // Before the entry sequence: the translation read, the regional values captured, the
    // DDE service name registered.
    explicit TTarvolnProgram(TTarvolnStart start);
    // After the loop: "DDEStatus" emptied, the tray icon deleted, the windows destroyed,
    // the settings store freed, the service name unregistered.
    ~TTarvolnProgram();
    TTarvolnProgram(const TTarvolnProgram&) = delete;
    TTarvolnProgram& operator=(const TTarvolnProgram&) = delete;

    // The entry sequence up to the loop; false when another instance runs (then nothing
    // else happened).
    bool Start();
    // The message loop, until the quit path ends it.
    void Run();
    // The quit path without the question; before the loop runs, the loop then ends at once.
    void Quit();

    TApplication& Application() { return *application_; }
    TDDEForm& DdeForm() { return *dde_form_; }
    TEinstellungen2Form& Settings() { return *settings_; }
    TBestaetigungForm& Confirmation() { return *confirmation_; }
    TSymbolListForm& SymbolList() { return *symbol_list_; }
    TRechnerForm& Calculator() { return *calculator_; }
    TEditorForm& Editor() { return *editor_; }
    TAboutForm& About() { return *about_; }
    TConversionEngine& Engine() { return *engine_; }
    TStatusFile& StatusFile() { return *status_; }
    TDdeService& Service() { return *service_; }

private:
    void CreateWindows();
    void CreateCalculator();
    // Shows the calculator when hidden and puts an amount into it, as every outside
    // caller does.
    void PutIntoCalculator(TCurrencyId currency, const Decimal& value);

    TTarvolnStart start_;
    std::unique_ptr<TDdeService> service_;
    std::unique_ptr<TApplication> application_;
    std::shared_ptr<void> identity_;
    std::unique_ptr<TStatusFile> status_;
    std::unique_ptr<TTransferIniFile> store_;
    std::unique_ptr<TDummyForm> dummy_;
    std::unique_ptr<TStringInputForm> input_;
    std::unique_ptr<TAboutForm> about_;
    std::unique_ptr<TDebugoutputForm> debug_;
    std::unique_ptr<TEinstellungen2Form> settings_;
    std::unique_ptr<TBestaetigungForm> confirmation_;
    std::unique_ptr<TSymbolListForm> symbol_list_;
    std::unique_ptr<TRechnerForm> calculator_;
    std::unique_ptr<TConversionEngine> engine_;
    std::unique_ptr<TDDEForm> dde_form_;
    std::unique_ptr<TEditorForm> editor_;
    bool serving_ = false;
};

// The whole program: start, loop, end. The exit code is 0.
int RunTarvoln(TTarvolnStart start);

}  // namespace tarvolino
