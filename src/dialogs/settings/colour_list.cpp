/*
 * Holds a fixed table of sixteen named colours and shows it as an owner-drawn drop-down list. The
 * table index links the parts: FillColourList adds the names in table order, and DrawColourItem
 * finds the swatch colour by the row's index.
 */
#include "dialogs/settings/colour_list.h"

namespace tarvolino {

namespace {

struct ColourEntry {
    const char* name;
    TColor colour;
};

// The order fixes what an index means to callers of WordColour. With fewer entries than
// kWordColourCount the rest would have null names.
constexpr std::array<ColourEntry, kWordColourCount> kColours = {{
    {"Schwarz", RGBColor(0, 0, 0)},
    {"Blau", RGBColor(0, 0, 255)},
    {"Türkis", RGBColor(0, 255, 255)},
    {"Hellgrün", RGBColor(0, 255, 0)},
    {"Rosa", RGBColor(255, 0, 255)},
    {"Rot", RGBColor(255, 0, 0)},
    {"Gelb", RGBColor(255, 255, 0)},
    {"Weiß", RGBColor(255, 255, 255)},
    {"Dunkelblau", RGBColor(0, 0, 128)},
    {"Blaugrün", RGBColor(0, 128, 128)},
    {"Dunkelgrün", RGBColor(0, 128, 0)},
    {"Violett", RGBColor(128, 0, 128)},
    {"Dunkelrot", RGBColor(128, 0, 0)},
    {"Ocker", RGBColor(128, 128, 0)},
    {"Grau - 50%", RGBColor(128, 128, 128)},
    {"Grau - 25%", RGBColor(192, 192, 192)},
}};

}  // namespace

TColor WordColour(int index)
{
    return index >= 0 && index < kWordColourCount ? kColours[static_cast<std::size_t>(index)].colour
                                                  : RGBColor(0, 0, 0);
}

void FillColourList(TComboBox& list)
{
    list.SetStyle(TComboBoxStyle::DropDownList);
    list.SetOwnerDraw(true);
    list.SetItemHeight(22);
    list.SetDropDownCount(kWordColourCount);
    list.ClearItems();
    for (const ColourEntry& entry : kColours) list.AddItem(entry.name);
}

void DrawColourItem(const TListControl& list, int index, TCanvas& canvas, TRect rect, TOwnerDrawStates state)
{
    canvas.brush_color = (state & odSelected) ? clHighlight : list.Color();
    canvas.FillRect(rect);
    canvas.pen_color = clBlack;
    canvas.brush_color = WordColour(index);
    // The x values are fixed and do not follow rect.left; a row from 0 to 22 gets a swatch from 1
    // to 21.
    canvas.Rectangle({4, rect.top + 1, 100, rect.bottom - 1});
}

}  // namespace tarvolino
