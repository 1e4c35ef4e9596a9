/*
 * Keeps tray icons in a list where owner and id together form the key. Add, Modify and Click look
 * the pair up through Find, while Delete compares it itself. Click calls the stored handler
 * directly, so the handler has finished when Click returns.
 */
#include "platform/headless/headless_tray_icons.h"

#include <algorithm>

namespace tarvolino {

const TrayIconData* HeadlessTrayIcons::Find(WindowHandle owner, unsigned id) const
{
    const auto found = std::find_if(icons_.begin(), icons_.end(),
                                    [&](const TrayIconData& i) { return i.owner == owner && i.id == id; });
    return found == icons_.end() ? nullptr : &*found;
}

bool HeadlessTrayIcons::Add(const TrayIconData& icon)
{
    if (Find(icon.owner, icon.id)) return false;
    icons_.push_back(icon);
    return true;
}

bool HeadlessTrayIcons::Modify(const TrayIconData& icon)
{
    // Find is const but this method is not, so the entry may be written; the whole record is
    // replaced, handler included.
    auto* found = const_cast<TrayIconData*>(Find(icon.owner, icon.id));
    if (!found) return false;
    *found = icon;
    return true;
}

bool HeadlessTrayIcons::Delete(WindowHandle owner, unsigned id)
{
    return std::erase_if(icons_, [&](const TrayIconData& i) { return i.owner == owner && i.id == id; }) > 0;
}

bool HeadlessTrayIcons::Click(WindowHandle owner, unsigned id, unsigned mouseMessage)
{
    const TrayIconData* icon = Find(owner, id);
    if (!icon) return false;
    const auto onMouse = icon->onMouse;  // the handler may delete the icon
    if (onMouse) onMouse(mouseMessage);
    // An icon without a handler still counts as clicked.
    return true;
}

}  // namespace tarvolino
