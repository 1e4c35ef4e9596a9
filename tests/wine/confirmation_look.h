// The confirmation dialog of Tarvoln.exe at 96 or 120 pixels per inch, asking about an
// amount another program copied, and what its pixels show.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/wide_text.h"
#include "tarvoln_driver.h"
#include "wine_support.h"

namespace tarvolino::wine_test {

inline int Brightness(COLORREF c)
{
    return (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
}

inline bool Near(COLORREF a, COLORREF b, int tolerance = 24)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

inline std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// The visible children of a class, top to bottom.
inline std::vector<HWND> ChildrenOfClass(HWND parent, const wchar_t* window_class)
{
    struct Search {
        const wchar_t* window_class;
        std::vector<HWND> found;
    } search{window_class, {}};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (IsWindowVisible(child) && _wcsicmp(ClassOf(child).c_str(), s->window_class) == 0)
                s->found.push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    std::sort(search.found.begin(), search.found.end(), [](HWND a, HWND b) {
        return WindowArea(a).top != WindowArea(b).top ? WindowArea(a).top < WindowArea(b).top
                                                      : WindowArea(a).left < WindowArea(b).left;
    });
    return search.found;
}

// The rows and columns of a field that hold ink: pixels far darker than the field's own
// colour, which its right end shows (the text is left-aligned and short).
struct Ink {
    int top = -1, bottom = -1;  // screen rows of the first and last inked row
};

inline Ink InkRows(const ScreenPixels& pixels, const RECT& area)
{
    const COLORREF ground = pixels.At(area.right - 3, (area.top + area.bottom) / 2);
    // A selected constant's background fills the line's height; it is not ink.
    const COLORREF selection = GetSysColor(COLOR_HIGHLIGHT);
    Ink ink;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (Brightness(ground) - Brightness(pixels.At(x, y)) > 90 && !Near(pixels.At(x, y), selection, 40)) {
                if (ink.top < 0) ink.top = y;
                ink.bottom = y;
                break;
            }
    return ink;
}

// The columns of a button that hold text: ink in some of its inner rows but not in all
// of them (its frame's lines run through every row).
inline std::pair<int, int> TextColumns(const ScreenPixels& pixels, const RECT& button)
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    int first = -1, last = -1;
    for (int x = button.left; x < button.right; ++x) {
        int inked = 0, rows = 0;
        for (int y = button.top + 3; y < button.bottom - 3; ++y, ++rows)
            if (Brightness(face) - Brightness(pixels.At(x, y)) > 90) ++inked;
        if (inked > 0 && inked < rows) {
            if (first < 0) first = x;
            last = x;
        }
    }
    return {first, last};
}

class ConfirmationLookTest : public TarvolnProgramTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        // Wine takes the screen's pixels per inch from here when a program starts.
        const DWORD dpi = static_cast<DWORD>(GetParam());
        RegSetKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels", REG_DWORD, &dpi, sizeof dpi);
        StoreProfile({{"ClipboardSearch", "1"},
                      {"ClipboardAsAWhole", "0"},
                      {"ClipboardReplace", "1"},
                      {"ClipboardConfirmChanges", "1"},
                      {"ClipboardDisplayInCalculator", "0"},
                      {"OutputDefaultCurrency", "0"}});
    }
    void TearDown() override
    {
        TarvolnProgramTest::TearDown();
        RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels");
    }

    // The dialog asking about the amount of a text another program copied.
    HWND AskAbout(const std::string& utf8)
    {
        if (!CopyInLinux(utf8)) return nullptr;
        HWND dialog = WaitForConfirmation();
        if (dialog == nullptr) return nullptr;
        // Drawn completely.
        PumpUntil([] { return false; }, 400);
        return dialog;
    }

    void ExpectScaled(HWND dialog)
    {
        RECT client{};
        GetClientRect(dialog, &client);
        EXPECT_NEAR(client.right, 461 * GetParam() / 120, 2) << "the program did not run at " << GetParam() << " dpi";
    }

    std::wstring Shot(const std::wstring& what) const
    {
        return L"confirmation_" + what + L"_" + std::to_wstring(GetParam()) + L"dpi.png";
    }
};

}  // namespace tarvolino::wine_test
