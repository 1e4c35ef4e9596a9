// Translation of windows and menus: every control and menu item that shows a text keeps
// its translation key in its hint.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tarvolino {

class TControl;
class TMenuItem;

using Translator = std::function<std::string(std::string_view key)>;

// Depth first in child order: a control with a key in its hint whose class shows a
// caption (button, check box, radio button, group box, label, tab sheet, form) gets the
// translation as caption, an empty one included; other classes keep their text.
void TranslateControl(TControl& control);
void TranslateControl(TControl& control, const Translator& translate);

// The item and all its sub-items in menu order: an item with a key gets its translation.
void TranslateMenuItem(TMenuItem& item);
void TranslateMenuItem(TMenuItem& item, const Translator& translate);

}  // namespace tarvolino
