// The hot key field's window: our own, so that it names the keys as the menus do
// ("Strg+Alt+W") and the field's rules decide what a pressed key makes. The window text
// is the name shown; the toolkit's THotKey holds the value.
#pragma once

#include <windows.h>

#include <string>

#include "ui/types.h"

namespace tarvolino::win32_toolkit {

constexpr wchar_t kHotKeyFieldClass[] = L"TarvolinoHotKey";

// Registers the window class once; the creation parameter is the field's peer.
void RegisterHotKeyFieldClass();

// The field's text for a combination: as the menus name it, and a key they have no name
// for (a letter of the keyboard's own, say) as the system names it.
std::wstring HotKeyFieldText(TShortCut hot_key);

}  // namespace tarvolino::win32_toolkit
