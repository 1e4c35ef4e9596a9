/*
 * Checks PlaceWindow, which works out a window's top left corner from rectangles alone and needs
 * no form or application. A stored place comes first and is pulled back onto a screen if
 * necessary. Next comes a spot beside another window, and then the centre of the first work area.
 * With no work areas known nothing is adjusted.
 */
#include "ui/window_placement.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tarvolino {
namespace {

// The numbers are left, top, right and bottom. The second screen begins at x = 1000, where the
// first one ends.
constexpr TRect kScreen{0, 0, 1000, 700};
constexpr TRect kRightScreen{1000, 0, 2000, 700};

struct PlacementCase {
    std::string name;
    TRect window;  // where it is now
    std::optional<TPoint> stored;
    // The first entry counts as the primary screen: with the right screen listed first, a 200 wide
    // window is centred at 1000 + (1000 - 200) / 2 = 1400.
    std::vector<TRect> work_areas;
    // The window to stand next to, with a gap of 8: 400 + 8 = 408 on its right, 700 - 8 - 200 =
    // 492 on its left, 300 + 8 = 308 below it.
    std::optional<TRect> beside;
    TPoint expected;
};

TEST(PlaceWindow, StoredPlacesOnAScreenStayOthersComeBackNewWindowsAreCentredOrBeside)
{
    const TRect small{0, 0, 200, 100};
    // On the first screen a 200 by 100 window may start no further than x = 800 and y = 600, so
    // {900, 650} becomes {800, 600}. Stored at x = 950 across both screens it covers 50 of the
    // left one and 150 of the right one, so it moves to x = 1000. A window larger than the screen
    // starts at 0 and not at 1000 - 1200 = -200.
    const PlacementCase cases[] = {
        {"no stored place: centred on the work area", small, std::nullopt, {kScreen}, std::nullopt, {400, 300}},
        {"centred above a task bar", small, std::nullopt, {{0, 0, 1000, 660}}, std::nullopt, {400, 280}},
        {"centred on the primary screen", small, std::nullopt, {kRightScreen, kScreen}, std::nullopt, {1400, 300}},
        {"stored on the screen", small, TPoint{100, 50}, {kScreen}, std::nullopt, {100, 50}},
        {"stored on the second screen", small, TPoint{1500, 100}, {kScreen, kRightScreen}, std::nullopt, {1500, 100}},
        {"off the screen to the left", small, TPoint{-500, 50}, {kScreen}, std::nullopt, {0, 50}},
        {"off the screen to the right", small, TPoint{1500, 50}, {kScreen}, std::nullopt, {800, 50}},
        {"below the screen", small, TPoint{100, 2000}, {kScreen}, std::nullopt, {100, 600}},
        {"above the screen", small, TPoint{100, -300}, {kScreen}, std::nullopt, {100, 0}},
        {"partly off at the bottom right", small, TPoint{900, 650}, {kScreen}, std::nullopt, {800, 600}},
        {"partly off the left edge", small, TPoint{-20, 50}, {kScreen}, std::nullopt, {0, 50}},
        {"off every screen: onto the nearest",
         small,
         TPoint{2500, 100},
         {kScreen, kRightScreen},
         std::nullopt,
         {1800, 100}},
        {"across two screens: onto the one it covers most",
         small,
         TPoint{950, 100},
         {kScreen, kRightScreen},
         std::nullopt,
         {1000, 100}},
        {"larger than the screen: its top left corner on it",
         {0, 0, 1200, 800},
         TPoint{100, 100},
         {kScreen},
         std::nullopt,
         {0, 0}},
        {"beside, room on the right", small, std::nullopt, {kScreen}, TRect{100, 100, 400, 300}, {408, 100}},
        {"beside, no room on the right: on the left",
         small,
         std::nullopt,
         {kScreen},
         TRect{700, 100, 950, 300},
         {492, 100}},
        {"beside, low on the screen: tops in line, kept on the screen",
         small,
         std::nullopt,
         {kScreen},
         TRect{100, 650, 400, 700},
         {408, 600}},
        {"beside a window as wide as the screen: below it",
         small,
         std::nullopt,
         {kScreen},
         TRect{0, 100, 1000, 300},
         {0, 308}},
        {"beside a window that fills the screen: centred", small, std::nullopt, {kScreen}, kScreen, {400, 300}},
        {"a stored place wins over beside", small, TPoint{10, 20}, {kScreen}, TRect{100, 100, 400, 300}, {10, 20}},
        {"no screens known: the stored place", small, TPoint{-500, 50}, {}, std::nullopt, {-500, 50}},
        {"no screens known, nothing stored: where it is", {30, 40, 230, 140}, std::nullopt, {}, std::nullopt, {30, 40}},
    };
    for (const PlacementCase& c : cases) {
        // The two comparisons below carry no message, so the trace tells which row failed.
        SCOPED_TRACE(c.name);
        const TPoint at = PlaceWindow({c.window, c.stored, c.work_areas, c.beside});
        EXPECT_EQ(at.x, c.expected.x);
        EXPECT_EQ(at.y, c.expected.y);
    }
}

}  // namespace
}  // namespace tarvolino
