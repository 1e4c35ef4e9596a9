// The text a read-only symbol field shows for a list.
#pragma once

#include "money/symbols.h"

#include <string>

namespace tarvolino {

// The symbols in list order, separated by "; "; empty for an empty list.
inline std::string SymbolDisplayText(const TSymbolList& list)
{
    std::string text;
    for (std::size_t i = 0; i < list.Count(); ++i) {
        if (i > 0) text += "; ";
        text += list[i].Symbol;
    }
    return text;
}

}  // namespace tarvolino
