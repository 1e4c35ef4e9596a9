// The application object: the one message loop of the program, the list of forms, the
// active and modal forms, application activation, and deferred release.
//
// One TApplication exists at a time; its constructor makes it the current one, reached
// through Application(). The entry point (WinMain, a native main, a test fixture)
// creates it with the backend's message loop and, on Windows, the peer factory.
//
// Re-entrancy: event handlers run nested message loops (modal forms, waits for an
// answer). An object taken out of the tree while anything may still be running on it
// is handed to ReleaseLater and freed only when the outermost dispatch has returned.
#pragma once

#include "platform/message_box.h"
#include "platform/message_loop.h"
#include "ui/peer.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvolino {

class Clipboard;
class TComponent;
class TForm;

class TApplication {
public:
    explicit TApplication(MessageLoop& loop, PeerFactory* peers = nullptr);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    MessageLoop& Loop() { return loop_; }
    PeerFactory* Peers() { return peers_; }
    // The screens' work areas, the primary first: the backend's, or the ones set for a
    // backend without screens.
    std::vector<TRect> WorkAreas() const;
    void SetWorkAreas(std::vector<TRect> areas) { work_areas_ = std::move(areas); }
    // The system clipboard that edits copy to and paste from; none: they do nothing.
    Clipboard* ClipboardService() const { return clipboard_; }
    void SetClipboardService(Clipboard* clipboard) { clipboard_ = clipboard; }

    const std::string& Title() const { return title_; }
    void SetTitle(std::string_view title) { title_ = title; }
    const std::string& HelpFile() const { return help_file_; }
    void SetHelpFile(std::string_view file) { help_file_ = file; }
    TForm* MainForm() const { return main_form_; }
    void SetMainForm(TForm* form) { main_form_ = form; }

    // Runs the message loop until Terminate.
    void Run();
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }
    // Dispatches what is pending and returns; for work that lets the program breathe.
    void ProcessMessages();
    // Waits for one message and dispatches what is pending; for nested loops that wait
    // for the user. `waiting_for` names the wait should the backend find it hopeless.
    void HandleMessage(std::string_view waiting_for);
    // Queues a call on the UI thread.
    void Post(std::function<void()> event);

    // Where an exception that reached a boundary the system calls into (a window
    // procedure, a timer, a DDE callback) goes: to OnException when set, else into a
    // message box captioned with the title when ShowExceptionsIn named a service (the
    // program goes on), else it is thrown on (the headless platform lets tests see it).
    void HandleException(std::exception_ptr error);
    std::function<void(std::exception_ptr)> OnException;
    void ShowExceptionsIn(MessageBoxService* boxes) { exception_boxes_ = boxes; }

    // Application activation (another program's window became active, or ours).
    bool Active() const { return active_; }
    void HandleActivate(bool active);
    std::function<void()> OnActivate;
    std::function<void()> OnDeactivate;

    TForm* ActiveForm() const { return active_form_; }
    // The innermost form shown modally, nullptr when none.
    TForm* ModalForm() const { return modal_forms_.empty() ? nullptr : modal_forms_.back(); }
    const std::vector<TForm*>& Forms() const { return forms_; }
    TForm* FindForm(std::string_view name) const;

    // Frees `component` once no dispatch is running any more.
    void ReleaseLater(std::unique_ptr<TComponent> component);
    std::size_t DispatchDepth() const { return dispatch_depth_; }

private:
    friend class TForm;
    friend class DispatchScope;
    void AddForm(TForm& form);
    void RemoveForm(TForm& form);
    void FormShown(TForm& form);
    void FormHidden(TForm& form);
    void Activate(TForm* form);
    void PushModal(TForm& form);
    void PopModal(TForm& form);
    void LeaveDispatch();

    MessageLoop& loop_;
    PeerFactory* peers_;
    std::vector<TRect> work_areas_;
    Clipboard* clipboard_ = nullptr;
    MessageBoxService* exception_boxes_ = nullptr;
    std::string title_;
    std::string help_file_;
    TForm* main_form_ = nullptr;
    bool terminated_ = false;
    bool active_ = true;
    std::vector<TForm*> forms_;
    std::vector<TForm*> z_order_;  // shown forms, front last
    TForm* active_form_ = nullptr;
    std::vector<TForm*> modal_forms_;
    struct Disabled {
        TForm* modal;
        TForm* disabled;
    };
    std::vector<Disabled> disabled_;  // forms disabled by each modal form
    std::vector<std::unique_ptr<TComponent>> released_;
    std::size_t dispatch_depth_ = 0;
};

// The current application; asserts that one exists.
TApplication& Application();
bool HasApplication();

// Marks code that dispatches an event (a message, a timer, a user action). Objects
// handed to ReleaseLater are freed when the outermost scope ends.
class DispatchScope {
public:
    DispatchScope();
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

private:
    TApplication* app_;
};

}  // namespace tarvolino
