// Main and popup menus. A menu owns its items; each item owns its sub-items in menu
// order. Setting Checked or any other property fires nothing; a click (the user's pick
// or Click in code) fires OnClick when the item is enabled.
#pragma once

#include "ui/component.h"
#include "ui/peer.h"
#include "ui/types.h"

#include <memory>
#include <string>
#include <vector>

namespace tarvolino {

class TForm;
class TMenu;

class TMenuItem : public TComponent {
public:
    TMenuItem(TMenu* menu, TMenuItem* parent, std::string name);
    ~TMenuItem() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string_view caption);
    // The translation key of the item.
    const std::string& Hint() const { return hint_; }
    void SetHint(std::string_view hint) { hint_ = hint; }
    bool Checked() const { return checked_; }
    // Checking a radio item unchecks the radio items of its group among its siblings.
    void SetChecked(bool checked);
    bool RadioItem() const { return radio_item_; }
    void SetRadioItem(bool on) { radio_item_ = on; }
    int GroupIndex() const { return group_index_; }
    void SetGroupIndex(int index) { group_index_ = index; }
    // The default item is shown in bold.
    bool Default() const { return default_; }
    void SetDefault(bool on);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool Visible() const { return visible_; }
    void SetVisible(bool on);
    TShortCut ShortCut() const { return shortcut_; }
    // Only shown beside the caption; the menu does not register it anywhere.
    void SetShortCut(TShortCut shortcut);
    std::string ShortCutText() const { return ShortCutToText(shortcut_); }
    bool IsSeparator() const { return caption_ == "-"; }

    TMenu* Menu() const { return menu_; }
    TMenuItem* Parent() const { return parent_; }
    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem& Items(int index) const;
    TMenuItem& Add(std::string name, std::string_view caption = {});
    TMenuItem& Insert(int index, std::string name, std::string_view caption = {});
    // The item leaves the menu at once and is freed when no handler can use it any more.
    void Delete(int index);
    void Clear();
    // This item or a sub-item with that name, depth first; nullptr when none.
    TMenuItem* Find(std::string_view name);

    TNotifyEvent OnClick;
    // Input entry point (and the program's own click): fires OnClick when enabled.
    void Click();

private:
    void Changed(MenuProperty property);
    void Detach();

    TMenu* menu_;
    TMenuItem* parent_;
    std::vector<std::unique_ptr<TMenuItem>> items_;
    std::string caption_;
    std::string hint_;
    bool checked_ = false;
    bool radio_item_ = false;
    int group_index_ = 0;
    bool default_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    TShortCut shortcut_ = 0;
};

class TMenu : public TComponent {
public:
    TMenu(TForm* owner, std::string name);

    TMenuItem& Items() { return root_; }
    const TMenuItem& Items() const { return root_; }
    TForm* Owner() const { return owner_; }
    MenuPeer* Peer() const { return peer_.get(); }
    void CreatePeer(PeerFactory& factory);

private:
    TForm* owner_;
    TMenuItem root_;
    std::unique_ptr<MenuPeer> peer_;
};

class TMainMenu : public TMenu {
public:
    using TMenu::TMenu;
};

class TPopupMenu : public TMenu {
public:
    using TMenu::TMenu;

    // Opens the menu at a screen point and returns when it closes, then runs the item
    // picked. The headless backend has no menu on screen: it records the point and
    // returns as if dismissed.
    void Popup(int x, int y);
    // Like Popup, but returns the item picked (null when none) for the caller to click
    // once it has done what must come first.
    TMenuItem* Pick(int x, int y);
    TNotifyEvent OnPopup;
    bool AutoPopup() const { return auto_popup_; }
    void SetAutoPopup(bool on) { auto_popup_ = on; }
    // Where the menu last opened; nullopt-like (-1, -1) before the first time.
    TPoint LastPopupPoint() const { return last_popup_; }

private:
    bool auto_popup_ = true;
    TPoint last_popup_{-1, -1};
};

}  // namespace tarvolino
