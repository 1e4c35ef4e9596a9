/*
 * Paints small currency flags in code and runs the owner-drawn currency lists that show them. A
 * list is filled once with the fixed currencies, then rebuilt whenever the settings may have
 * changed the custom ones. The item data holds the currency id and ties the steps together:
 * selection, rebuilding and drawing go by it and not by row position. Drawing a row fetches the
 * code from the settings and paints the flag anew, so nothing is cached here.
 */
#include "dialogs/currency_list.h"

#include <algorithm>
#include <cmath>

#include "config/currency_lookups.h"
#include "config/settings.h"

namespace tarvolino {
namespace {

constexpr int kFlagSize = 32;
// The flag inside its icon, with the margins an icon has: 30 by 20 pixels (3:2) and a
// grey outline, so that the rows 4 to 28 that a 25-pixel list row shows hold all of it.
constexpr int kLeft = 1, kRight = 31, kTop = 6, kBottom = 26;
constexpr int kWidth = kRight - kLeft, kHeight = kBottom - kTop;

// The right and bottom edges are exclusive, so Fill(b, 1, 6, 31, 26, c) paints columns 1 to 30 and
// rows 6 to 25.
void Fill(TBitmap& b, int x0, int y0, int x1, int y1, TColor color)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) b.SetPixel(x, y, color);
}

TBitmap Blank(TColor field)
{
    TBitmap b(kFlagSize, kFlagSize);
    // The grey block is one pixel larger on each side; the field painted over it leaves the
    // outline. Reversing the two calls would wipe out the field.
    Fill(b, kLeft - 1, kTop - 1, kRight + 1, kBottom + 1, clGray);
    Fill(b, kLeft, kTop, kRight, kBottom, field);
    return b;
}

// Three horizontal bands; the middle one `middle_share` times as high as the others.
TBitmap Horizontal(TColor top, TColor middle, TColor bottom, int middle_share = 1)
{
    TBitmap b = Blank(middle);
    // Division rounded to the nearest pixel: share 1 gives (20 + 1) / 3 = 7, so bands of 7, 6 and
    // 7 rows; share 2 gives (20 + 2) / 4 = 5, so 5, 10 and 5. The middle band takes the remainder,
    // as it is the field left uncovered.
    const int band = (kHeight + (2 + middle_share) / 2) / (2 + middle_share);
    Fill(b, kLeft, kTop, kRight, kTop + band, top);
    Fill(b, kLeft, kBottom - band, kRight, kBottom, bottom);
    return b;
}

TBitmap Vertical(TColor left, TColor middle, TColor right)
{
    TBitmap b = Blank(middle);
    Fill(b, kLeft, kTop, kLeft + kWidth / 3, kBottom, left);
    Fill(b, kRight - kWidth / 3, kTop, kRight, kBottom, right);
    return b;
}

// Measures from pixel centres, hence the 0.5, and scans the field alone, so a large radius cannot
// paint over the outline.
void Disc(TBitmap& b, double cx, double cy, double radius, TColor color)
{
    for (int y = kTop; y < kBottom; ++y)
        for (int x = kLeft; x < kRight; ++x)
            if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= radius) b.SetPixel(x, y, color);
}

// Twelve golden stars in a circle on blue.
TBitmap EuropeanFlag()
{
    TBitmap b = Blank(clBlue);
    const double cx = kLeft + kWidth / 2.0, cy = kTop + kHeight / 2.0;
    for (int star = 0; star < 12; ++star) {
        // Steps of 30 degrees, clockwise from the top: star 0 lands at x = 16, y = floor(16 - 6.5)
        // = 9.
        const double angle = star * 3.14159265358979 / 6;
        const int x = static_cast<int>(std::floor(cx + 6.5 * std::sin(angle)));
        const int y = static_cast<int>(std::floor(cy - 6.5 * std::cos(angle)));
        // A star of five pixels: a small cross.
        b.SetPixel(x, y, clYellow);
        b.SetPixel(x - 1, y, clYellow);
        b.SetPixel(x + 1, y, clYellow);
        b.SetPixel(x, y - 1, clYellow);
        b.SetPixel(x, y + 1, clYellow);
    }
    return b;
}

// A cross set towards the hoist, as Finland's.
TBitmap NordicCross(TColor field, TColor cross)
{
    TBitmap b = Blank(field);
    // Six pixels thick both ways: columns 9 to 14, with 8 field columns to the left and 16 to the
    // right, and rows 13 to 18, with 7 above and below.
    Fill(b, kLeft + 8, kTop, kLeft + 14, kBottom, cross);
    Fill(b, kLeft, kTop + 7, kRight, kTop + 13, cross);
    return b;
}

// Green at the hoist, red at the fly, the golden sphere with the shield on the border.
TBitmap Portugal()
{
    TBitmap b = Blank(clRed);
    // 1 + 30 * 2 / 5 = 13, which leaves 12 green columns and 18 red ones.
    const int border = kLeft + kWidth * 2 / 5;
    Fill(b, kLeft, kTop, border, kBottom, clGreen);
    const double cy = kTop + kHeight / 2.0;
    Disc(b, border, cy, 5.5, clYellow);
    Fill(b, border - 2, static_cast<int>(cy) - 3, border + 2, static_cast<int>(cy) + 3, clWhite);
    Fill(b, border - 1, static_cast<int>(cy) - 2, border + 1, static_cast<int>(cy) + 2, clRed);
    return b;
}

// Red, yellow twice as high, red; the arms in the yellow towards the hoist.
TBitmap Spain()
{
    TBitmap b = Horizontal(clRed, clYellow, clRed, 2);
    Fill(b, kLeft + 7, kTop + 8, kLeft + 11, kTop + 13, clMaroon);
    return b;
}

