// The stored text form of a symbol list: quoted items "DEM,A19" joined by commas.
#pragma once

#include "money/symbols.h"

#include <string>
#include <string_view>

namespace tarvolino {

// One definition as "symbol,A<flags>" (not quoted).
std::string SymbolItemText(const TCurrencySymbol& symbol);

// Every item quoted (inner quotes doubled) and joined by "," without blanks; empty list → "".
std::string SymbolListToText(const TSymbolList& list);

// Appends every valid item of the text to the list, in order; invalid items are dropped.
void SymbolListFromText(std::string_view text, TSymbolList& list);

}  // namespace tarvolino
