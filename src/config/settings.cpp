/*
 * Derives the separator sets from their texts and picks a custom currency's field by number.
 */
#include "config/settings.h"

#include <cassert>

namespace tarvolino {

void RebuildSymbolSets(TSettings& settings)
{
    settings.DecimalSymbolSet = TCharSet::OfTextWithoutBlanks(settings.InputDecimalSymbols);
    settings.ThousandSymbolSet = TCharSet::OfTextWithoutBlanks(settings.InputThousandSymbols);
}

std::string& TSettings::PickCustom(int n, std::string& a, std::string& b, std::string& c)
{
    // With assertions compiled out, any number other than 1 or 2 picks the third text.
    assert(n >= 1 && n <= 3 && "custom currency number must be 1..3");
    return n == 1 ? a : n == 2 ? b : c;
}

}  // namespace tarvolino
