// The canvas of owner-drawn rows and pictures on a device context.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/win32/wide_text.h"
#include "platform/win32/win32_gdi.h"
#include "platform/win32/win32_peers.h"
#include "ui/canvas.h"

namespace tarvolino::win32_toolkit {

// Paints a picture into `target`, scaled when the rectangle has another size.
void DrawPicture(HDC dc, RECT target, const TBitmap& picture);

// Owner-drawn rows are painted in design units, like every position of the toolkit: the
// canvas scales them to the screen, so that a row's flag and text keep their places in
// the row at any pixel density.
class Win32Canvas final : public TCanvas {
public:
    explicit Win32Canvas(HDC dc) : dc_(dc) {}

    void FillRect(const TRect& rect) override
    {
        RECT r = Screen(rect);
        HBRUSH brush = CreateSolidBrush(ToColorRef(brush_color));
        ::FillRect(dc_, &r, brush);
        DeleteObject(brush);
    }
    void Rectangle(const TRect& rect) override
    {
        RECT r = Screen(rect);
        HPEN pen = CreatePen(PS_SOLID, 1, ToColorRef(pen_color));
        HBRUSH brush = CreateSolidBrush(ToColorRef(brush_color));
        HGDIOBJ old_pen = SelectObject(dc_, pen);
        HGDIOBJ old_brush = SelectObject(dc_, brush);
        ::Rectangle(dc_, r.left, r.top, r.right, r.bottom);
        SelectObject(dc_, old_pen);
        SelectObject(dc_, old_brush);
        DeleteObject(pen);
        DeleteObject(brush);
    }
    void TextAt(int x, int y, std::string_view text) override
    {
        HGDIOBJ old = SelectObject(dc_, FontFor(font));
        SetTextColor(dc_, ToColorRef(font.color));
        SetBkMode(dc_, TRANSPARENT);
        std::wstring wide = Wide(text);
        TextOutW(dc_, ScaleToScreen(x), ScaleToScreen(y), wide.c_str(), static_cast<int>(wide.size()));
        SelectObject(dc_, old);
    }
    void Draw(int x, int y, const TBitmap& picture) override
    {
        DrawPicture(dc_, Screen({x, y, x + picture.Width(), y + picture.Height()}), picture);
    }
    void StretchDraw(const TRect& rect, const TBitmap& picture) override { DrawPicture(dc_, Screen(rect), picture); }
    int TextWidth(std::string_view text) const override { return ScaleFromScreen(Extent(text).cx); }
    int TextHeight(std::string_view text) const override { return ScaleFromScreen(Extent(text).cy); }

private:
    static RECT Screen(const TRect& rect)
    {
        return {ScaleToScreen(rect.left), ScaleToScreen(rect.top), ScaleToScreen(rect.right),
                ScaleToScreen(rect.bottom)};
    }
    SIZE Extent(std::string_view text) const
    {
        HGDIOBJ old = SelectObject(dc_, FontFor(font));
        std::wstring wide = Wide(text.empty() ? std::string_view("X") : text);
        SIZE size{};
        GetTextExtentPoint32W(dc_, wide.c_str(), static_cast<int>(wide.size()), &size);
        SelectObject(dc_, old);
        if (text.empty()) size.cx = 0;
        return size;
    }
    HDC dc_;
};

}  // namespace tarvolino::win32_toolkit
