// The owner-drawn list of the sixteen colours provisional changes may be marked with.
#pragma once

#include "ui/canvas.h"
#include "ui/lists.h"

#include <array>

namespace tarvolino {

inline constexpr int kWordColourCount = 16;

// The colour of entry 0..15; black for any other index.
TColor WordColour(int index);

// Sixteen rows, 22 pixels high, all visible when dropped down; the entries' names.
void FillColourList(TComboBox& list);

// Clears the row with the list's background (the highlight when selected), then a
// swatch from x 4 to 100, one pixel inside the row's top and bottom, outlined with the
// default pen.
void DrawColourItem(const TListControl& list, int index, TCanvas& canvas, TRect rect, TOwnerDrawStates state = odNone);

}  // namespace tarvolino
