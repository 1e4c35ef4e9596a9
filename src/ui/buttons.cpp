/*
 * Turns clicks and key presses into state changes. A changed value is stored and passed on with
 * Changed before OnClick fires, so a handler sees the new state.
 */
#include "ui/buttons.h"

#include "ui/form.h"

namespace tarvolino {

void TButton::SetDefault(bool on)
{
    if (default_ == on) return;
    default_ = on;
    Changed(Property::Default);
}

void TButton::Click()
{
    // The form gets the result before OnClick fires, so a handler that sets another one has the
    // last word.
    if (modal_result_ != mrNone)
        if (TForm* form = ParentForm()) form->SetModalResult(modal_result_);
    TControl::Click();
}

void TCheckBox::SetChecked(bool checked)
{
    if (checked_ == checked) return;
    checked_ = checked;
    Changed(Property::Checked);
    Fire(OnClick, *this);
}

bool TCheckBox::DefaultKeyDown(TKey key, TShiftState shift)
{
    if (key != vk::Space || shift != ssNone) return false;
    Click();
    return true;
}

void TRadioButton::SetChecked(bool checked)
{
    if (checked_ == checked) return;
    checked_ = checked;
    Changed(Property::Checked);
    // Unticking ends here, which can leave a group with no button ticked.
    if (!checked) return;
    for (auto& sibling : Parent()->Controls()) {
        if (sibling.get() == this || sibling->Kind() != ControlKind::RadioButton) continue;
        auto& radio = static_cast<TRadioButton&>(*sibling);
        if (radio.checked_) {
            radio.checked_ = false;
            radio.Changed(Property::Checked);
        }
    }
    Fire(OnClick, *this);
}

}  // namespace tarvolino
