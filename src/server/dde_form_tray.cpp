// The server window's tray icon and menu, its profile submenu and its hotkeys.
#include "server/dde_form.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "dialogs/settings/einstellungen2_form.h"
#include "platform/platform.h"
#include "ui/application.h"
#include "ui/dispatch_guard.h"

namespace tarvolino {

// Connects the fixed menu items; the profile entries get their handlers in RebuildProfileMenu.
void TDDEForm::BuildMenu()
{
    Test21.SetDefault(true);
    // TrayCallback opens the menu itself through Pick.
    PopupMenu1.SetAutoPopup(false);
    // Also calls RechnerEinrichten once the calculator has been shown, which the hotkey for the
    // same item does not do.
    Waehrungsrechner1.OnClick = [this](TComponent&) {
        ShowCalculator();
        if (context_.calculator.RechnerEinrichten) context_.calculator.RechnerEinrichten();
    };
    Zwischenablagedurchsuchen1.OnClick = [this](TComponent&) { SearchClipboard(true); };
    Test21.OnClick = [this](TComponent&) {
        TEinstellungen2Form& dialog = context_.settings;
        if (dialog.Visible())
            dialog.BringToFront();
        else
            dialog.Show();
    };
    Hilfe1.OnClick = [this](TComponent&) { context_.platform.help.ShowContents(Application().HelpFile()); };
    Infober1.OnClick = [this](TComponent&) {
        if (context_.showAbout) context_.showAbout();
    };
    WebsiteMenuItem.OnClick = [this](TComponent&) { OpenWebsite(); };
    Beenden2.OnClick = [this](TComponent&) { Beenden2Click(); };
}

void TDDEForm::OpenWebsite()
{
    // The error goes to the application's handler as an exception object without being thrown, so
    // the caller carries on normally.
    if (!context_.platform.shell.Open(kWebAddress))
        Application().HandleException(std::make_exception_ptr(std::runtime_error("Unable to launch web browser!")));
}

// The outcome is remembered so that DeleteTrayIcon removes only an icon that was really added.
bool TDDEForm::AddTrayIcon()
{
    TrayIconData icon;
    icon.owner = window_;
    icon.id = kTrayIconId;
    icon.callbackMessage = kTrayCallbackMessage;
    icon.iconResource = kTrayIconResource;
    icon.tip = std::string(kApplicationTitle);
    // Tray events enter through the guard, as window messages and hotkeys do.
    icon.onMouse = [this](unsigned mouse) { DispatchGuarded([&] { TrayCallback(mouse); }); };
    tray_added_ = context_.platform.trayIcons.Add(icon);
    return tray_added_;
}

void TDDEForm::DeleteTrayIcon()
{
    if (tray_added_) context_.platform.trayIcons.Delete(window_, kTrayIconId);
    // Makes a repeated call harmless: the second one finds no icon to delete.
    tray_added_ = false;
}

void TDDEForm::TrayCallback(unsigned mouse_message)
{
    // A double click opens the settings, matching the menu's default item.
    if (mouse_message == WmLButtonDblClk) {
        ShowSettingsDialog();
    } else if (mouse_message == WmRButtonDown) {
        const ScreenPoint at = context_.platform.cursor.Position();
        // On Windows a popup menu closes on a click elsewhere only if its owner window is in the
        // foreground.
        context_.platform.windows.SetForeground(window_);
        // The item runs after the server window has taken the foreground back, so the
        // window it opens keeps the activation.
        DispatchScope scope;  // an item deleted meanwhile lives until the pick has run
        TMenuItem* picked = PopupMenu1.Pick(at.x, at.y);
        context_.platform.windows.SetForeground(window_);
        // Null means that the menu was closed without a choice.
        if (picked != nullptr) picked->Click();
    }
}

void TDDEForm::RebuildProfileMenu()
{
    // Deleting from the end keeps the remaining indexes valid: with three entries the order is 2,
    // 1, 0.
    for (int i = ProfilAktivierenMenuItem.Count() - 1; i >= 0; --i) ProfilAktivierenMenuItem.Delete(i);
    const TListBox& names = context_.settings.profileListBox;
    for (int i = 0; i < names.ItemCount(); ++i) {
        TMenuItem& entry = ProfilAktivierenMenuItem.Add("Profil" + std::to_string(i), names.Item(i));
        entry.SetTag(i);
        // The position is captured by value, so an entry stands for a place in the list, not for a
        // name. After the list changes, the entries must be built again.
        entry.OnClick = [this, i](TComponent&) { context_.settings.ProfilClick(i); };
    }
}

void TDDEForm::MarkActiveProfile()
{
    // Every entry is set, so the former mark disappears in the same pass. An index that fits no
    // entry leaves none checked.
    for (int i = 0; i < ProfilAktivierenMenuItem.Count(); ++i)
        ProfilAktivierenMenuItem.Items(i).SetChecked(i == context_.settings.ActiveProfileIndex);
}

// Runs at creation and again whenever hotkey settings are applied. Both ids are released first, so
// a changed key replaces the old one and a key switched off stays unregistered.
void TDDEForm::RegisterHotkeys()
{
    Hotkeys& hotkeys = context_.platform.hotkeys;
    hotkeys.Unregister(window_, kCalculatorHotkeyId);
    hotkeys.Unregister(window_, kClipboardHotkeyId);
    const TSettings& settings = context_.settings.Config().Settings;
    const auto install = [&](TMenuItem& item, bool use, std::uint16_t key, int id) {
        if (!use) {
            // Removes the key from the menu item as well, so the menu does not show a hotkey that
            // is off.
            item.SetShortCut(0);
            return;
        }
        item.SetShortCut(key);
        // A key the system refuses (taken by another program) simply does nothing.
        hotkeys.Register(window_, id, HotkeyFromKeyCode(key),
                         [this, id] { DispatchGuarded([&] { HandleHotkey(id); }); });
    };
    install(Waehrungsrechner1, settings.CalculatorUseHotkey, settings.CalculatorHotkey, kCalculatorHotkeyId);
    install(Zwischenablagedurchsuchen1, settings.ClipboardUseHotkey, settings.ClipboardHotkey, kClipboardHotkeyId);
}

// Other ids are ignored. The search counts as interactive, so the user is told when nothing is
// found.
void TDDEForm::HandleHotkey(int id)
{
    if (id == kCalculatorHotkeyId)
        ShowCalculator();
    else if (id == kClipboardHotkeyId)
        SearchClipboard(true);
}

}  // namespace tarvolino
