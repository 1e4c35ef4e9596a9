// The one way the programs show a message box.
#pragma once

#include "platform/message_box.h"

#include <string_view>

namespace tarvolino {

// Shows the system's modal message box with the owner (may be WindowHandle::None), text,
// caption and style flags (MbYesNo | MbIconQuestion ...) and returns the identifier of
// the button pressed (IdYes, IdNo, IdCancel ...).
int ShowMessageBox(MessageBoxService& boxes, WindowHandle owner, std::string_view text, std::string_view caption,
                   unsigned flags);

}  // namespace tarvolino
