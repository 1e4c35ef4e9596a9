// The program's tray icon and menu as a person reaches them with the X mouse.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "wine_support.h"

namespace tarvolino::wine_test {

// The program's icon: on the bare X display Wine shows the tray as a window of its own
// (one row of square icons from the left); in a virtual desktop it is the right end of
// the task bar, the first icon rightmost. (-1,-1) when neither is found.
inline POINT TrayIconCentre()
{
    const bool in_task_bar = RunsInVirtualDesktop();
    HWND tray = in_task_bar ? WaitForWindow(L"Shell_TrayWnd", nullptr, 10000)
                            : WaitForWindow(nullptr, L"Wine System Tray", 10000);
    if (tray == nullptr) return {-1, -1};
    RECT r{};
    GetClientRect(tray, &r);
    const int size = r.bottom - r.top;  // the icons are square, one row
    POINT centre{in_task_bar ? r.right - size / 2 : size / 2, size / 2};
    ClientToScreen(tray, &centre);
    return centre;
}

// Waits until exactly `count` popup menus are open; the last opened, or null.
inline HWND WaitForMenus(std::size_t count)
{
    std::vector<HWND> menus;
    PumpUntil(
        [&] {
            menus = OpenMenus();
            return menus.size() == count;
        },
        5000);
    return menus.size() == count ? menus.back() : nullptr;
}

inline HWND OpenMenu()
{
    return WaitForMenus(1);
}

inline std::wstring At(int x, int y)
{
    return L"mousemove " + std::to_wstring(x) + L" " + std::to_wstring(y) + L" ";
}

// A click of the X mouse on a menu row as a person makes it: onto the row, a moment's
// pause, then the click; true once the menus have closed. A click that Wine loses under
// load is made once more.
inline bool ClickMenuRow(POINT at)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!XDoTool(At(at.x, at.y) + L"sleep 0.3 click 1")) return false;
        if (PumpUntil([] { return OpenMenus().empty(); }, 4000)) return true;
    }
    return false;
}

// The tray menu's rows as Wine lays them out: a frame of 3 pixels, text rows of equal
// height and separators of 9 pixels (11 entries, 3 of them separators).
struct MenuRows {
    explicit MenuRows(HWND menu)
    {
        GetWindowRect(menu, &r);
        row = (r.bottom - r.top - 6 - 3 * kSeparator) / 8;
    }
    // The middle of a text row, counting the separators above it.
    POINT Middle(int texts_above, int separators_above) const
    {
        return {(r.left + r.right) / 2, r.top + 3 + texts_above * row + separators_above * kSeparator + row / 2};
    }
    static constexpr int kSeparator = 9;
    RECT r{};
    int row = 0;
};

// The tray menu opened by a right click on the icon; its window, or null. A person whose
// click opened nothing (the icon not there yet, a click lost) clicks once more.
inline HWND OpenTrayMenu()
{
    const POINT icon = TrayIconCentre();
    if (icon.x < 0) return nullptr;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!XDoTool(At(icon.x, icon.y) + L"sleep 0.3 click 3")) return nullptr;
        if (HWND menu = OpenMenu()) return menu;
    }
    return nullptr;
}

}  // namespace tarvolino::wine_test
