// Screen scale, colours, fonts and brushes of the toolkit's windows.
#pragma once

#include <windows.h>

#include <string>

#include "ui/types.h"

namespace tarvolino::win32_toolkit {

// Screen pixels per design unit (designs are made at 120 pixels per inch).
double ScreenScale();
COLORREF ToColorRef(TColor color);
std::wstring FaceName(const std::string& name);
HFONT FontFor(const TFont& font);
HBRUSH BrushFor(TColor color);

// A control's own background brush: made for the colour it has now, remade when the
// colour changes, and deleted with the peer. System colours use the system's brushes.
class OwnedBrush {
public:
    OwnedBrush() = default;
    OwnedBrush(const OwnedBrush&) = delete;
    OwnedBrush& operator=(const OwnedBrush&) = delete;
    ~OwnedBrush() { Release(); }

    HBRUSH For(TColor color)
    {
        if (IsSystemColor(color)) return GetSysColorBrush(static_cast<int>(color & 0xFF));
        if (handle_ == nullptr || color != color_) {
            Release();
            handle_ = CreateSolidBrush(ToColorRef(color));
            color_ = color;
        }
        return handle_;
    }

private:
    void Release()
    {
        if (handle_ != nullptr) DeleteObject(handle_);
        handle_ = nullptr;
    }
    HBRUSH handle_ = nullptr;
    TColor color_ = 0;
};

}  // namespace tarvolino::win32_toolkit
