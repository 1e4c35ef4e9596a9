/*
 * Keeps rows of text and number plus one selected index, and announces each change through
 * Changed. Keys and user picks arrive at HandlePick, which sets the selection first and fires the
 * events afterwards, so handlers read the new state. Program code calls SetItemIndex, which is
 * virtual: the combo box extends it to carry the row's text into its field.
 */
#include "ui/lists.h"

#include "base/text_utils.h"

#include <cassert>

namespace tarvolino {

TListControl::TListControl(TControl* parent, std::string name, ControlKind kind)
    : TControl(parent, std::move(name), kind)
{
    SetColor(clWindow);
}

const std::string& TListControl::Item(int index) const
{
    assert(index >= 0 && index < ItemCount() && "row index inside the list");
    return items_[static_cast<std::size_t>(index)].text;
}

int TListControl::ItemData(int index) const
{
    assert(index >= 0 && index < ItemCount() && "row index inside the list");
    return items_[static_cast<std::size_t>(index)].data;
}

std::vector<std::string> TListControl::Items() const
{
    std::vector<std::string> texts;
    texts.reserve(items_.size());
    for (const Row& row : items_) texts.push_back(row.text);
    return texts;
}

int TListControl::AddItem(std::string_view text, int data)
{
    items_.push_back({std::string(text), data});
    Changed(Property::Items);
    return ItemCount() - 1;
}

void TListControl::InsertItem(int index, std::string_view text, int data)
{
    assert(index >= 0 && index <= ItemCount() && "insert position inside the list");
    items_.insert(items_.begin() + index, {std::string(text), data});
    // Keeps the same row selected: with row 2 selected, an insert at 2 moves the selection to 3.
    // With no selection (-1) the test fails for every valid position.
    if (item_index_ >= index) ++item_index_;
    Changed(Property::Items);
}

void TListControl::DeleteItem(int index)
{
    assert(index >= 0 && index < ItemCount() && "row index inside the list");
    items_.erase(items_.begin() + index);
    // The row is already gone here. The virtual call lets a combo box empty its text too; a later
    // selection only shifts, from 3 to 2 when row 1 goes, because the selected row itself is
    // unchanged.
    if (item_index_ == index)
        SetItemIndex(-1);
    else if (item_index_ > index)
        --item_index_;
    Changed(Property::Items);
}

void TListControl::ClearItems()
{
    items_.clear();
    // In a combo box this empties the text even when no row was selected, so typed text goes as
    // well.
    SetItemIndex(-1);
    Changed(Property::Items);
}

void TListControl::SetItems(const std::vector<std::string>& items)
{
    items_.clear();
    for (const std::string& text : items) items_.push_back({text, 0});
    SetItemIndex(-1);
    Changed(Property::Items);
}

int TListControl::IndexOf(std::string_view text) const
{
    const std::string wanted = LowerCaseLatin1(text);
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (LowerCaseLatin1(items_[i].text) == wanted) return static_cast<int>(i);
    return -1;
}

int TListControl::IndexOfData(int data) const
{
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].data == data) return static_cast<int>(i);
    return -1;
}

void TListControl::SetItemIndex(int index)
{
    // Normalised before the comparison, so with three rows and no selection, index 3 becomes -1
    // and nothing is announced.
    if (index < 0 || index >= ItemCount()) index = -1;
    if (index == item_index_) return;
    item_index_ = index;
    Changed(Property::ItemIndex);
}

void TListControl::SetOwnerDraw(bool on)
{
    owner_draw_ = on;
    Changed(Property::Style);
}

void TListControl::SetItemHeight(int height)
{
    item_height_ = height;
    Changed(Property::Style);
}

void TListControl::DrawItem(int index, TCanvas& canvas, TRect rect, TOwnerDrawStates state)
{
    // A selected row in the system's colours, as the system draws the rows it owns.
    canvas.font = Font();
    if (state & odSelected) canvas.font.color = clHighlightText;
    canvas.brush_color = (state & odSelected) ? clHighlight : Color();
    // The handler paints the whole row, background included; only the font and brush are prepared
    // for it.
    if (owner_draw_ && OnDrawItem) {
        Fire(OnDrawItem, *this, index, canvas, rect, state);
        return;
    }
    canvas.FillRect(rect);
    // An index outside the rows, such as -1, leaves just the filled background.
    if (index >= 0 && index < ItemCount()) canvas.TextAt(rect.left + 2, rect.top, Item(index));
}

bool TListControl::DefaultKeyDown(TKey key, TShiftState shift)
{
    if (shift != ssNone || ItemCount() == 0) return false;
    int index = item_index_;
    switch (key) {
    case vk::Up:
        // With no selection, Up and Down both land on row 0. At either end the index stays: in
        // three rows, Down on row 2 fails 3 < 3.
        index = index <= 0 ? 0 : index - 1;
        break;
    case vk::Down:
        index = index < 0 ? 0 : (index + 1 < ItemCount() ? index + 1 : index);
        break;
    case vk::Home:
        index = 0;
        break;
    case vk::End:
        index = ItemCount() - 1;
        break;
    default:
        return false;
    }
    // A key that moves nothing is still used up, but fires no events.
    if (index != item_index_) HandlePick(index);
    return true;
}

void TListBox::HandlePick(int index)
{
    // Picking the row already selected changes no index, yet the click event still fires.
    SetItemIndex(index);
    Fire(OnClick, *this);
}

void TComboBox::SetStyle(TComboBoxStyle style)
{
    style_ = style;
    Changed(Property::Style);
}

void TComboBox::SetItemIndex(int index)
{
    TListControl::SetItemIndex(index);
    // The text follows the selection without a change event.
    StoreText(ItemIndex() >= 0 ? Item(ItemIndex()) : std::string());
    Changed(Property::Text);
}

void TComboBox::HandlePick(int index)
{
    SetItemIndex(index);
    Fire(OnClick, *this);
    Fire(OnChange, *this);
}

void TComboBox::HandleTextChanged(std::string_view text)
{
    if (style_ != TComboBoxStyle::DropDown) return;
    // Calls the base version on purpose: the override would replace the field's text with an empty
    // string.
    TListControl::SetItemIndex(-1);
    StoreText(text);  // the field shows it already
    Fire(OnChange, *this);
}

void TComboBox::DefaultChar(char ch)
{
    if (style_ != TComboBoxStyle::DropDown) return;
    std::string text = Text();
    if (ch == '\b') {
        // Backspace in an empty field returns early, so OnChange does not fire.
        if (text.empty()) return;
        text.pop_back();
    } else if (static_cast<unsigned char>(ch) >= 32) {
        text += ch;
    } else {
        return;  // other control characters do not type
    }
    HandleTextChanged(text);
}

bool TComboBox::WantsKey(TKey key) const
{
    return dropped_down_ && (key == vk::Escape || key == vk::Return);
}

bool TComboBox::DefaultKeyDown(TKey key, TShiftState shift)
{
    // Tested before the list keys; closing leaves the selection and text alone. With a modifier
    // held, the list stays open.
    if (dropped_down_ && (key == vk::Escape || key == vk::Return) && shift == ssNone) {
        dropped_down_ = false;
        return true;
    }
    return TListControl::DefaultKeyDown(key, shift);
}

}  // namespace tarvolino
