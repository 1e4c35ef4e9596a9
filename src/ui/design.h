// Helpers for building a form's designed controls in code.
#pragma once

#include "ui/control.h"

#include <string_view>

namespace tarvolino {

// Position, German caption and translation key of a designed control (empty ones are
// left alone).
void Design(TControl& control, int left, int top, int width, int height, std::string_view caption = {},
            std::string_view key = {});

// Gives the control and everything on it the font.
void SetFontOfTree(TControl& root, const TFont& font);

}  // namespace tarvolino
