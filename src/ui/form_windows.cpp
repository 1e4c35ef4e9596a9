/*
 * Ties the life of a platform window to its form's peer: the constructor creates it with the
 * form's caption, Sync rewrites the title when the text changes, and the destructor destroys it.
 */
#include "ui/form_windows.h"

#include "ui/control.h"

namespace tarvolino {
namespace {

class FormWindowPeer final : public ControlPeer {
public:
    FormWindowPeer(TopLevelWindows& windows, TControl& form)
        : windows_(windows), form_(form), handle_(windows.Create(FormWindowClass, form.Caption(), {}))
    {}
    ~FormWindowPeer() override { windows_.Destroy(handle_); }

    void Sync(Property property) override
    {
        if (property == Property::Text) windows_.SetTitle(handle_, form_.Caption());
    }
    WindowHandle Handle() const override { return handle_; }

private:
    TopLevelWindows& windows_;
    TControl& form_;
    WindowHandle handle_;
};

}  // namespace

std::unique_ptr<ControlPeer> FormWindowPeers::CreatePeer(TControl& control)
{
    if (control.Kind() != ControlKind::Form) return nullptr;
    auto peer = std::make_unique<FormWindowPeer>(windows_, control);
    // Leaving here destroys the peer, so Destroy is then called with the None handle.
    if (peer->Handle() == WindowHandle::None) return nullptr;
    return peer;
}

}  // namespace tarvolino
