// Windows remember where they stood: the left and top edge under prefix + "XPos" and
// prefix + "YPos" of a section of the settings store, read when a window is shown and
// written when it is hidden.
#pragma once

#include "config/transfer_ini_file.h"

#include <string_view>

namespace tarvolino {

class Registry;
class TControl;
class TForm;

// Opens its own store on `path`, transfers the window's left edge, then its top edge
// (write: store them; read: each stored value, when present, moves the window), and
// closes the store.
void TransferWindowPos(Registry& registry, std::string_view path, std::string_view section, std::string_view prefix,
                       TControl& window, bool write);

// The usual call of a window: the settings store's "General" section.
void TransferWindowPos(Registry& registry, std::string_view prefix, TControl& window, bool write);

// Shows a window where it stood when it was last hidden, brought back onto a screen if
// that is off every screen; a window without a stored place opens beside `beside` when
// that is shown, else in the middle of the primary screen's work area.
void RestoreWindowPos(Registry& registry, std::string_view prefix, TForm& window, const TForm* beside = nullptr);

}  // namespace tarvolino
