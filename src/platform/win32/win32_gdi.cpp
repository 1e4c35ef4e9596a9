#include "platform/win32/win32_gdi.h"

#include <map>
#include <string>
#include <tuple>

#include "platform/win32/wide_text.h"
#include "platform/win32/win32_peers.h"

namespace tarvolino::win32_toolkit {

double ScreenScale()
{
    static const double scale = [] {
        HDC screen = GetDC(nullptr);
        int dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        return dpi > 0 ? dpi / 120.0 : 1.0;
    }();
    return scale;
}

COLORREF ToColorRef(TColor color)
{
    return IsSystemColor(color) ? GetSysColor(static_cast<int>(color & 0xFF)) : static_cast<COLORREF>(color);
}

// The designed "MS Sans Serif" is a bitmap font without the euro sign in many
// installations; the shell's dialog font stands in for it.
std::wstring FaceName(const std::string& name)
{
    if (name == "MS Sans Serif" || name.empty()) return L"MS Shell Dlg 2";
    return Wide(name);
}

// Fonts live as long as the program: the toolkit has a handful of them.
HFONT FontFor(const TFont& font)
{
    static std::map<std::tuple<std::string, int, unsigned>, HFONT> fonts;
    auto key = std::make_tuple(font.name, font.height, font.style);
    auto found = fonts.find(key);
    if (found != fonts.end()) return found->second;
    LOGFONTW lf{};
    lf.lfHeight = -ScaleToScreen(font.height);
    lf.lfWeight = font.Bold() ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = font.Italic();
    lf.lfUnderline = (font.style & fsUnderline) != 0;
    lf.lfStrikeOut = (font.style & fsStrikeOut) != 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = DEFAULT_QUALITY;
    std::wstring face = FaceName(font.name);
    face.copy(lf.lfFaceName, LF_FACESIZE - 1);
    HFONT handle = CreateFontIndirectW(&lf);
    fonts[key] = handle;
    return handle;
}

// Brushes of the colours forms and containers use, kept for the program's lifetime.
HBRUSH BrushFor(TColor color)
{
    if (IsSystemColor(color)) return GetSysColorBrush(static_cast<int>(color & 0xFF));
    static std::map<TColor, HBRUSH> brushes;
    auto found = brushes.find(color);
    if (found != brushes.end()) return found->second;
    return brushes[color] = CreateSolidBrush(ToColorRef(color));
}

}  // namespace tarvolino::win32_toolkit

namespace tarvolino {

using win32_toolkit::ScreenScale;

int ScaleToScreen(int design)
{
    double scaled = design * ScreenScale();
    return static_cast<int>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
}

int ScaleFromScreen(int screen)
{
    double design = screen / ScreenScale();
    return static_cast<int>(design < 0 ? design - 0.5 : design + 0.5);
}

}  // namespace tarvolino
