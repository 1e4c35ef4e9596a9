// Owner-drawn currency lists: one row per currency, each row keeping its currency id,
// drawn with the currency's flag and code.
#pragma once

#include "money/currency.h"
#include "ui/canvas.h"
#include "ui/lists.h"

namespace tarvolino {

struct TSettings;

// The flag of currencies 0 to 10, 32 by 32 pixels in the 16 standard colours; an empty
// picture for any other id.
TBitmap CurrencyFlag(TCurrencyId id);
// The flag without the icon's empty rows above and below: 32 by 22 pixels.
TBitmap CurrencyFlagBand(TCurrencyId id);

// Gives the list its rows for the currencies 0 to 10 and the look of a currency list.
void FillCurrencyList(TComboBox& list, const TSettings& settings);
// Renews the rows of the custom currencies; keeps the selection when it is still listed,
// falls back to EUR for a custom currency no longer listed. Returns whether the selected
// currency changed.
bool RebuildCurrencyList(TComboBox& list, const TSettings& settings);

TCurrencyId SelectedCurrency(const TListControl& list);
// Selects the row of the id; no selection for an id that is not listed.
void SelectCurrency(TListControl& list, TCurrencyId id);

// Paints one row: background (the highlight for a selected row), flag at the left edge
// 4 pixels above the top, code 35 pixels to the right, vertically centred. A rectangle
// lower than a row (a closed list's field) gets the whole flag, shrunk to fit.
void DrawCurrencyItem(const TListControl& list, const TSettings& settings, int index, TCanvas& canvas, TRect rect,
                      TOwnerDrawStates state = odNone);

}  // namespace tarvolino
