// List box and combo box. Setting ItemIndex fires nothing; a pick by the user fires
// OnClick (list box) or OnClick then OnChange (combo box). Owner-drawn lists paint each
// row through OnDrawItem with the row's rectangle and state.
#pragma once

#include "ui/canvas.h"
#include "ui/control.h"

#include <string>
#include <vector>

namespace tarvolino {

enum TOwnerDrawState : unsigned { odNone = 0, odSelected = 1, odFocused = 2, odComboBoxEdit = 4 };
using TOwnerDrawStates = unsigned;

using TDrawItemEvent =
    std::function<void(TComponent& control, int index, TCanvas& canvas, TRect rect, TOwnerDrawStates state)>;

class TListControl : public TControl {
public:
    TListControl(TControl* parent, std::string name, ControlKind kind);

    int ItemCount() const { return static_cast<int>(items_.size()); }
    // The text and the number kept with row `index`; asserts a valid index.
    const std::string& Item(int index) const;
    int ItemData(int index) const;
    std::vector<std::string> Items() const;
    int AddItem(std::string_view text, int data = 0);
    void InsertItem(int index, std::string_view text, int data = 0);
    // Removing the selected row leaves no selection; rows after it move up.
    void DeleteItem(int index);
    void ClearItems();
    void SetItems(const std::vector<std::string>& items);
    // The first row with that text, compared without regard to case; -1 when none.
    int IndexOf(std::string_view text) const;
    // The first row that keeps that number; -1 when none.
    int IndexOfData(int data) const;

    int ItemIndex() const { return item_index_; }
    // An index outside the rows means no selection (-1).
    virtual void SetItemIndex(int index);

    bool OwnerDraw() const { return owner_draw_; }
    void SetOwnerDraw(bool on);
    int ItemHeight() const { return item_height_; }
    void SetItemHeight(int height);
    TDrawItemEvent OnDrawItem;
    // Paints row `index` into `canvas` (the owner-draw handler, or the row's text); the
    // canvas comes with the row's colours, the highlight's when it is selected.
    void DrawItem(int index, TCanvas& canvas, TRect rect, TOwnerDrawStates state);

    // Input entry point: the user picked row `index`.
    virtual void HandlePick(int index) = 0;
    bool DefaultKeyDown(TKey key, TShiftState shift) override;

private:
    struct Row {
        std::string text;
        int data;
    };
    std::vector<Row> items_;
    int item_index_ = -1;
    bool owner_draw_ = false;
    int item_height_ = 16;
};

class TListBox : public TListControl {
public:
    TListBox(TControl* parent, std::string name) : TListControl(parent, std::move(name), ControlKind::ListBox) {}
    void HandlePick(int index) override;
};

enum class TComboBoxStyle { DropDown, DropDownList };

// A combo box; as a drop-down list its Text is the selected row's text, as a drop-down
// its Text is what its field shows (a picked row's text or what the user typed).
class TComboBox : public TListControl {
public:
    TComboBox(TControl* parent, std::string name) : TListControl(parent, std::move(name), ControlKind::ComboBox) {}

    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle style);
    int DropDownCount() const { return drop_down_count_; }
    void SetDropDownCount(int count) { drop_down_count_ = count; }
    void SetItemIndex(int index) override;

    TNotifyEvent OnChange;
    void HandlePick(int index) override;
    // Input entry point of the drop-down style: the user changed the text in the box's
    // own field. No row stays selected; fires OnChange. A drop-down list has no field.
    void HandleTextChanged(std::string_view text);
    // Typing in the field adds at its end; Backspace takes the last character away.
    void DefaultChar(char ch) override;

    // Whether the list is dropped down now. Input entry point: the list opened or closed
    // (the user's click, or the window's own reasons).
    bool DroppedDown() const { return dropped_down_; }
    void HandleDropDown(bool dropped) { dropped_down_ = dropped; }
    // While the list is open, Esc and Enter close it instead of pressing the dialog's
    // buttons.
    bool WantsKey(TKey key) const override;
    bool DefaultKeyDown(TKey key, TShiftState shift) override;

private:
    TComboBoxStyle style_ = TComboBoxStyle::DropDown;
    int drop_down_count_ = 8;
    bool dropped_down_ = false;
};

}  // namespace tarvolino
