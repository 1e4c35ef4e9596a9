// The hidden server window: the DDE items and their command sets, the file transport on
// window messages 1034 and 1035, the tray icon with its menu, the hotkeys and the
// clipboard search.
#pragma once

#include "platform/top_level_windows.h"
#include "platform/window_handle.h"
#include "server/calculator_commands.h"
#include "server/dde_server_conv.h"
#include "server/filter_commands.h"
#include "server/settings_commands.h"
#include "ui/form.h"
#include "ui/menu.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tarvolino {

struct Platform;
class TConversionEngine;
class TDdeService;
class TEditorForm;
class TEinstellungen2Form;
class TStatusFile;

inline constexpr std::string_view kDdeFormTitle = "Tarvolino DDE Form";
inline constexpr std::string_view kDdeFormClass = "TDDEForm";
inline constexpr std::string_view kApplicationTitle = "Tarvolino";
inline constexpr unsigned kRunIniCommandMessage = WmUser + 10;     // 1034
inline constexpr unsigned kRunIniCommandAckMessage = WmUser + 11;  // 1035
inline constexpr unsigned kTrayCallbackMessage = WmUser + 1;       // 1025
inline constexpr unsigned kTrayIconId = 100;
inline constexpr int kTrayIconResource = 1;
inline constexpr int kCalculatorHotkeyId = 1000;
inline constexpr int kClipboardHotkeyId = 1010;
inline constexpr std::size_t kMaxClipboardSearchLength = 65535;
inline constexpr std::string_view kWebAddress = "https://tarvolino.example.org/";

// The calculator window as the server reaches it.
struct TCalculatorWindow {
    TCalculatorAccess Access;  // show, hide, WertSetzen
    std::function<bool()> Visible;
    std::function<void()> RechnerEinrichten;
};

// Everything the server window works with; all of it outlives the window.
struct TDdeFormContext {
    Platform& platform;
    TEinstellungen2Form& settings;
    TConversionEngine& engine;
    TDdeService& service;
    TStatusFile& status;
    TFormulaConverter formula;
    TCalculatorWindow calculator;
    std::function<void()> showAbout;
};

class TDDEForm : public TForm {
public:
    // The creation steps: profile menu, hotkeys, subscriptions, engine, the service
    // served, "Runs" := "1", the title clients look for, the menu translated.
    explicit TDDEForm(TDdeFormContext context);
    // Subscriptions cleared, hotkeys unregistered, "Runs" emptied, the service left.
    ~TDDEForm() override;

    // The clipboard watcher, created after this window.
    void SetClipboardWatcher(TEditorForm* watcher) { watcher_ = watcher; }

    WindowHandle Window() const { return window_; }
    TDdeServerConv& System() { return system_; }
    TFilterCommands& FilterCommands() { return filter_; }

    // Window messages 1034 and 1035: the command stored in the status file.
    void RunIniCommand(bool acknowledge);

    // Tray (added at the end of the start-up, deleted after the loop).
    bool AddTrayIcon();
    void DeleteTrayIcon();
    void TrayCallback(unsigned mouse_message);

    void RegisterHotkeys();
    void RebuildProfileMenu();
    void MarkActiveProfile();
    void HandleHotkey(int id);
    // Interactive from the menu and the hotkey; automatic from the clipboard watcher.
    void SearchClipboard(bool interactive);
    void Beenden2Click();
    // The quit path without the question, as after "Beenden" (natively on SIGTERM/SIGINT).
    void QuitWithoutQuestion();
    // The web-site item's launcher, also the calculator's.
    void OpenWebsite();

    TPopupMenu& PopupMenu1 = AddComponent<TPopupMenu>("PopupMenu1");
    TMenuItem& Waehrungsrechner1;
    TMenuItem& Zwischenablagedurchsuchen1;
    TMenuItem& N1;
    TMenuItem& Test21;
    TMenuItem& ProfilAktivierenMenuItem;
    TMenuItem& N2;
    TMenuItem& Hilfe1;
    TMenuItem& Infober1;
    TMenuItem& WebsiteMenuItem;
    TMenuItem& N3;
    TMenuItem& Beenden2;

private:
    void BuildMenu();
    void EndLoop();
    void ShowSettingsDialog();
    void ShowCalculator();
    void Inform(std::string_view key);
    std::intptr_t HandleMessage(const WindowMessage& message);

    TDdeFormContext context_;
    TFilterCommands filter_;
    TSettingsCommands settings_commands_;
    TCalculatorCommands calculator_commands_;
    TDdeServerConv system_;
    WindowHandle window_ = WindowHandle::None;
    TEditorForm* watcher_ = nullptr;
    bool tray_added_ = false;
};

}  // namespace tarvolino
