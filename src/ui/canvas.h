// Pictures and drawing. TBitmap is pixel data we make ourselves; TCanvas is what an
// owner-drawn control paints on (a device context on Windows, a bitmap headless).
#pragma once

#include "ui/types.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarvolino {

class TBitmap {
public:
    TBitmap() = default;
    TBitmap(int width, int height, TColor fill = clWhite);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    // Plain RGB colours; reading outside the picture gives black, writing there nothing.
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);
    const std::vector<TColor>& Pixels() const { return pixels_; }
    friend bool operator==(const TBitmap&, const TBitmap&) = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<TColor> pixels_;
};

class TCanvas {
public:
    virtual ~TCanvas() = default;

    TColor brush_color = clWhite;
    TColor pen_color = clBlack;
    TFont font;

    // Fills the rectangle (right and bottom excluded) with the brush colour.
    virtual void FillRect(const TRect& rect) = 0;
    // Draws the outline with the pen and fills the inside with the brush.
    virtual void Rectangle(const TRect& rect) = 0;
    // Writes text with its top left corner at (x, y) in the font and its colour.
    virtual void TextAt(int x, int y, std::string_view text) = 0;
    virtual void Draw(int x, int y, const TBitmap& picture) = 0;
    // Draws the picture scaled to fill the rectangle.
    virtual void StretchDraw(const TRect& rect, const TBitmap& picture) = 0;
    virtual int TextWidth(std::string_view text) const = 0;
    virtual int TextHeight(std::string_view text) const = 0;
};

// A canvas on a bitmap. Text is not rasterised: each TextAt is recorded, so that tests
// can see what was written where.
class TBitmapCanvas final : public TCanvas {
public:
    explicit TBitmapCanvas(TBitmap& bitmap) : bitmap_(bitmap) {}

    struct Text {
        int x, y;
        std::string text;
        TFont font;
    };

    void FillRect(const TRect& rect) override;
    void Rectangle(const TRect& rect) override;
    void TextAt(int x, int y, std::string_view text) override;
    void Draw(int x, int y, const TBitmap& picture) override;
    // Nearest pixel, as the system's stretching of a picture with few colours.
    void StretchDraw(const TRect& rect, const TBitmap& picture) override;
    int TextWidth(std::string_view text) const override;
    int TextHeight(std::string_view text) const override;

    const std::vector<Text>& Texts() const { return texts_; }

private:
    TBitmap& bitmap_;
    std::vector<Text> texts_;
};

}  // namespace tarvolino
