/*
 * Gives designed controls their bounds, caption and hint in one call, and spreads a font down a
 * control tree.
 */
#include "ui/design.h"

namespace tarvolino {

void Design(TControl& control, int left, int top, int width, int height, std::string_view caption, std::string_view key)
{
    control.SetBounds(left, top, width, height);
    if (!caption.empty()) control.SetCaption(caption);
    if (!key.empty()) control.SetHint(key);
}

void SetFontOfTree(TControl& root, const TFont& font)
{
    // Style and colour stay each control's own, so a bold label remains bold.
    TFont own = font;
    own.style = root.Font().style;
    own.color = root.Font().color;
    root.SetFont(own);
    for (const auto& child : root.Controls()) SetFontOfTree(*child, font);
}

}  // namespace tarvolino
