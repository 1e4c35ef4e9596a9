/*
 * Copies a bitmap's pixels into the layout GDI expects and stretches them onto a rectangle of a
 * device context.
 */
#include "platform/win32/win32_canvas.h"

#include <cstdint>
#include <vector>

namespace tarvolino::win32_toolkit {

void DrawPicture(HDC dc, RECT target, const TBitmap& picture)
{
    if (picture.Empty()) return;
    std::vector<std::uint32_t> bgr(picture.Pixels().size());
    for (std::size_t i = 0; i < bgr.size(); ++i) {
        TColor c = picture.Pixels()[i];
        // A 32-bit BI_RGB pixel holds blue in its lowest byte: red 0x12, green 0x34, blue 0x56
        // become 0x00123456.
        bgr[i] = static_cast<std::uint32_t>(BlueOf(c) | (GreenOf(c) << 8) | (RedOf(c) << 16));
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.Width();
    info.bmiHeader.biHeight = -picture.Height();  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // Shrinking drops surplus rows and columns and does not combine them; the caller's mode is
    // restored afterwards.
    int old_mode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, 0, 0,
                  picture.Width(), picture.Height(), bgr.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(dc, old_mode);
}

}  // namespace tarvolino::win32_toolkit
