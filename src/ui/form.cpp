/*
 * Runs a form's life on screen, its modal loop, the keys a dialog handles itself and the focus
 * among its controls. Show makes the peers, tells the application and gives the focus. In a modal
 * loop Close only sets modal_result_, and ShowModal then asks the handlers and ends the loop. Keys
 * go to active_control_, or to the form when there is none, and searches walk the control tree in
 * creation order.
 */
#include "ui/form.h"

#include "ui/application.h"
#include "ui/buttons.h"
#include "ui/containers.h"
#include "ui/menu.h"

#include <algorithm>
#include <cassert>
#include <optional>

namespace tarvolino {

namespace {

// Ctrl+Tab and Ctrl+PgDn turn to the next page, Ctrl+Shift+Tab and Ctrl+PgUp to the one
// before; nothing for other keys.
std::optional<bool> PageKeyDirection(TKey key, TShiftState shift)
{
    if ((shift & (ssCtrl | ssAlt)) != ssCtrl) return std::nullopt;
    // Shift picks the direction for Tab; the Page keys carry it themselves and do nothing here
    // with Shift.
    if (key == vk::Tab) return (shift & ssShift) == 0;
    if ((shift & ssShift) != 0) return std::nullopt;
    if (key == vk::PageDown) return true;
    if (key == vk::PageUp) return false;
    return std::nullopt;
}

// Depth-first walk in creation order; stops when `visit` returns true.
template <class Visit>
TControl* FindInTree(TControl& root, Visit visit)
{
    // The root itself is not visited, so a form's own caption never matches as an accelerator.
    for (auto& child : root.Controls()) {
        if (visit(*child)) return child.get();
        if (TControl* found = FindInTree(*child, visit)) return found;
    }
    return nullptr;
}

// A control contains itself, and a null control is in nothing, which MoveFocus relies on when the
// focus goes away.
bool Contains(const TControl& ancestor, const TControl* control)
{
    for (; control; control = control->Parent())
        if (control == &ancestor) return true;
    return false;
}

}  // namespace

TForm::TForm(std::string name) : TControl(nullptr, std::move(name), ControlKind::Form)
{
    // TControl starts out visible; a form stays hidden until Show.
    visible_ = false;
    Application().AddForm(*this);
}

TForm::~TForm()
{
    assert(!modal_ && "a form is not destroyed inside its own modal loop");
    if (HasApplication()) Application().RemoveForm(*this);
    // Controls go before the components their handlers may use.
    while (!Controls().empty()) children_.pop_back();
    active_control_ = nullptr;
    while (!components_.empty()) components_.pop_back();
}

void TForm::Show()
{
    if (visible_) {
        BringToFront();
        return;
    }
    // Set before OnShow runs, so a Show from that handler only brings the form to the front.
    visible_ = true;
    TApplication& app = Application();
    if (PeerFactory* peers = app.Peers()) {
        CreatePeers(*peers);
        if (menu_) menu_->CreatePeer(*peers);
    }
    Changed(Property::Visible);
    app.FormShown(*this);
    Fire(OnShow, *this);
    if (!visible_) return;  // OnShow hid it again
    app.Activate(this);
    // A form shown again keeps its old focus as long as that control can still take it.
    if (!active_control_ || !active_control_->CanFocus())
        if (TControl* first = FirstFocusable()) MoveFocus(first);
}

void TForm::SetWindowState(TWindowState state)
{
    if (state == window_state_) return;
    window_state_ = state;
    Changed(Property::WindowState);
}

WindowHandle TForm::Handle()
{
    // Makes the windows without showing the form; without a backend the answer is None.
    if (!Peer() && HasApplication())
        if (PeerFactory* peers = Application().Peers()) CreatePeers(*peers);
    return Peer() ? Peer()->Handle() : WindowHandle::None;
}

void TForm::Hide()
{
    if (!visible_) return;
    // Cleared before OnHide runs, so a Hide from that handler returns at once.
    visible_ = false;
    Changed(Property::Visible);
    Fire(OnHide, *this);
    // Hiding a modal form has to end its loop; without a result ShowModal would go on waiting for
    // a form that is no longer on screen.
    if (modal_ && modal_result_ == mrNone) modal_result_ = mrCancel;
    Application().FormHidden(*this);
}

void TForm::SetVisible(bool visible)
{
    if (visible)
        Show();
    else
        Hide();
}

void TForm::BringToFront()
{
    if (!visible_) return;
    TApplication& app = Application();
    app.FormShown(*this);
    if (app.ActiveForm() == this)
        Changed(Property::Active);  // its window comes to the front again
    else
        app.Activate(this);
}

void TForm::Close()
{
    // The modal loop asks CloseQuery and fires OnClose itself; doing it here too would run the
    // handlers twice.
    if (modal_) {
        modal_result_ = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = TCloseAction::Hide;
    Fire(OnClose, *this, action);
    // Forms live as long as their owner; "free" hides them like "hide".
    if (action == TCloseAction::Hide || action == TCloseAction::Free) Hide();
}

bool TForm::CloseQuery()
{
    bool can_close = true;
    Fire(OnCloseQuery, *this, can_close);
    return can_close;
}

TModalResult TForm::ShowModal()
{
    assert(!modal_ && "a form is shown modally once at a time");
    TApplication& app = Application();
    modal_result_ = mrNone;
    modal_owner_ = app.ActiveForm() != this ? app.ActiveForm() : nullptr;
    modal_ = true;
    // Pushed before Show and popped in end_modal on both ways out, the normal one and the
    // exception.
    app.PushModal(*this);
    const std::string waiting_for = "the user to close the modal form " + Name() + " (caption \"" + Caption() + "\")";
    auto end_modal = [&] {
        // The others take input again before the form goes, so that the system hands
        // the activation back to the owner rather than to another program.
        TForm* owner = modal_owner_;
        app.PopModal(*this);
        Hide();
        modal_ = false;
        modal_owner_ = nullptr;
        if (owner && owner->AcceptsInput() && app.ActiveForm() != owner) owner->BringToFront();
    };
    try {
        Show();
        for (;;) {
            if (modal_result_ != mrNone) {
                TCloseAction action = TCloseAction::Hide;
                if (CloseQuery())
                    Fire(OnClose, *this, action);
                else
                    action = TCloseAction::None;
                // A refused close clears the result and waits on. If the form was hidden
                // meanwhile, the loop ends even though CloseQuery said no.
                if (action != TCloseAction::None || !visible_) break;
                modal_result_ = mrNone;
            }
            app.HandleMessage(waiting_for);
        }
    } catch (...) {
        end_modal();
        throw;
    }
    // Taken before end_modal, whose Hide fires OnHide, so a handler there can no longer change the
    // answer.
    const TModalResult result = modal_result_;
    end_modal();
    return result;
}

void TForm::SetBorderStyle(TBorderStyle style)
{
    border_style_ = style;
    Changed(Property::Style);
}

void TForm::SetFormStyle(TFormStyle style)
{
    form_style_ = style;
    Changed(Property::Style);
}

void TForm::SetClientSize(int width, int height)
{
    client_width_ = width;
    client_height_ = height;
    Changed(Property::Bounds);
}

TButton* TForm::DefaultButton()
{
    return static_cast<TButton*>(FindInTree(*this, [](TControl& c) {
        // The Kind test comes first and makes the casts valid; CanFocus passes over a disabled or
        // hidden button.
        return c.Kind() == ControlKind::Button && static_cast<TButton&>(c).Default() && c.CanFocus();
    }));
}

TButton* TForm::CancelButton()
{
    return static_cast<TButton*>(FindInTree(*this, [](TControl& c) {
        return c.Kind() == ControlKind::Button && static_cast<TButton&>(c).Cancel() && c.CanFocus();
    }));
}

bool TForm::AcceptsInput() const
{
    return visible_ && Enabled() && !disabled_by_modal_;
}

bool TForm::HandleDialogKey(TKey key, TShiftState shift)
{
    TControl* target = active_control_ ? active_control_ : this;
    // The focused control has first claim: a memo that wants returns keeps Enter from the default
    // button.
    if (target->WantsKey(key)) return false;
    if (const std::optional<bool> forward = PageKeyDirection(key, shift)) {
        TPageControl* pages = PagesForKeys();
        if (!pages) return false;
        pages->SelectNextPage(*forward);
        return true;
    }
    if (key == vk::Tab && (shift & (ssCtrl | ssAlt)) == 0) {
        SelectNext((shift & ssShift) == 0);
        return true;
    }
    if ((key != vk::Return && key != vk::Escape) || shift != ssNone) return false;
    // Escape looks for the cancel button. Enter presses the focused button, and the default one
    // only when the focus is elsewhere.
    TButton* button = nullptr;
    if (key == vk::Escape)
        button = CancelButton();
    else if (target->Kind() == ControlKind::Button)
        button = static_cast<TButton*>(target);
    else
        button = DefaultButton();
    if (!button) return false;
    button->Click();
    return true;
}

// A handler consumes a key by setting it to 0. With key preview the form's OnKeyDown runs first
// and can keep the key from the control.
bool TForm::HandleKeyDown(TKey key, TShiftState shift)
{
    TControl* target = active_control_ ? active_control_ : this;
    if (key_preview_ && target != this) {
        Fire(OnKeyDown, *this, key, shift);
        if (key == 0) return true;
    }
    Fire(target->OnKeyDown, *target, key, shift);
    return key == 0;
}

char TForm::HandleChar(char ch)
{
    TControl* target = active_control_ ? active_control_ : this;
    if (key_preview_ && target != this) {
        Fire(OnKeyPress, *this, ch);
        if (ch == 0) return 0;
    }
    Fire(target->OnKeyPress, *target, ch);
    // Accelerators are tried only after the handlers let the character pass, and space and control
    // characters are never one.
    if (ch != 0 && static_cast<unsigned char>(ch) > ' ' && !target->TakesCharacters() && HandleAccelerator(ch))
        return 0;
    return ch != 0 ? target->FilterChar(ch) : 0;
}

bool TForm::HandleSysChar(char ch)
{
    // A hot key field took Alt with the key as a combination to record; it is no
    // accelerator there.
    if (active_control_ && active_control_->Kind() == ControlKind::HotKey) return true;
    // AcceleratorOf answers 0 for a caption without an accelerator, so 0 must not be looked up.
    return ch != 0 && HandleAccelerator(ch);
}

TPageControl* TForm::PagesForKeys()
{
    // The innermost page control around the focus wins; otherwise the first one showing on the
    // form is taken.
    for (TControl* c = active_control_; c; c = c->Parent())
        if (c->Kind() == ControlKind::PageControl) return static_cast<TPageControl*>(c);
    return static_cast<TPageControl*>(
        FindInTree(*this, [](TControl& c) { return c.Kind() == ControlKind::PageControl && c.Showing(); }));
}

bool TForm::HandleAccelerator(char ch)
{
    const char wanted = AcceleratorChar(ch);
    TControl* found = FindInTree(*this, [wanted](TControl& c) {
        return c.Showing() && c.EnabledInTree() && AcceleratorOf(c.Caption()) == wanted;
    });
    // Only the first match counts: when its Accelerate does nothing, no later control is tried.
    return found && found->Accelerate();
}

void TForm::HandleActivate(bool active)
{
    TApplication& app = Application();
    // A deactivation counts only while this form is still the active one, so it cannot clear a
    // form activated in the meantime.
    if (active) {
        if (visible_) app.Activate(this);
    } else if (app.ActiveForm() == this) {
        app.Activate(nullptr);
    }
}

TControl* TForm::FirstFocusable()
{
    return FindInTree(*this, [](TControl& c) { return c.CanFocus(); });
}

TControl* TForm::NextFocusable(const TControl& control)
{
    bool passed = false;
    return FindInTree(*this, [&](TControl& c) {
        // Parents are visited before their children, so controls standing on this one count as
        // after it. The search does not wrap to the start.
        if (&c == &control) {
            passed = true;
            return false;
        }
        return passed && c.CanFocus();
    });
}

void TForm::SelectNext(bool forward)
{
    std::vector<TControl*> order;
    FindInTree(*this, [&](TControl& c) {
        if (c.CanFocus()) order.push_back(&c);
        return false;
    });
    if (order.empty()) return;
    auto it = std::find(order.begin(), order.end(), active_control_);
    std::size_t next = 0;
    if (it == order.end()) {
        next = forward ? 0 : order.size() - 1;
    } else {
        const auto at = static_cast<std::size_t>(it - order.begin());
        // Adding the size before subtracting keeps the unsigned index from wrapping: of three
        // controls, back from 0 gives (0 + 3 - 1) % 3 = 2, and forward from 2 gives 3 % 3 = 0.
        next = forward ? (at + 1) % order.size() : (at + order.size() - 1) % order.size();
    }
    MoveFocus(order[next]);
}

void TForm::MoveFocus(TControl* to)
{
    TControl* from = active_control_;
    if (to == from) return;
    // Set before any handler runs, so OnExit and OnEnter already see the new focus.
    active_control_ = to;
    if (to) to->Changed(Property::Focus);
    // Exits run from the old control up to the first container that also holds the new
    // one; enters run from below that container down to the new control.
    const TControl* common = from;
    while (common && !Contains(*common, to)) common = common->Parent();
    // From an edit on one panel to an edit on another, OnExit runs for the edit and its panel,
    // then OnEnter for the other panel and its edit. Between two edits on the same panel, the
    // panel gets neither.
    for (TControl* c = from; c && c != common && c != this; c = c->Parent()) {
        Fire(c->OnExit, *c);
        if (active_control_ != to) return;  // a handler moved the focus on
    }
    std::vector<TControl*> path;
    for (TControl* c = to; c && c != common && c != this; c = c->Parent()) path.push_back(c);
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        Fire((*it)->OnEnter, **it);
        // The nested MoveFocus fired its own events, so the rest of this path is out of date.
        if (active_control_ != to) return;
    }
}

void TForm::ForgetControl(TControl& control)
{
    // Also covers a focused control standing on the given one; no OnExit fires.
    if (Contains(control, active_control_)) active_control_ = nullptr;
}

}  // namespace tarvolino
