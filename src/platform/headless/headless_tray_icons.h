// Tray icons in memory; tests click them.
#pragma once

#include "platform/tray_icon.h"

#include <vector>

namespace tarvolino {

class HeadlessTrayIcons final : public TrayIcons {
public:
    bool Add(const TrayIconData& icon) override;
    bool Modify(const TrayIconData& icon) override;
    bool Delete(WindowHandle owner, unsigned id) override;

    // The icon as shown, or nullptr when there is none.
    const TrayIconData* Find(WindowHandle owner, unsigned id) const;
    std::size_t Count() const { return icons_.size(); }
    // The user does something with the mouse on the icon (WmLButtonDblClk, WmRButtonDown,
    // ...); false when there is no such icon.
    bool Click(WindowHandle owner, unsigned id, unsigned mouseMessage);

private:
    std::vector<TrayIconData> icons_;
};

}  // namespace tarvolino
