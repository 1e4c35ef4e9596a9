// An opaque identifier of a top-level window, as the system hands it out.
#pragma once

#include <cstdint>

namespace tarvolino {

// Zero is "no window". The Win32 backend stores an HWND in it; the headless backend
// numbers the windows it registers.
enum class WindowHandle : std::uintptr_t { None = 0 };

}  // namespace tarvolino
