// Label, image, up-down and hot key field.
#pragma once

#include "ui/canvas.h"
#include "ui/control.h"

namespace tarvolino {

class TCustomEdit;

class TLabel : public TControl {
public:
    TLabel(TControl* parent, std::string name) : TControl(parent, std::move(name), ControlKind::Label) {}

    bool AutoSize() const { return auto_size_; }
    void SetAutoSize(bool on) { auto_size_ = on; }
    bool WordWrap() const { return word_wrap_; }
    void SetWordWrap(bool on);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);

private:
    bool auto_size_ = true;
    bool word_wrap_ = false;
    bool transparent_ = false;
};

class TImage : public TControl {
public:
    TImage(TControl* parent, std::string name) : TControl(parent, std::move(name), ControlKind::Image) {}

    const TBitmap& Picture() const { return picture_; }
    void SetPicture(TBitmap picture);
    bool Center() const { return center_; }
    void SetCenter(bool on)
    {
        center_ = on;
        Changed(Property::Picture);
    }
    bool Stretch() const { return stretch_; }
    // Scales the picture to the control's size.
    void SetStretch(bool on)
    {
        stretch_ = on;
        Changed(Property::Picture);
    }

private:
    TBitmap picture_;
    bool center_ = false;
    bool stretch_ = false;
};

// An up-down: Position between Min and Max; with an associated edit, its text shows
// the position (writing it fires the edit's OnChange) and a click starts from the
// number in the edit. Setting Position in code fires no click.
class TUpDown : public TControl {
public:
    TUpDown(TControl* parent, std::string name) : TControl(parent, std::move(name), ControlKind::UpDown) {}

    int Min() const { return min_; }
    int Max() const { return max_; }
    void SetRange(int min, int max);
    int Position() const { return position_; }
    // Clamped to the range.
    void SetPosition(int position);
    int Increment() const { return increment_; }
    void SetIncrement(int increment) { increment_ = increment; }
    bool Wrap() const { return wrap_; }
    void SetWrap(bool on) { wrap_ = on; }
    TCustomEdit* Associate() const { return associate_; }
    void SetAssociate(TCustomEdit* edit);

    enum class TUDBtnType { Up, Down };
    std::function<void(TComponent& sender, TUDBtnType button)> OnClickButton;

    // Input entry point: the user clicked the up or down arrow.
    void HandleButtonClick(TUDBtnType button);

private:
    int Clamp(int value) const;

    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int increment_ = 1;
    bool wrap_ = false;
    TCustomEdit* associate_ = nullptr;
};

// Combinations of Shift, Ctrl and Alt, as a bit set, for a hot key field's rules.
enum THKComb : unsigned {
    hcNone = 1,
    hcShift = 2,
    hcCtrl = 4,
    hcAlt = 8,
    hcShiftCtrl = 16,
    hcShiftAlt = 32,
    hcCtrlAlt = 64,
    hcShiftCtrlAlt = 128
};
using THKInvalidKeys = unsigned;
THKComb CombinationOf(TShiftState shift);

// A hot key field: the user presses a key combination and the field takes it. A
// combination listed in InvalidKeys is taken with Modifiers instead of the keys held.
// Setting HotKey in code fires nothing; a key the user presses fires OnChange.
class THotKey : public TControl {
public:
    THotKey(TControl* parent, std::string name);

    TShortCut HotKey() const { return hot_key_; }
    void SetHotKey(TShortCut hot_key);
    THKInvalidKeys InvalidKeys() const { return invalid_keys_; }
    void SetInvalidKeys(THKInvalidKeys keys) { invalid_keys_ = keys; }
    TShiftState Modifiers() const { return modifiers_; }
    void SetModifiers(TShiftState modifiers) { modifiers_ = modifiers; }

    TNotifyEvent OnChange;

    // The field takes every key except Tab (which moves the focus).
    bool DefaultKeyDown(TKey key, TShiftState shift) override;
    bool WantsKey(TKey key) const override { return key != vk::Tab; }

private:
    TShortCut hot_key_ = 0;
    THKInvalidKeys invalid_keys_ = hcNone | hcShift;
    TShiftState modifiers_ = ssAlt;
};

// The settings dialog's rule: only Ctrl+Alt and Shift+Ctrl+Alt combinations; a key
// pressed with any other set of modifiers (or none) is taken with Ctrl+Alt.
void UseCtrlAltRule(THotKey& field);

}  // namespace tarvolino
