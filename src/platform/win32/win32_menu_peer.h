// A menu of the toolkit (a form's main menu or a popup menu) as a system menu.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "platform/win32/boundary_exceptions.h"
#include "platform/win32/wide_text.h"
#include "ui/menu.h"
#include "ui/peer.h"

namespace tarvolino::win32_toolkit {

class Win32MenuPeer final : public MenuPeer {
public:
    explicit Win32MenuPeer(TMenu& menu) : menu_(menu) { Rebuild(); }
    ~Win32MenuPeer() override
    {
        Detach();
        if (handle_ != nullptr) DestroyMenu(handle_);
    }

    // While the popup is open the system works on the shown menu: changes wait for it
    // to close.
    void Sync(TMenuItem&, MenuProperty) override
    {
        if (open_) {
            stale_ = true;
            return;
        }
        Rebuild();
    }

    TMenuItem* Popup(TPoint at) override
    {
        if (open_) return nullptr;  // one popup of a menu at a time
        HWND owner = OwnerWindow();
        bool own_window = owner == nullptr;
        if (own_window) {
            owner = CreateWindowExW(0, kFormClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
        }
        // The menu closes when the user clicks elsewhere only if its window is in front.
        SetForegroundWindow(owner);
        open_ = true;
        UINT command = static_cast<UINT>(
            TrackPopupMenu(handle_, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, owner, nullptr));
        open_ = false;
        PostMessageW(owner, WM_NULL, 0, 0);
        if (own_window) DestroyWindow(owner);
        // The pick refers to the menu as it was shown; an item removed meanwhile is gone.
        TMenuItem* picked = nullptr;
        if (auto found = commands_.find(command); command != 0 && found != commands_.end() && Contains(found->second)) {
            picked = found->second;
        }
        if (stale_) {
            stale_ = false;
            Rebuild();
        }
        return picked != nullptr && picked->Visible() && picked->Enabled() ? picked : nullptr;
    }

    // A menu command arrived at the owner form.
    bool Pick(UINT command)
    {
        auto found = commands_.find(command);
        if (found == commands_.end()) return false;
        TMenuItem* item = found->second;
        item->Click();
        return true;
    }

    HMENU handle() const { return handle_; }
    static Win32MenuPeer* ForCommand(UINT command)
    {
        for (Win32MenuPeer* peer : All()) {
            if (peer->commands_.count(command)) return peer;
        }
        return nullptr;
    }

private:
    static std::vector<Win32MenuPeer*>& All()
    {
        static std::vector<Win32MenuPeer*> all;
        return all;
    }

    HWND OwnerWindow() const { return menu_.Owner() != nullptr ? PeerWindow(*menu_.Owner()) : nullptr; }
    bool IsMain() const { return dynamic_cast<TMainMenu*>(&menu_) != nullptr; }

    void Detach()
    {
        auto& all = All();
        all.erase(std::remove(all.begin(), all.end(), this), all.end());
        if (IsMain()) {
            if (HWND owner = OwnerWindow(); owner != nullptr && GetMenu(owner) == handle_) SetMenu(owner, nullptr);
        }
    }

    void Rebuild()
    {
        Detach();
        HMENU old = handle_;
        commands_.clear();
        handle_ = IsMain() ? CreateMenu() : CreatePopupMenu();
        Fill(handle_, menu_.Items());
        All().push_back(this);
        if (IsMain()) {
            if (HWND owner = OwnerWindow()) SetMenu(owner, handle_);
        }
        if (old != nullptr) DestroyMenu(old);
    }

    void Fill(HMENU target, TMenuItem& parent)
    {
        static UINT next_command = 0x8000;
        for (int i = 0; i < parent.Count(); ++i) {
            TMenuItem& item = parent.Items(i);
            if (!item.Visible()) continue;
            if (item.IsSeparator()) {
                AppendMenuW(target, MF_SEPARATOR, 0, nullptr);
                continue;
            }
            std::string caption = item.Caption();
            if (item.ShortCut() != 0) caption.append("\t").append(item.ShortCutText());
            std::wstring wide = Wide(caption);
            UINT flags =
                MF_STRING | (item.Enabled() ? MF_ENABLED : MF_GRAYED) | (item.Checked() ? MF_CHECKED : MF_UNCHECKED);
            if (item.Count() > 0) {
                HMENU sub = CreatePopupMenu();
                Fill(sub, item);
                AppendMenuW(target, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), wide.c_str());
                continue;
            }
            UINT command = next_command++;
            if (next_command > 0xEFFF) next_command = 0x8000;
            commands_[command] = &item;
            AppendMenuW(target, flags, command, wide.c_str());
            if (item.RadioItem()) {
                MENUITEMINFOW info{};
                info.cbSize = sizeof info;
                info.fMask = MIIM_FTYPE;
                info.fType = MFT_STRING | MFT_RADIOCHECK;
                SetMenuItemInfoW(target, command, FALSE, &info);
            }
            if (item.Default()) SetMenuDefaultItem(target, command, FALSE);
        }
    }

    // Whether the item still belongs to this menu. The item may be gone, so it is looked
    // for, never read.
    bool Contains(const TMenuItem* item) const { return Holds(menu_.Items(), item); }
    static bool Holds(const TMenuItem& parent, const TMenuItem* item)
    {
        for (int i = 0; i < parent.Count(); ++i) {
            if (&parent.Items(i) == item || Holds(parent.Items(i), item)) return true;
        }
        return false;
    }

    TMenu& menu_;
    HMENU handle_ = nullptr;
    std::map<UINT, TMenuItem*> commands_;
    bool open_ = false;
    bool stale_ = false;
};

}  // namespace tarvolino::win32_toolkit
