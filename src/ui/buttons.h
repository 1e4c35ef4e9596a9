// Push buttons, check boxes and radio buttons.
#pragma once

#include "ui/control.h"

namespace tarvolino {

class TButton : public TControl {
public:
    TButton(TControl* parent, std::string name) : TControl(parent, std::move(name), ControlKind::Button) {}

    // Enter presses the default button when the focus is not on another button.
    bool Default() const { return default_; }
    void SetDefault(bool on);
    // Esc presses the cancel button.
    bool Cancel() const { return cancel_; }
    void SetCancel(bool on) { cancel_ = on; }
    // A click sets the form's ModalResult to this value when it is not mrNone.
    TModalResult ModalResult() const { return modal_result_; }
    void SetModalResult(TModalResult result) { modal_result_ = result; }

    void Click() override;

private:
    bool default_ = false;
    bool cancel_ = false;
    TModalResult modal_result_ = mrNone;
};

class TCheckBox : public TControl {
public:
    TCheckBox(TControl* parent, std::string name) : TControl(parent, std::move(name), ControlKind::CheckBox) {}

    bool Checked() const { return checked_; }
    // Fires OnClick when the value changes.
    void SetChecked(bool checked);
    // Toggles, as a click does.
    void Click() override { SetChecked(!checked_); }
    bool DefaultKeyDown(TKey key, TShiftState shift) override;

private:
    bool checked_ = false;
};

// Radio buttons with the same parent form one group: ticking one unticks the others.
class TRadioButton : public TControl {
public:
    TRadioButton(TControl* parent, std::string name) : TControl(parent, std::move(name), ControlKind::RadioButton) {}

    bool Checked() const { return checked_; }
    // Ticking unticks the siblings silently and fires OnClick; unticking fires nothing.
    void SetChecked(bool checked);
    void Click() override { SetChecked(true); }

private:
    bool checked_ = false;
};

}  // namespace tarvolino
