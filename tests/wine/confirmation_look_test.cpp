// The confirmation dialog and its currency lists as a person sees them at 96 and 120
// pixels per inch: fields without a frame whose text is never cut, buttons whose
// captions fit, whole flags in the closed lists and a highlighted row in an open one.
// Screenshots in wine-artifacts/confirmation_*.png.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win32/wide_text.h"
#include "tarvoln_driver.h"
#include "wine_support.h"

namespace tarvolino::wine_test {
namespace {

constexpr const wchar_t* kConfirmation = L"Tarvolino Umrechnung";

int Brightness(COLORREF c)
{
    return (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
}

bool Near(COLORREF a, COLORREF b, int tolerance = 24)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// The visible children of a class, top to bottom.
std::vector<HWND> ChildrenOfClass(HWND parent, const wchar_t* window_class)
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

Ink InkRows(const ScreenPixels& pixels, const RECT& area)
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
std::pair<int, int> TextColumns(const ScreenPixels& pixels, const RECT& button)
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

class ConfirmationLookTest : public TarvolnProgram, public ::testing::WithParamInterface<int> {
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
        TarvolnProgram::TearDown();
        RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels");
    }

    // The dialog asking about the amount of a text another program copied.
    HWND AskAbout(const std::string& utf8)
    {
        if (!CopyInLinux(utf8)) return nullptr;
        HWND dialog = nullptr;
        PumpUntil(
            [&] {
                dialog = VisibleWindow(kConfirmation, Pid());
                return dialog != nullptr && ChildWithText(dialog, L"Ja") != nullptr;
            },
            10000);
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

// The two fields show the found text and the replacement whole, without a frame: no ink
// in the first and last rows of what they show (a glyph cut at an edge reaches it).
TEST_P(ConfirmationLookTest, FieldsShowTheirTextWhole)
{
    Start();
    const struct {
        const char* copied;
        const wchar_t* shot;
    } cases[] = {{"Der Preis betr\xC3\xA4gt 250,00 DM", L"dm"}, {"Kosten: 1.234,56 pta", L"pta"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copied);
        HWND dialog = AskAbout(c.copied);
        ASSERT_NE(dialog, nullptr) << "no confirmation dialog asks";
        ExpectScaled(dialog);
        EXPECT_TRUE(SaveScreenshot(Shot(c.shot), dialog));
        const std::vector<HWND> fields = ChildrenOfClass(dialog, L"RICHEDIT50W");
        ASSERT_EQ(fields.size(), 2u);
        const ScreenPixels pixels = ScreenPixels::Grab(WindowArea(dialog));
        ASSERT_FALSE(pixels.Empty());
        for (HWND field : fields) {
            EXPECT_EQ(GetWindowLongW(field, GWL_EXSTYLE) & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE), 0)
                << "a framed field";
            EXPECT_EQ(GetWindowLongW(field, GWL_STYLE) & WS_BORDER, 0) << "a framed field";
            const RECT area = ClientArea(field);
            const Ink ink = InkRows(pixels, area);
            ASSERT_GE(ink.top, 0) << "the field shows nothing";
            EXPECT_GT(ink.top, area.top) << "ink in the field's first row";
            EXPECT_LT(ink.bottom, area.bottom - 1) << "the text reaches the field's last row: it is cut";
        }
        // The buttons' captions keep a margin to their frames.
        for (const wchar_t* caption : {L"Einstellungen", L"Abbrechen", L"Rechner", L"Hilfe"}) {
            HWND button = ChildWithText(dialog, caption);
            ASSERT_NE(button, nullptr);
            const RECT area = WindowArea(button);
            const auto [first, last] = TextColumns(pixels, area);
            ASSERT_GE(first, 0) << "no caption on " << Narrow(caption);
            EXPECT_GE(first - area.left, 4) << Narrow(caption) << " does not fit";
            EXPECT_GE(area.right - 1 - last, 4) << Narrow(caption) << " does not fit";
        }
        // Nein leaves the clipboard as it is.
        ASSERT_TRUE(XDoTool(MoveToCentre(ChildWithText(dialog, L"Nein")) + L"click 1"));
        ASSERT_TRUE(PumpUntil([&] { return VisibleWindow(kConfirmation, Pid()) == nullptr; }, 10000));
    }
}

// A spreadsheet formula's brackets are not cut either.
TEST_P(ConfirmationLookTest, FormulaFieldsShowBrackets)
{
    Start();
    Peer client(L"..\\..\\tarvoln-dde.exe",
                L"poke Filter \"opensession(Excel,0)\" poke Filter \"transfertext:=(5+10)*2\" "
                L"poke Filter \"convertexcelformula(0,3,0)\" request Filter");
    ASSERT_TRUE(client.started());
    HWND dialog = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&] {
            dialog = VisibleWindow(kConfirmation, Pid());
            return dialog != nullptr && ChildWithText(dialog, L"<<") != nullptr &&
                   ChildWithText(dialog, L"Ja") != nullptr;
        },
        15000))
        << "no formula dialog asks";
    PumpUntil([] { return false; }, 400);
    ExpectScaled(dialog);
    EXPECT_TRUE(SaveScreenshot(Shot(L"formula"), dialog));
    const ScreenPixels pixels = ScreenPixels::Grab(WindowArea(dialog));
    ASSERT_FALSE(pixels.Empty());
    for (HWND field : ChildrenOfClass(dialog, L"RICHEDIT50W")) {
        const RECT area = ClientArea(field);
        const Ink ink = InkRows(pixels, area);
        ASSERT_GE(ink.top, 0) << "the field shows nothing";
        EXPECT_GT(ink.top, area.top) << "the brackets reach the field's first row: they are cut";
        EXPECT_LT(ink.bottom, area.bottom - 1) << "the brackets reach the field's last row: they are cut";
    }
    ASSERT_TRUE(XDoTool(MoveToCentre(ChildWithText(dialog, L"Abbrechen")) + L"click 1"));
    EXPECT_EQ(client.Wait(20000), 0);
}

