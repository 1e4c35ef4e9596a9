/*
 * Keeps the state of the label, image, up-down and hot key field, and reports each property set
 * here through Changed only after the new value is stored. For the up-down, range changes and
 * arrow clicks both end in SetPosition, the one place that clamps the value and rewrites the
 * associated edit. The hot key field turns a key press into a shortcut, first replacing modifier
 * sets it must not take.
 */
#include "ui/misc_controls.h"

#include "base/text_utils.h"
#include "ui/edits.h"

#include <charconv>

namespace tarvolino {

void TLabel::SetWordWrap(bool on)
{
    word_wrap_ = on;
    Changed(Property::Style);
}

void TLabel::SetTransparent(bool on)
{
    transparent_ = on;
    Changed(Property::Style);
}

void TImage::SetPicture(TBitmap picture)
{
    picture_ = std::move(picture);
    Changed(Property::Picture);
}

void TUpDown::SetRange(int min, int max)
{
    min_ = min;
    // A max below min collapses the range to min, so Clamp has ordered bounds: SetRange(5, 2)
    // gives 5 to 5.
    max_ = max < min ? min : max;
    SetPosition(position_);
}

int TUpDown::Clamp(int value) const
{
    return value < min_ ? min_ : (value > max_ ? max_ : value);
}

void TUpDown::SetPosition(int position)
{
    position_ = Clamp(position);
    Changed(Property::Position);
    if (associate_) associate_->SetText(IntToStr(position_));
}

void TUpDown::SetAssociate(TCustomEdit* edit)
{
    associate_ = edit;
    if (associate_) associate_->SetText(IntToStr(position_));
}

void TUpDown::HandleButtonClick(TUDBtnType button)
{
    int current = position_;
    if (associate_) {
        // The number in the edit, when it is one, is where the step starts.
        const std::string& text = associate_->Text();
        int parsed = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        // The whole text must parse: "12" starts the step at 12, while "12a" or an empty text
        // leaves it at position_.
        if (error == std::errc() && end == text.data() + text.size()) current = Clamp(parsed);
    }
    int next = button == TUDBtnType::Up ? current + increment_ : current - increment_;
    // Wrapping jumps to the other end and drops the excess: in 0 to 100 with increment 5, up from
    // 98 gives 103 and then 0. Without wrap, SetPosition clamps it to 100.
    if (wrap_ && next > max_)
        next = min_;
    else if (wrap_ && next < min_)
        next = max_;
    SetPosition(next);
    Fire(OnClickButton, *this, button);
    Fire(OnClick, *this);
}

THKComb CombinationOf(TShiftState shift)
{
    const bool s = (shift & ssShift) != 0, c = (shift & ssCtrl) != 0, a = (shift & ssAlt) != 0;
    if (s && c && a) return hcShiftCtrlAlt;
    if (c && a) return hcCtrlAlt;
    if (s && a) return hcShiftAlt;
    if (s && c) return hcShiftCtrl;
    if (a) return hcAlt;
    if (c) return hcCtrl;
    if (s) return hcShift;
    return hcNone;
}

THotKey::THotKey(TControl* parent, std::string name) : TControl(parent, std::move(name), ControlKind::HotKey)
{
    SetColor(clWindow);
}

void THotKey::SetHotKey(TShortCut hot_key)
{
    hot_key_ = hot_key;
    Changed(Property::HotKey);
}

bool THotKey::DefaultKeyDown(TKey key, TShiftState shift)
{
    // Modifier keys alone do not make a combination yet.
    if (key == vk::Shift || key == vk::Control || key == vk::Menu) return true;
    if (key == vk::Tab) return false;
    // With the default invalid_keys_ of 1 | 2 = 3, a plain F gives hcNone (1) and becomes Alt+F;
    // Ctrl+F gives 4, shares no bit and stays.
    if ((invalid_keys_ & CombinationOf(shift)) != 0) shift = modifiers_;
    SetHotKey(ShortCut(key, shift));
    Fire(OnChange, *this);
    return true;
}

void UseCtrlAltRule(THotKey& field)
{
    field.SetInvalidKeys(hcNone | hcShift | hcCtrl | hcAlt | hcShiftCtrl | hcShiftAlt);
    field.SetModifiers(ssCtrl | ssAlt);
}

}  // namespace tarvolino
