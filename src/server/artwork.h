// The program's own pictures, drawn in code.
#pragma once

#include "ui/canvas.h"

namespace tarvolino {

inline constexpr int kAboutPictureWidth = 401;
inline constexpr int kAboutPictureHeight = 253;
// The light band at the bottom of the about picture, where the version label stands.
inline constexpr int kAboutBandTop = 194;

// The about box's picture: a ring of stars around a euro sign and two coins on a blue
// sky, above a white band for the version text.
TBitmap AboutPicture();

// The tray icon: a yellow euro sign on navy, 16 by 16 pixels in the 16 standard colours.
TBitmap TrayIconPicture();

}  // namespace tarvolino
