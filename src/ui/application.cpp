/*
 * Keeps the process-wide application object: it pumps the message loop, routes exceptions and
 * tracks which forms exist, are shown, active or modal. Dispatching runs inside a DispatchScope,
 * and components given to ReleaseLater are destroyed when the outermost scope ends, so a handler
 * can release the object it is running in. The form lists hold plain pointers, which is why
 * RemoveForm must run before a form is gone.
 */
#include "ui/application.h"

#include "ui/component.h"
#include "ui/form.h"

#include <algorithm>
#include <cassert>

namespace tarvolino {

namespace {

TApplication* current_application = nullptr;

template <class T>
void Erase(std::vector<T*>& list, const T* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

TApplication& Application()
{
    assert(current_application && "no application object exists");
    return *current_application;
}

bool HasApplication()
{
    return current_application != nullptr;
}

TApplication::TApplication(MessageLoop& loop, PeerFactory* peers) : loop_(loop), peers_(peers)
{
    assert(!current_application && "one application object at a time");
    current_application = this;
}

TApplication::~TApplication()
{
    // Freed while current_application is still set, because the destructors of these components
    // may call Application().
    released_.clear();
    current_application = nullptr;
}

void TApplication::Run()
{
    while (!terminated_) HandleMessage("the next message of the main loop (nothing ended it)");
}

std::vector<TRect> TApplication::WorkAreas() const
{
    return peers_ != nullptr ? peers_->WorkAreas() : work_areas_;
}

void TApplication::ProcessMessages()
{
    DispatchScope scope;
    loop_.ProcessPending();
}

void TApplication::HandleMessage(std::string_view waiting_for)
{
    DispatchScope scope;
    loop_.WaitAndDispatch(waiting_for);
}

void TApplication::Post(std::function<void()> event)
{
    loop_.Post([this, event = std::move(event)] {
        DispatchScope scope;
        try {
            event();
        } catch (...) {
            // The scope is still open here, so released components stay alive while the exception
            // is handled.
            HandleException(std::current_exception());
        }
    });
}

void TApplication::HandleException(std::exception_ptr error)
{
    if (OnException) {
        Fire(OnException, error);
        return;
    }
    // With no handler and no message boxes the error goes on to the caller.
    if (!exception_boxes_) std::rethrow_exception(error);
    std::string text = "Unknown error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        text = e.what();
    } catch (...) {}
    exception_boxes_->Show(WindowHandle::None, text, title_, MbOk | MbIconStop);
}

void TApplication::HandleActivate(bool active)
{
    if (active_ == active) return;
    active_ = active;
    Fire(active ? OnActivate : OnDeactivate);
}

TForm* TApplication::FindForm(std::string_view name) const
{
    for (TForm* form : forms_)
        if (form->Name() == name) return form;
    return nullptr;
}

// Called outside a dispatch, the component waits until the next one ends or the application is
// destroyed.
void TApplication::ReleaseLater(std::unique_ptr<TComponent> component)
{
    released_.push_back(std::move(component));
}

void TApplication::AddForm(TForm& form)
{
    forms_.push_back(&form);
}

void TApplication::RemoveForm(TForm& form)
{
    Erase(forms_, &form);
    Erase(z_order_, &form);
    Erase(modal_forms_, &form);
    disabled_.erase(std::remove_if(disabled_.begin(), disabled_.end(),
                                   [&](const Disabled& d) { return d.modal == &form || d.disabled == &form; }),
                    disabled_.end());
    if (active_form_ == &form) active_form_ = nullptr;
    if (main_form_ == &form) main_form_ = nullptr;
}

void TApplication::FormShown(TForm& form)
{
    // The back of z_order_ is the top; erasing first keeps a form from standing there twice.
    Erase(z_order_, &form);
    z_order_.push_back(&form);
}

void TApplication::FormHidden(TForm& form)
{
    Erase(z_order_, &form);
    if (active_form_ != &form) return;
    // The window below takes over, as when the system hides the active window.
    TForm* next = nullptr;
    for (auto it = z_order_.rbegin(); it != z_order_.rend() && !next; ++it)
        if ((*it)->AcceptsInput()) next = *it;
    Activate(next);
}

void TApplication::Activate(TForm* form)
{
    if (form == active_form_) return;
    TForm* previous = active_form_;
    active_form_ = form;
    if (form) form->Changed(Property::Active);
    if (previous) {
        previous->active_ = false;
        Fire(previous->OnDeactivate, *previous);
    }
    // A handler above may have called Activate again. If A gives way to B and A's OnDeactivate
    // activates C, active_form_ is C by now and B must not be marked active.
    if (form && active_form_ == form) {
        form->active_ = true;
        Fire(form->OnActivate, *form);
    }
}

void TApplication::PushModal(TForm& form)
{
    // Every other form on screen is disabled while the modal form is up.
    for (TForm* other : forms_)
        if (other != &form && other->Visible() && !other->disabled_by_modal_) {
            other->disabled_by_modal_ = true;
            // Remembers which modal form disabled which. If A disabled M and then B opens on top,
            // just A is recorded for B, so closing B enables A and leaves M disabled.
            disabled_.push_back({&form, other});
            other->Changed(Property::Enabled);
        }
    modal_forms_.push_back(&form);
}

void TApplication::PopModal(TForm& form)
{
    Erase(modal_forms_, &form);
    for (auto it = disabled_.begin(); it != disabled_.end();) {
        if (it->modal == &form) {
            TForm* enabled = it->disabled;
            enabled->disabled_by_modal_ = false;
            it = disabled_.erase(it);
            enabled->Changed(Property::Enabled);
        } else {
            ++it;
        }
    }
}

void TApplication::LeaveDispatch()
{
    assert(dispatch_depth_ > 0);
    // Nested scopes, as when a handler calls ProcessMessages, free nothing; outer frames may still
    // use released objects.
    if (--dispatch_depth_ != 0) return;
    // Freeing may release more (destructors of released objects); drain until empty.
    while (!released_.empty()) {
        auto batch = std::move(released_);
        // A moved-from vector has no guaranteed content, so it is emptied before destructors in
        // batch can add to it.
        released_.clear();
        batch.clear();
    }
}

// Without an application the scope does nothing.
DispatchScope::DispatchScope() : app_(HasApplication() ? &Application() : nullptr)
{
    if (app_) ++app_->dispatch_depth_;
}

DispatchScope::~DispatchScope()
{
    if (app_) app_->LeaveDispatch();
}

}  // namespace tarvolino
