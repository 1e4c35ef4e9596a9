// Windows remember where they stood: the left and top edge under prefix + "XPos" and
// prefix + "YPos" of a section of the settings store, read when a window is shown and
// written when it is hidden. A window shown for the first time keeps its designed
// position, since missing values leave it unchanged.
#pragma once

#include "config/transfer_ini_file.h"

#include <string_view>

namespace tarvolino {

class Registry;
class TControl;

// Opens its own store on `path`, transfers the window's left edge, then its top edge
// (write: store them; read: each stored value, when present, moves the window), and
// closes the store.
void TransferWindowPos(Registry& registry, std::string_view path, std::string_view section, std::string_view prefix,
                       TControl& window, bool write);

// The usual call of a window: the settings store's "General" section.
void TransferWindowPos(Registry& registry, std::string_view prefix, TControl& window, bool write);

}  // namespace tarvolino
