// An open currency list of the confirmation dialog as a person sees it at 96 and 120
// pixels per inch: the current row highlighted. Screenshots in
// wine-artifacts/confirmation_open_list*.png.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "confirmation_look.h"

namespace tarvolino::wine_test {
namespace {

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
