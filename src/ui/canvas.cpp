/*
 * Draws into a pixel array held in memory, stored row after row from the top. The shapes and
 * pictures go through SetPixel, which drops points outside the bitmap, so the drawing loops need
 * no clipping of their own.
 */
#include "ui/canvas.h"

#include <algorithm>

namespace tarvolino {

// Negative sizes become 0 before the product is formed, so the array length matches width times
// height.
TBitmap::TBitmap(int width, int height, TColor fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill)
{}

TColor TBitmap::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return clBlack;
    // In a bitmap 10 wide, the pixel (3, 2) sits at 2 * 10 + 3 = 23.
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void TBitmap::SetPixel(int x, int y, TColor color)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = color;
}

void TBitmapCanvas::FillRect(const TRect& rect)
{
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) bitmap_.SetPixel(x, y, brush_color);
}

void TBitmapCanvas::Rectangle(const TRect& rect)
{
    if (rect.Width() <= 0 || rect.Height() <= 0) return;
    // In a rectangle one or two pixels wide or high the inside is empty or inverted, and the loops
    // of FillRect then do nothing.
    FillRect({rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1});
    for (int x = rect.left; x < rect.right; ++x) {
        bitmap_.SetPixel(x, rect.top, pen_color);
        bitmap_.SetPixel(x, rect.bottom - 1, pen_color);
    }
    for (int y = rect.top; y < rect.bottom; ++y) {
        bitmap_.SetPixel(rect.left, y, pen_color);
        bitmap_.SetPixel(rect.right - 1, y, pen_color);
    }
}

void TBitmapCanvas::TextAt(int x, int y, std::string_view text)
{
    texts_.push_back({x, y, std::string(text), font});
}

void TBitmapCanvas::Draw(int x, int y, const TBitmap& picture)
{
    for (int py = 0; py < picture.Height(); ++py)
        for (int px = 0; px < picture.Width(); ++px) bitmap_.SetPixel(x + px, y + py, picture.Pixel(px, py));
}

void TBitmapCanvas::StretchDraw(const TRect& rect, const TBitmap& picture)
{
    if (picture.Empty()) return;
    const int width = rect.Width(), height = rect.Height();
    // Multiplying before dividing keeps the fraction: a picture 2 wide stretched to 4 reads
    // columns 0, 0, 1, 1. A zero width or height never reaches the division, as the loops do not
    // run.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap_.SetPixel(rect.left + x, rect.top + y,
                             picture.Pixel(x * picture.Width() / width, y * picture.Height() / height));
}

// Counts bytes: five of them at font height 13 give 5 * 6 = 30.
int TBitmapCanvas::TextWidth(std::string_view text) const
{
    // Without glyphs, an average character is about half the font height wide.
    return static_cast<int>(text.size()) * std::max(font.height / 2, 1);
}

int TBitmapCanvas::TextHeight(std::string_view) const
{
    return font.height;
}

}  // namespace tarvolino
