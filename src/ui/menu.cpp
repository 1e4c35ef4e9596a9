/*
 * Holds a menu as a tree of items under one root, each item with a pointer to its menu, through
 * which changes reach the peer. A popup fires OnPopup, gets its peer if it has none, shows it and
 * clicks the picked item. Deleted items are cut off from the menu at once but destroyed later.
 */
#include "ui/menu.h"

#include "ui/application.h"

#include <cassert>

namespace tarvolino {

TMenuItem::TMenuItem(TMenu* menu, TMenuItem* parent, std::string name)
    : TComponent(std::move(name)), menu_(menu), parent_(parent)
{}

TMenuItem::~TMenuItem()
{
    while (!items_.empty()) items_.pop_back();
}

void TMenuItem::Changed(MenuProperty property)
{
    // Without a menu or a peer, the change stays in the item's fields only.
    if (menu_ && menu_->Peer()) menu_->Peer()->Sync(*this, property);
}

void TMenuItem::SetCaption(std::string_view caption)
{
    caption_ = caption;
    Changed(MenuProperty::Caption);
}

void TMenuItem::SetChecked(bool checked)
{
    if (checked_ == checked) return;
    checked_ = checked;
    Changed(MenuProperty::Checked);
    // Checking one radio item clears the checked ones of the same group under the same parent.
    // Unchecking stops here, so a group may have none checked.
    if (!checked || !radio_item_ || !parent_) return;
    for (auto& sibling : parent_->items_)
        if (sibling.get() != this && sibling->radio_item_ && sibling->group_index_ == group_index_ &&
            sibling->checked_) {
            // Written directly rather than through SetChecked, as this item is already the checked
            // one.
            sibling->checked_ = false;
            sibling->Changed(MenuProperty::Checked);
        }
}

void TMenuItem::SetDefault(bool on)
{
    default_ = on;
    Changed(MenuProperty::Default);
}

void TMenuItem::SetEnabled(bool on)
{
    enabled_ = on;
    Changed(MenuProperty::Enabled);
}

void TMenuItem::SetVisible(bool on)
{
    visible_ = on;
    Changed(MenuProperty::Visible);
}

void TMenuItem::SetShortCut(TShortCut shortcut)
{
    shortcut_ = shortcut;
    Changed(MenuProperty::ShortCut);
}

TMenuItem& TMenuItem::Items(int index) const
{
    assert(index >= 0 && index < Count() && "menu item index inside the menu");
    return *items_[static_cast<std::size_t>(index)];
}

TMenuItem& TMenuItem::Add(std::string name, std::string_view caption)
{
    return Insert(Count(), std::move(name), caption);
}

TMenuItem& TMenuItem::Insert(int index, std::string name, std::string_view caption)
{
    assert(index >= 0 && index <= Count() && "insert position inside the menu");
    auto item = std::make_unique<TMenuItem>(menu_, this, std::move(name));
    // Set without SetCaption, so the peer gets one Items change from the parent once the item is
    // in place.
    item->caption_ = caption;
    TMenuItem& added = *item;
    items_.insert(items_.begin() + index, std::move(item));
    Changed(MenuProperty::Items);
    return added;
}

void TMenuItem::Delete(int index)
{
    assert(index >= 0 && index < Count() && "menu item index inside the menu");
    // Taken out before the erase, so the item is still alive while the peer syncs the shortened
    // list. Release is deferred because the item's own click handler may be what deletes it.
    std::unique_ptr<TMenuItem> removed = std::move(items_[static_cast<std::size_t>(index)]);
    items_.erase(items_.begin() + index);
    Changed(MenuProperty::Items);
    removed->parent_ = nullptr;
    removed->Detach();
    Application().ReleaseLater(std::move(removed));
}

void TMenuItem::Detach()
{
    menu_ = nullptr;
    // Each descendant holds its own menu pointer, so all must be cleared or a late change would
    // still reach the peer.
    for (auto& item : items_) item->Detach();
}

void TMenuItem::Clear()
{
    while (Count() > 0) Delete(Count() - 1);
}

// Searches depth first, starting with this item itself; the first match wins when names repeat.
TMenuItem* TMenuItem::Find(std::string_view name)
{
    if (Name() == name) return this;
    for (auto& item : items_)
        if (TMenuItem* found = item->Find(name)) return found;
    return nullptr;
}

void TMenuItem::Click()
{
    if (enabled_) Fire(OnClick, *this);
}

// The root item shares the menu's name, so Find on the root with that name returns the root.
TMenu::TMenu(TForm* owner, std::string name) : TComponent(name), owner_(owner), root_(this, nullptr, name) {}

void TMenu::CreatePeer(PeerFactory& factory)
{
    if (!peer_) peer_ = factory.CreateMenuPeer(*this);
}

TMenuItem* TPopupMenu::Pick(int x, int y)
{
    last_popup_ = {x, y};
    // Fired before the peer is created or shown, so a handler can still adjust the items.
    Fire(OnPopup, *this);
    if (HasApplication() && Application().Peers()) CreatePeer(*Application().Peers());
    return Peer() ? Peer()->Popup({x, y}) : nullptr;
}

void TPopupMenu::Popup(int x, int y)
{
    // Items deleted while the menu is open stay alive until it has closed.
    DispatchScope scope;
    // The scope is still open during the click, and a disabled item fires nothing.
    if (TMenuItem* picked = Pick(x, y)) picked->Click();
}

}  // namespace tarvolino
