/*
 * Wine's ntdll.dll exports wine_get_version, which Windows lacks; the answer is looked up once and
 * kept.
 */
#include "platform/win32/wine_check.h"

#include <windows.h>

namespace tarvolino {

bool RunningOnWine()
{
    static const bool on_wine = [] {
        HMODULE ntdll = GetModuleHandleA("ntdll.dll");
        return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
    }();
    return on_wine;
}

}  // namespace tarvolino