// The flag's field inside its outline.
TBitmap FlagField(const TBitmap& flag)
{
    TBitmap field(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) field.SetPixel(x, y, flag.Pixel(kLeft + x, kTop + y));
    return field;
}

}  // namespace

TBitmap CurrencyFlag(TCurrencyId id)
{
    switch (id) {
    case currency::EUR:
        return EuropeanFlag();
    case currency::ATS:
        return Horizontal(clRed, clWhite, clRed);
    case currency::BEF:
        return Vertical(clBlack, clYellow, clRed);
    case currency::DEM:
        return Horizontal(clBlack, clRed, clYellow);
    case currency::ESP:
        return Spain();
    case currency::FIM:
        return NordicCross(clWhite, clBlue);
    case currency::FRF:
        return Vertical(clBlue, clWhite, clRed);
    case currency::IEP:
        return Vertical(clGreen, clWhite, clYellow);
    case currency::ITL:
        return Vertical(clGreen, clWhite, clRed);
    case currency::NLG:
        return Horizontal(clRed, clWhite, clBlue);
    case currency::PTE:
        return Portugal();
    default:
        // An empty bitmap means that no flag is drawn for this id; callers must test Empty()
        // before reading pixels.
        return {};
    }
}

TBitmap CurrencyFlagBand(TCurrencyId id)
{
    const TBitmap flag = CurrencyFlag(id);
    if (flag.Empty()) return flag;
    // The flag with its outline: rows 5 to 26.
    const int top = kTop - 1, height = kHeight + 2;
    TBitmap band(kFlagSize, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < kFlagSize; ++x) band.SetPixel(x, y, flag.Pixel(x, top + y));
    return band;
}

void FillCurrencyList(TComboBox& list, const TSettings& settings)
{
    list.SetStyle(TComboBoxStyle::DropDownList);
    list.SetOwnerDraw(true);
    list.SetItemHeight(25);
    list.SetDropDownCount(14);
    list.ClearItems();
    // The loop relies on the fixed currencies having consecutive ids from 0 to PTE. Custom ones
    // are left to RebuildCurrencyList.
    for (TCurrencyId id = 0; id <= currency::PTE; ++id) list.AddItem(CurrencyDisplayCode(settings, id), id);
}

// Returns true when the selected currency has gone and EUR took its place, so the caller can
// react. If CUS2 is selected and merely gets a new code, it stays selected and the result is
// false; if its code is now empty, the result is true.
bool RebuildCurrencyList(TComboBox& list, const TSettings& settings)
{
    // Must be read before the deletions, which may remove the selected item.
    const TCurrencyId before = SelectedCurrency(list);
    // Backwards, because a deletion shifts the items behind it.
    for (int i = list.ItemCount() - 1; i >= 0; --i)
        if (list.ItemData(i) > currency::PTE) list.DeleteItem(i);
    for (TCurrencyId id = currency::CUS1; id <= currency::CUS3; ++id) {
        const std::string code = CurrencyDisplayCode(settings, id);
        if (!code.empty()) list.AddItem(code, id);
    }
    TCurrencyId after = before;
    if (before < currency::Count && list.IndexOfData(before) < 0) after = currency::EUR;
    SelectCurrency(list, after);
    return after != before;
}

TCurrencyId SelectedCurrency(const TListControl& list)
{
    const int index = list.ItemIndex();
    return index < 0 ? currency::UNDEF : static_cast<TCurrencyId>(list.ItemData(index));
}

void SelectCurrency(TListControl& list, TCurrencyId id)
{
    // Index -1 clears the selection.
    list.SetItemIndex(id < currency::Count ? list.IndexOfData(id) : -1);
}

void DrawCurrencyItem(const TListControl& list, const TSettings& settings, int index, TCanvas& canvas, TRect rect,
                      TOwnerDrawStates state)
{
    const bool selected = (state & odSelected) != 0;
    canvas.brush_color = selected ? clHighlight : list.Color();
    canvas.font.color = selected ? clHighlightText : list.Font().color;
    canvas.FillRect(rect);
    // An index without an item still gets its background, but no text or flag.
    if (index < 0 || index >= list.ItemCount()) return;
    const auto id = static_cast<TCurrencyId>(list.ItemData(index));
    const std::string code = CurrencyDisplayCode(settings, id);
    // The 35 pixels clear the 32-pixel flag bitmap and leave a gap of 3.
    canvas.TextAt(rect.left + 35, rect.top + (rect.Height() - canvas.TextHeight(code)) / 2, code);
    const TBitmap flag = CurrencyFlag(id);
    if (flag.Empty()) return;
    // A row shows the outlined flag (icon rows 5 to 26) from one pixel below its top.
    if (rect.Height() >= kBottom + 1 - 4 + 1) {
        canvas.Draw(rect.left, rect.top - 4, flag);
        return;
    }
    // Lower rows get a reduced flag: a row of 16 gives height 14 and width 32 * 14 / 22 = 20,
    // centred in the 32-pixel flag column. The minimum of 3 keeps one row of field inside the
    // frame.
    const int height = std::max(rect.Height() - 2, 3);
    const int width = (kWidth + 2) * height / (kHeight + 2);
    const int left = rect.left + (kFlagSize - width) / 2, top = rect.top + (rect.Height() - height) / 2;
    const TRect frame{left, top, left + width, top + height};
    canvas.pen_color = clGray;
    canvas.Rectangle(frame);
    // The frame is drawn at its final size and the field scaled into it, one pixel in from each
    // edge, so the outline is not scaled along.
    canvas.StretchDraw({frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1}, FlagField(flag));
}

}  // namespace tarvolino
