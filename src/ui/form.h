// A form: a top-level window with its controls, its non-visual components (timers,
// menus), focus, keyboard routing and the modal loop.
//
// Keyboard routing of a key pressed in a form, as the Windows class library does it:
//   1. dialog keys, unless the focused control wants the key: Tab and Shift+Tab move the
//      focus; Ctrl+Tab and Ctrl+PgDn turn the page control that holds the focus (or the
//      form's first showing one) to the next page, Ctrl+Shift+Tab and Ctrl+PgUp to the
//      page before, round from the last to the first; Enter clicks the focused button,
//      or the default button when the focus is not on a button; Esc clicks the cancel
//      button (Enter and Esc without modifiers). A dialog key that did something goes no
//      further: no OnKeyDown, no character;
//   2. with KeyPreview on, the form's OnKeyDown (a handler consumes the key by setting
//      it to 0), then the focused control's OnKeyDown;
//   3. unless consumed in 2, the control's own handling (caret keys, list navigation,
//      hot key capture);
//   4. a key that makes a character (Enter, Esc, Backspace, Tab, printable keys, and
//      Ctrl+letter as a control code) goes on as that character even when 2 consumed the
//      key: with KeyPreview the form's OnKeyPress, then the control's OnKeyPress
//      (setting it to 0 discards it, changing it replaces it), then the control's own
//      character rule (FilterChar), then the control takes it; a control that takes no
//      characters (or the form itself) takes it as an accelerator instead (see control.h);
//   5. Alt+key (without Ctrl) makes no character: after 2 and 3 it is an accelerator,
//      except in a hot key field, which took it in 3 as a combination to record.
// The backend's windows call the steps' entry points at the matching moments; the
// simulation (ui/simulate.h) calls them in this order.
//
// Modal loop: ShowModal shows the form above the form that was active (its owner),
// disables the other visible forms, and waits in a nested message loop until
// ModalResult is set (a button with a modal result, the program, Close which sets
// mrCancel, or hiding the form which also sets mrCancel). The close query may refuse,
// which resets ModalResult and waits on. The other forms are then enabled again, the
// form is hidden, the owner becomes active again with the focus where it was, and the
// result is returned. On the headless platform a wait with nothing scripted fails at
// once, naming the form.
#pragma once

#include "ui/control.h"

#include <functional>
#include <memory>
#include <vector>

namespace tarvolino {

class TButton;
class TMainMenu;
class TPageControl;

enum class TCloseAction { None, Hide, Free, Minimize };
enum class TBorderStyle { None, Single, Sizeable, Dialog, ToolWindow, SizeToolWin };
enum class TFormStyle { Normal, StayOnTop };
enum class TPosition { Designed, ScreenCenter };
enum class TWindowState { Normal, Minimized, Maximized };

using TCloseEvent = std::function<void(TComponent& sender, TCloseAction& action)>;
using TCloseQueryEvent = std::function<void(TComponent& sender, bool& can_close)>;

class TForm : public TControl {
public:
    explicit TForm(std::string name);
    ~TForm() override;

    // Shows the form (OnShow, then it becomes the active form and its first focusable
    // control takes the focus if none has it); showing a shown form brings it to front.
    void Show();
    // Hides the form (OnHide); a modal form ends its loop with mrCancel.
    void Hide();
    void SetVisible(bool visible) override;
    void BringToFront();
    // The form's window for the platform services (hotkeys, tray icon, message boxes,
    // messages from other programs). Creates the window, hidden, when it does not exist
    // yet; None when the backend gives forms no windows.
    WindowHandle Handle();
    // The close box's path: a modal form gets mrCancel; otherwise the close query runs
    // and OnClose decides (hide by default).
    void Close();
    TModalResult ShowModal();
    bool Modal() const { return modal_; }
    // The form that was active when the modal loop began, nullptr when none or not modal.
    TForm* ModalOwner() const { return modal_ ? modal_owner_ : nullptr; }
    // A form this one always stays above (its owner), as a dialog over its background;
    // set before the form is first shown. A modal loop's owner takes precedence.
    TForm* StaysAbove() const { return stays_above_; }
    void SetStaysAbove(TForm* form) { stays_above_ = form; }
    // Whether a modal form of the program disables this one now.
    bool DisabledByModal() const { return disabled_by_modal_; }
    TModalResult ModalResult() const { return modal_result_; }
    void SetModalResult(TModalResult result) { modal_result_ = result; }

