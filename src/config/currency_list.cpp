/*
 * Paints small currency flags in code and keeps the currency combo boxes filled, selected and
 * drawn. Each list item carries its currency id as item data, and selection and drawing go by that
 * id, not by position. FillCurrencyList enters only the fixed currencies, so RebuildCurrencyList
 * must follow it for the custom ones to appear, and again whenever their codes change.
 */
#include "config/currency_list.h"

#include <cmath>

#include "config/currency_lookups.h"
#include "config/settings.h"

namespace tarvolino {
namespace {

constexpr int kFlagSize = 32;
constexpr int kFlagTop = 5;      // the flag itself is 32 by 22 in the middle of the icon
constexpr int kFlagHeight = 22;

// The right and lower bounds are exclusive, so neighbouring areas can share a coordinate without
// overlapping.
void Fill(TBitmap& b, int x0, int y0, int x1, int y1, TColor color)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) b.SetPixel(x, y, color);
}

TBitmap Horizontal(TColor top, TColor middle, TColor bottom, int middle_share = 1)
{
    TBitmap b(kFlagSize, kFlagSize);
    const int parts = 2 + middle_share;
    // The outer bands get the rounded-down share and the middle takes the rest: 22 rows give 7, 8
    // and 7, or with a middle share of 2 they give 5, 12 and 5.
    const int band = kFlagHeight / parts;
    Fill(b, 0, kFlagTop, kFlagSize, kFlagTop + band, top);
    Fill(b, 0, kFlagTop + band, kFlagSize, kFlagTop + kFlagHeight - band, middle);
    Fill(b, 0, kFlagTop + kFlagHeight - band, kFlagSize, kFlagTop + kFlagHeight, bottom);
    return b;
}

TBitmap Vertical(TColor left, TColor middle, TColor right)
{
    TBitmap b(kFlagSize, kFlagSize);
    // The 32 columns divide into 11, 10 and 11.
    Fill(b, 0, kFlagTop, 11, kFlagTop + kFlagHeight, left);
    Fill(b, 11, kFlagTop, 21, kFlagTop + kFlagHeight, middle);
    Fill(b, 21, kFlagTop, kFlagSize, kFlagTop + kFlagHeight, right);
    return b;
}

void Disc(TBitmap& b, double cx, double cy, double radius, TColor color)
{
    for (int y = 0; y < kFlagSize; ++y)
        for (int x = 0; x < kFlagSize; ++x)
            if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= radius) b.SetPixel(x, y, color);
}

TBitmap EuropeanFlag()
{
    TBitmap b(kFlagSize, kFlagSize);
    Fill(b, 0, kFlagTop, kFlagSize, kFlagTop + kFlagHeight, clNavy);
    const double cx = kFlagSize / 2.0, cy = kFlagTop + kFlagHeight / 2.0;
    for (int star = 0; star < 12; ++star) {
        // Twelve steps of 30 degrees. Sine for x and minus cosine for y put the first star at the
        // top, at 16 by 8.5, and the others follow clockwise.
        const double angle = star * 3.14159265358979 / 6;
        Disc(b, cx + 7.5 * std::sin(angle), cy - 7.5 * std::cos(angle), 1.0, clYellow);
    }
    return b;
}

TBitmap NordicCross(TColor field, TColor cross)
{
    TBitmap b(kFlagSize, kFlagSize);
    Fill(b, 0, kFlagTop, kFlagSize, kFlagTop + kFlagHeight, field);
    // Both arms are 6 pixels wide. The upright one sits left of the middle, while the level one
    // leaves 8 rows above and below.
    Fill(b, 8, kFlagTop, 14, kFlagTop + kFlagHeight, cross);
    Fill(b, 0, kFlagTop + 8, kFlagSize, kFlagTop + 14, cross);
    return b;
}

TBitmap Portugal()
{
    TBitmap b(kFlagSize, kFlagSize);
    Fill(b, 0, kFlagTop, 13, kFlagTop + kFlagHeight, clGreen);
    Fill(b, 13, kFlagTop, kFlagSize, kFlagTop + kFlagHeight, clRed);
    // Drawn before the smaller red disc, which covers its middle and leaves a yellow ring.
    Disc(b, 13, kFlagTop + kFlagHeight / 2.0, 5, clYellow);
    Disc(b, 13, kFlagTop + kFlagHeight / 2.0, 3, clRed);
    return b;
}

}  // namespace

