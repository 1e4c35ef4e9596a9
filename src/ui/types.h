// Small value types of the form toolkit: colours, fonts, rectangles, keys, shortcuts,
// modal results. Values follow the system's own encodings so that they pass to and from
// the Win32 backend unchanged.
#pragma once

#include <cstdint>
#include <string>

namespace tarvolino {

// 0x00BBGGRR like the system's COLORREF; with the top bit set, a system colour index.
using TColor = std::uint32_t;

constexpr TColor RGBColor(int red, int green, int blue)
{
    return static_cast<TColor>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int RedOf(TColor c)
{
    return static_cast<int>(c & 0xFF);
}
constexpr int GreenOf(TColor c)
{
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int BlueOf(TColor c)
{
    return static_cast<int>((c >> 16) & 0xFF);
}

constexpr TColor clBlack = RGBColor(0, 0, 0);
constexpr TColor clMaroon = RGBColor(128, 0, 0);
constexpr TColor clGreen = RGBColor(0, 128, 0);
constexpr TColor clOlive = RGBColor(128, 128, 0);
constexpr TColor clNavy = RGBColor(0, 0, 128);
constexpr TColor clPurple = RGBColor(128, 0, 128);
constexpr TColor clTeal = RGBColor(0, 128, 128);
constexpr TColor clGray = RGBColor(128, 128, 128);
constexpr TColor clSilver = RGBColor(192, 192, 192);
constexpr TColor clRed = RGBColor(255, 0, 0);
constexpr TColor clLime = RGBColor(0, 255, 0);
constexpr TColor clYellow = RGBColor(255, 255, 0);
constexpr TColor clBlue = RGBColor(0, 0, 255);
constexpr TColor clFuchsia = RGBColor(255, 0, 255);
constexpr TColor clAqua = RGBColor(0, 255, 255);
constexpr TColor clWhite = RGBColor(255, 255, 255);

constexpr TColor kSystemColor = 0x80000000u;
constexpr TColor clBtnFace = kSystemColor | 15;    // COLOR_BTNFACE
constexpr TColor clWindow = kSystemColor | 5;      // COLOR_WINDOW
constexpr TColor clWindowText = kSystemColor | 8;  // COLOR_WINDOWTEXT
constexpr TColor clHighlight = kSystemColor | 13;  // COLOR_HIGHLIGHT
constexpr TColor clHighlightText = kSystemColor | 14;  // COLOR_HIGHLIGHTTEXT
constexpr bool IsSystemColor(TColor c)
{
    return (c & kSystemColor) != 0;
}

// Font styles as a bit set.
enum TFontStyle : unsigned { fsNone = 0, fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

struct TFont {
    std::string name = "MS Sans Serif";
    int height = 13;  // pixels, as designed (at 96 or 120 pixels per inch as the form says)
    TFontStyles style = fsNone;
    TColor color = clWindowText;

    bool Bold() const { return (style & fsBold) != 0; }
    bool Italic() const { return (style & fsItalic) != 0; }
    friend bool operator==(const TFont&, const TFont&) = default;
};

struct TRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

struct TPoint {
    int x = 0, y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Modifier keys held with a key or a click.
enum TShift : unsigned { ssNone = 0, ssShift = 1, ssAlt = 2, ssCtrl = 4 };
using TShiftState = unsigned;

// Virtual-key codes of the system; letters and digits are their upper-case ASCII codes.
using TKey = std::uint16_t;
namespace vk {
constexpr TKey Back = 0x08, Tab = 0x09, Return = 0x0D, Shift = 0x10, Control = 0x11, Menu = 0x12, Escape = 0x1B,
               Space = 0x20, PageUp = 0x21, PageDown = 0x22, End = 0x23, Home = 0x24, Left = 0x25, Up = 0x26,
               Right = 0x27, Down = 0x28, Insert = 0x2D, Delete = 0x2E, F1 = 0x70, F12 = 0x7B, OemComma = 0xBC,
               OemMinus = 0xBD, OemPeriod = 0xBE, Subtract = 0x6D, Decimal = 0x6E;
}  // namespace vk

// A key with modifiers in one 16-bit value: the low byte is the virtual key, the bits
// 0x2000, 0x4000 and 0x8000 are Shift, Ctrl and Alt. The stored hotkey settings use
// this form.
using TShortCut = std::uint16_t;
constexpr TShortCut scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000;
constexpr TShortCut ShortCut(TKey key, TShiftState shift)
{
    return static_cast<TShortCut>((key & 0xFF) | ((shift & ssShift) ? scShift : 0) | ((shift & ssCtrl) ? scCtrl : 0) |
                                  ((shift & ssAlt) ? scAlt : 0));
}
constexpr TKey ShortCutKey(TShortCut s)
{
    return static_cast<TKey>(s & 0xFF);
}
constexpr TShiftState ShortCutShift(TShortCut s)
{
    return ((s & scShift) ? ssShift : 0u) | ((s & scCtrl) ? ssCtrl : 0u) | ((s & scAlt) ? ssAlt : 0u);
}
// "Strg+Alt+R" style, as menus and hot key fields show shortcuts; the empty text for 0.
std::string ShortCutToText(TShortCut shortcut);
// The modifiers' part of that text ("Umschalt+Strg+"), empty for none.
std::string ShiftStateToText(TShiftState shift);

// Results of modal forms, the same numbers as the system's message box results.
using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
                       mrAll = 8, mrNoToAll = 9, mrYesToAll = 10;

}  // namespace tarvolino