    bool KeyPreview() const { return key_preview_; }
    void SetKeyPreview(bool on) { key_preview_ = on; }
    TControl* ActiveControl() const { return active_control_; }
    TBorderStyle BorderStyle() const { return border_style_; }
    void SetBorderStyle(TBorderStyle style);
    TFormStyle FormStyle() const { return form_style_; }
    void SetFormStyle(TFormStyle style);
    // Whether the caption bar carries the system menu and its close box; set before the
    // form is first shown.
    bool SystemMenu() const { return system_menu_; }
    void SetSystemMenu(bool on) { system_menu_ = on; }
    TPosition Position() const { return position_; }
    void SetPosition(TPosition position) { position_ = position; }
    // Normal, minimised or maximised (to the whole screen); applies when the form shows.
    TWindowState WindowState() const { return window_state_; }
    void SetWindowState(TWindowState state);
    void SetClientSize(int width, int height);
    int ClientWidth() const { return client_width_; }
    int ClientHeight() const { return client_height_; }
    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* menu) { menu_ = menu; }
    int HelpContext() const { return help_context_; }
    void SetHelpContext(int context) { help_context_ = context; }

    // Non-visual components the form owns (timers, menus), in creation order.
    template <class T, class... Args>
    T& AddComponent(std::string name, Args&&... args)
    {
        auto component = std::make_unique<T>(this, std::move(name), std::forward<Args>(args)...);
        T& added = *component;
        components_.push_back(std::move(component));
        return added;
    }
    const std::vector<std::unique_ptr<TComponent>>& Components() const { return components_; }

    // The enabled, showing default / cancel button, nullptr when none.
    TButton* DefaultButton();
    TButton* CancelButton();
    // Whether the user can reach the form now (shown and not disabled by a modal form).
    bool AcceptsInput() const;

    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

    // Input entry points (simulation and backend windows).
    // Step 1 of the routing; true when the key was used as a dialog key.
    bool HandleDialogKey(TKey key, TShiftState shift);
    // Step 2; true when a handler consumed the key.
    bool HandleKeyDown(TKey key, TShiftState shift);
    // Step 4 before the control takes the character: the OnKeyPress handlers and the
    // accelerator; returns the character to take, 0 when discarded or used.
    char HandleChar(char ch);
    // Step 5: Alt with the key of `ch`; true when an accelerator used it.
    bool HandleSysChar(char ch);
    // Acts on the control whose caption carries the accelerator `ch`; true when one did.
    bool HandleAccelerator(char ch);
    // The user activated another window of this program, or this one.
    void HandleActivate(bool active);

    bool CloseQuery();
    // Moves the focus to the next (or previous) focusable control in creation order.
    void SelectNext(bool forward);
    // The first focusable control in creation order, nullptr when none.
    TControl* FirstFocusable();
    // The first focusable control after `control` in creation order, nullptr when none.
    TControl* NextFocusable(const TControl& control);

private:
    friend class TControl;
    friend class TApplication;
    void MoveFocus(TControl* to);
    void ForgetControl(TControl& control);
    // The page control that Ctrl+Tab turns, nullptr when the form has none showing.
    TPageControl* PagesForKeys();

    std::vector<std::unique_ptr<TComponent>> components_;
    TControl* active_control_ = nullptr;
    TMainMenu* menu_ = nullptr;
    TForm* stays_above_ = nullptr;
    TForm* modal_owner_ = nullptr;
    TModalResult modal_result_ = mrNone;
    bool modal_ = false;
    bool key_preview_ = false;
    bool disabled_by_modal_ = false;
    bool active_ = false;
    TBorderStyle border_style_ = TBorderStyle::Sizeable;
    TFormStyle form_style_ = TFormStyle::Normal;
    bool system_menu_ = true;
    TPosition position_ = TPosition::Designed;
    TWindowState window_state_ = TWindowState::Normal;
    int client_width_ = 0;
    int client_height_ = 0;
    int help_context_ = 0;
};

}  // namespace tarvolino
