/*
 * Chooses a window's top left corner and moves forms there. PlaceForm gathers the frames and the
 * work areas, PlaceWindow decides from those rectangles alone, and the answer goes back through
 * SetBounds. A stored place comes before a window to open beside, and that before the centre of
 * the first work area.
 */
#include "ui/window_placement.h"

#include "ui/application.h"
#include "ui/form.h"

#include <algorithm>
#include <limits>

namespace tarvolino {
namespace {

// Between a window and the one it opens beside.
constexpr int kGap = 8;

// Both sides must be positive: two negative ones would multiply to a positive area.
long long Overlap(const TRect& a, const TRect& b)
{
    const long long width = std::min(a.right, b.right) - std::max(a.left, b.left);
    const long long height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return width > 0 && height > 0 ? width * height : 0;
}

// The squared gap, which is enough for comparing. An axis on which the rectangles overlap counts
// 0; gaps of 30 and 40 give 900 + 1600 = 2500.
long long Distance(const TRect& a, const TRect& b)
{
    const long long dx = std::max({0, b.left - a.right, a.left - b.right});
    const long long dy = std::max({0, b.top - a.bottom, a.top - b.bottom});
    return dx * dx + dy * dy;
}

bool Inside(const TRect& window, const TRect& area)
{
    return window.left >= area.left && window.top >= area.top && window.right <= area.right &&
           window.bottom <= area.bottom;
}

// The work area the rectangle covers most, or the nearest one when it covers none.
const TRect& AreaOf(const TRect& window, const std::vector<TRect>& areas)
{
    // The list must not be empty; PlaceWindow returns before this when it is. The result refers
    // into that list.
    const TRect* best = &areas.front();
    // An overlap is at least 0, so -1 lets the first area win the first round.
    long long best_overlap = -1, best_distance = std::numeric_limits<long long>::max();
    for (const TRect& area : areas) {
        const long long overlap = Overlap(window, area), distance = Distance(window, area);
        // Distance decides only while no area overlaps. Ties keep the earlier area.
        if (overlap > best_overlap || (overlap == 0 && best_overlap == 0 && distance < best_distance)) {
            best = &area;
            best_overlap = overlap;
            best_distance = distance;
        }
    }
    return *best;
}

// The least move that puts the window wholly into the area; a window larger than the
// area keeps its top left corner (caption and close box) in it.
TPoint Clamp(TPoint at, int width, int height, const TRect& area)
{
    // The max comes last so that the left edge wins: a width of 1200 in an area from 0 to 1000
    // gives at most -200, then 0.
    at.x = std::max(area.left, std::min(at.x, area.right - width));
    at.y = std::max(area.top, std::min(at.y, area.bottom - height));
    return at;
}

TPoint Centred(int width, int height, const TRect& area)
{
    // For a window larger than the area the halved difference is negative, and Clamp brings the
    // corner back to the area's edge.
    return Clamp({area.left + (area.Width() - width) / 2, area.top + (area.Height() - height) / 2}, width, height,
                 area);
}

TPoint Beside(const TRect& other, int width, int height, const TRect& area)
{
    // Right of it, else left of it, each with the tops in line; else below, else above.
    const TPoint candidates[] = {{other.right + kGap, other.top},
                                 {other.left - kGap - width, other.top},
                                 {other.left, other.bottom + kGap},
                                 {other.left, other.top - kGap - height}};
    for (std::size_t i = 0; i < std::size(candidates); ++i) {
        const TPoint at = candidates[i];
        const bool side = i < 2;
        // Only the axis of the move is tested. With the area from 0 to 1000 and the other window
        // from 100 to 700, a width of 280 ends at 988 and fits on the right; 300 would end at
        // 1008, and the left side would start at -208, so below is tried.
        const bool fits =
            side ? at.x >= area.left && at.x + width <= area.right : at.y >= area.top && at.y + height <= area.bottom;
        // The tested axis already fits, so Clamp shifts only the other one and the gap stays.
        if (fits) return Clamp(at, width, height, area);
    }
    return Centred(width, height, area);
}

}  // namespace

TPoint PlaceWindow(const TWindowPlacement& placement)
{
    const int width = placement.window.Width(), height = placement.window.Height();
    const TPoint now{placement.window.left, placement.window.top};
    if (placement.work_areas.empty()) return placement.stored.value_or(now);
    if (placement.stored) {
        const TPoint at = *placement.stored;
        const TRect there{at.x, at.y, at.x + width, at.y + height};
        // A place wholly inside one area is kept exactly; a window straddling two screens is moved
        // into one.
        for (const TRect& area : placement.work_areas)
            if (Inside(there, area)) return at;
        return Clamp(at, width, height, AreaOf(there, placement.work_areas));
    }
    // The area is that of the other window, so both share a screen.
    if (placement.beside)
        return Beside(*placement.beside, width, height, AreaOf(*placement.beside, placement.work_areas));
    return Centred(width, height, placement.work_areas.front());
}

namespace {

// Without a frame from the peer the size is estimated from the client size, or from the form's own
// size where that is not positive.
TRect FrameOf(const TForm& form)
{
    if (form.Peer() != nullptr)
        if (const std::optional<TRect> frame = form.Peer()->FrameRect()) return *frame;
    const int width = form.ClientWidth() > 0 ? form.ClientWidth() : form.Width();
    const int height = form.ClientHeight() > 0 ? form.ClientHeight() : form.Height();
    return {form.Left(), form.Top(), form.Left() + width, form.Top() + height};
}

}  // namespace

void PlaceForm(TForm& form, std::optional<TPoint> stored, const TForm* beside)
{
    TWindowPlacement placement{FrameOf(form), stored, Application().WorkAreas(), std::nullopt};
    // A hidden window is no neighbour; the form is then centred unless it has a stored place.
    if (beside != nullptr && beside->Visible()) placement.beside = FrameOf(*beside);
    const TPoint at = PlaceWindow(placement);
    // The size passed is the form's own, not the frame's, so only the position changes.
    form.SetBounds(at.x, at.y, form.Width(), form.Height());
}

}  // namespace tarvolino