// Currencies without a drawing give an empty bitmap, so callers test Empty() before using it.
TBitmap CurrencyFlag(TCurrencyId id)
{
    switch (id) {
    case currency::EUR: return EuropeanFlag();
    case currency::ATS: return Horizontal(clRed, clWhite, clRed);
    case currency::BEF: return Vertical(clBlack, clYellow, clRed);
    case currency::DEM: return Horizontal(clBlack, clRed, clYellow);
    case currency::ESP: return Horizontal(clRed, clYellow, clRed, 2);
    case currency::FIM: return NordicCross(clWhite, clNavy);
    case currency::FRF: return Vertical(clNavy, clWhite, clRed);
    case currency::IEP: return Vertical(clGreen, clWhite, clYellow);
    case currency::ITL: return Vertical(clGreen, clWhite, clRed);
    case currency::NLG: return Horizontal(clRed, clWhite, clNavy);
    case currency::PTE: return Portugal();
    default: return {};
    }
}

TBitmap CurrencyFlagBand(TCurrencyId id)
{
    const TBitmap flag = CurrencyFlag(id);
    if (flag.Empty()) return flag;
    TBitmap band(kFlagSize, kFlagHeight);
    // Copies icon rows 5 to 26 into rows 0 to 21, dropping the margins.
    for (int y = 0; y < kFlagHeight; ++y)
        for (int x = 0; x < kFlagSize; ++x) band.SetPixel(x, y, flag.Pixel(x, kFlagTop + y));
    return band;
}

void FillCurrencyList(TComboBox& list, const TSettings& settings)
{
    list.SetStyle(TComboBoxStyle::DropDownList);
    list.SetOwnerDraw(true);
    list.SetItemHeight(25);
    list.SetDropDownCount(14);
    list.ClearItems();
    for (TCurrencyId id = 0; id <= currency::PTE; ++id) list.AddItem(CurrencyDisplayCode(settings, id), id);
}

bool RebuildCurrencyList(TComboBox& list, const TSettings& settings)
{
    // Read before any item is deleted, because the position of the selected item may change below.
    const TCurrencyId before = SelectedCurrency(list);
    // Runs backwards, since a deletion shifts the items behind it.
    for (int i = list.ItemCount() - 1; i >= 0; --i)
        if (list.ItemData(i) > currency::PTE) list.DeleteItem(i);
    for (TCurrencyId id = currency::CUS1; id <= currency::CUS3; ++id) {
        const std::string code = CurrencyDisplayCode(settings, id);
        if (!code.empty()) list.AddItem(code, id);
    }
    TCurrencyId after = before;
    // A selected custom currency whose code is now empty has no item left, so the euro takes its
    // place. The result is then true, which tells the caller that the selection changed.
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
    // An id outside the table clears the selection.
    list.SetItemIndex(id < currency::Count ? list.IndexOfData(id) : -1);
}

void DrawCurrencyItem(const TListControl& list, const TSettings& settings, int index, TCanvas& canvas, TRect rect)
{
    canvas.brush_color = list.Color();
    canvas.FillRect(rect);
    // The background is already painted here, so an index without an item still leaves a clean
    // field.
    if (index < 0 || index >= list.ItemCount()) return;
    const auto id = static_cast<TCurrencyId>(list.ItemData(index));
    const std::string code = CurrencyDisplayCode(settings, id);
    // The 35 pixels leave room for the 32-pixel flag and a gap of 3.
    canvas.TextAt(rect.left + 35, rect.top + (rect.Height() - canvas.TextHeight(code)) / 2, code);
    const TBitmap flag = CurrencyFlag(id);
    // The flag starts 5 rows down in its icon, so moving up by 4 puts it 1 pixel below the top.
    // Its 22 rows then fit the item height of 25.
    if (!flag.Empty()) canvas.Draw(rect.left, rect.top - 4, flag);
}

}  // namespace tarvolino
