// The hot key field's window: our own, so that it names the keys as the menus do
// ("Strg+Alt+W") and the field's rules decide what a pressed key makes. The window text
// is the name shown; the toolkit's THotKey holds the value.
#pragma once

#include <windows.h>

namespace tarvolino::win32_toolkit {

constexpr wchar_t kHotKeyFieldClass[] = L"TarvolinoHotKey";

// Registers the window class once; the creation parameter is the field's peer.
void RegisterHotKeyFieldClass();

}  // namespace tarvolino::win32_toolkit
