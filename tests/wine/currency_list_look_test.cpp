// The confirmation dialog's closed currency lists as a person sees them at 96 and 120
// pixels per inch: whole flags. Screenshots in wine-artifacts/confirmation_closed_lists_*.png.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "confirmation_look.h"

namespace tarvolino::wine_test {
namespace {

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

INSTANTIATE_TEST_SUITE_P(Dpi, ConfirmationLookTest, ::testing::Values(96, 120),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "dpi"; });

}  // namespace
}  // namespace tarvolino::wine_test
