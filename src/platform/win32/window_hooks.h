// Messages that a service handles on a window it does not own (hotkeys and tray icons
// report to their owner window). Every window procedure of ours asks here first.
#pragma once

#include <windows.h>

#include <functional>

namespace tarvolino {

using MessageHook = std::function<LRESULT(WPARAM, LPARAM)>;

void SetMessageHook(HWND window, UINT message, MessageHook hook);
void ClearMessageHook(HWND window, UINT message);
// Forgets every hook of a window (when it is destroyed).
void ClearMessageHooks(HWND window);
// Runs the hook for (window, message) if there is one; its result goes to *result.
bool RunMessageHook(HWND window, UINT message, WPARAM wp, LPARAM lp, LRESULT* result);

// A private hidden window for services that have no owner window to report to; its
// messages go through the hooks only.
HWND CreateHookWindow();

}  // namespace tarvolino