// A closed list shows the whole flag of its currency: DEM's three bands and the euro's
// ring of stars, each inside its grey outline.
TEST_P(ConfirmationLookTest, ClosedListsShowWholeFlags)
{
    Start();
    HWND dialog = AskAbout("Der Preis betr\xC3\xA4gt 250,00 DM");
    ASSERT_NE(dialog, nullptr) << "no confirmation dialog asks";
    ExpectScaled(dialog);
    const std::vector<HWND> lists = ChildrenOfClass(dialog, L"ComboBox");
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_TRUE(SaveScreenshot(Shot(L"closed_lists"), dialog));
    const ScreenPixels pixels = ScreenPixels::Grab(WindowArea(dialog));
    ASSERT_FALSE(pixels.Empty());
    struct Expected {
        const char* currency;
        std::vector<COLORREF> colours;
    };
    const Expected expected[] = {{"DEM", {RGB(0, 0, 0), RGB(255, 0, 0), RGB(255, 255, 0)}},
                                 {"EUR", {RGB(0, 0, 255), RGB(255, 255, 0)}}};
    for (std::size_t i = 0; i < lists.size(); ++i) {
        SCOPED_TRACE(expected[i].currency);
        const RECT field = WindowArea(lists[i]);
        // The flag stands at the left, at most 32 design pixels wide.
        const int flag_right = field.left + 32 * GetParam() / 120;
        for (COLORREF colour : expected[i].colours) {
            int count = 0;
            for (int y = field.top; y < field.bottom; ++y)
                for (int x = field.left; x < flag_right; ++x) count += Near(pixels.At(x, y), colour) ? 1 : 0;
            EXPECT_GT(count, 4) << "colour " << std::hex << colour << " missing";
        }
        // The grey outline above and below the flag's field is shown: grey rows above
        // and below the coloured rows in the flag's middle column.
        const int middle = field.left + 16 * GetParam() / 120;
        int first_grey = -1, last_grey = -1;
        for (int y = field.top; y < field.bottom; ++y)
            if (Near(pixels.At(middle, y), RGB(128, 128, 128), 16)) {
                if (first_grey < 0) first_grey = y;
                last_grey = y;
            }
        EXPECT_GE(first_grey, 0) << "no outline at the flag's top";
        EXPECT_GT(last_grey - first_grey, 10 * GetParam() / 120) << "the outline's bottom is cut";
    }
}

// An open list shows where the user is: the row under the pointer, then the row the
// arrow key moved to, in the system's highlight colour; the other rows are not.
TEST_P(ConfirmationLookTest, OpenListHighlightsTheCurrentRow)
{
    Start();
    HWND dialog = AskAbout("Der Preis betr\xC3\xA4gt 250,00 DM");
    ASSERT_NE(dialog, nullptr) << "no confirmation dialog asks";
    const std::vector<HWND> lists = ChildrenOfClass(dialog, L"ComboBox");
    ASSERT_EQ(lists.size(), 2u);
    HWND combo = lists[1];
    // A click into the closed field opens the list, a popup window of its own.
    ASSERT_TRUE(XDoTool(MoveTo(combo, 40, 8) + L"click 1"));
    HWND rows = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&] {
            rows = nullptr;
            while ((rows = FindWindowExW(nullptr, rows, L"ComboLBox", nullptr)) != nullptr && !IsWindowVisible(rows)) {}
            return rows != nullptr;
        },
        5000))
        << "the list did not open";
    const int height = static_cast<int>(SendMessageW(rows, LB_GETITEMHEIGHT, 0, 0));
    ASSERT_GT(height, 0);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const auto highlighted_rows = [&] {
        const ScreenPixels pixels = ScreenPixels::Grab(ClientArea(rows));
        std::vector<int> found;
        const RECT area = ClientArea(rows);
        const int top_index = static_cast<int>(SendMessageW(rows, LB_GETTOPINDEX, 0, 0));
        for (int row = 0; area.top + row * height < area.bottom; ++row) {
            int count = 0;
            const int y = area.top + row * height + height / 2;
            for (int x = area.left; x < area.right; ++x) count += Near(pixels.At(x, y), highlight, 8) ? 1 : 0;
            if (count > (area.right - area.left) / 3) found.push_back(top_index + row);
        }
        return found;
    };
    // The pointer onto the fourth row.
    ASSERT_TRUE(XDoTool(MoveTo(rows, 40, 3 * height + height / 2)));
    ASSERT_TRUE(PumpUntil([&] { return SendMessageW(rows, LB_GETCURSEL, 0, 0) == 3; }, 5000))
        << "the pointer moved nothing";
    PumpUntil([] { return false; }, 300);
    EXPECT_TRUE(SaveScreenshot(Shot(L"open_list"), rows));
    EXPECT_EQ(highlighted_rows(), std::vector<int>{3});
    ASSERT_TRUE(XDoTool(L"key Down"));
    ASSERT_TRUE(PumpUntil([&] { return SendMessageW(rows, LB_GETCURSEL, 0, 0) == 4; }, 5000)) << "Down moved nothing";
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(highlighted_rows(), std::vector<int>{4});
    EXPECT_TRUE(SaveScreenshot(Shot(L"open_list_key"), rows));
}

INSTANTIATE_TEST_SUITE_P(Dpi, ConfirmationLookTest, ::testing::Values(96, 120),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "dpi"; });

}  // namespace
}  // namespace tarvolino::wine_test
