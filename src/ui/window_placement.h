// Where a window opens: where it stood when it was last hidden, brought back onto a
// screen when that place is off every screen; without a stored place beside the window
// it belongs to, or in the middle of the primary screen's work area.
#pragma once

#include "ui/types.h"

#include <optional>
#include <vector>

namespace tarvolino {

class TForm;

struct TWindowPlacement {
    TRect window;                   // where the window is now, with its frame
    std::optional<TPoint> stored;   // its top left corner as remembered
    std::vector<TRect> work_areas;  // every screen's work area, the primary first
    std::optional<TRect> beside;    // a shown window to open beside
};

// The window's top left corner. Without work areas nothing is known of the screens: the
// stored place, else where the window is.
TPoint PlaceWindow(const TWindowPlacement& placement);

// Moves a form to the place the rule gives for the screens of the application.
void PlaceForm(TForm& form, std::optional<TPoint> stored, const TForm* beside = nullptr);

}  // namespace tarvolino
