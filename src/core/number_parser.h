// Reads the number part of an amount as written in running text.
#pragma once

#include <string_view>

#include "money/char_set.h"
#include "money/decimal.h"

namespace tarvolino {

enum class TThousandsGrouping { Never, Sometimes, Always };

struct TNumberSettings {
    bool AcceptNegatives = true;
    TCharSet DecimalSymbols;
    TCharSet ThousandSymbols;
    TThousandsGrouping Grouping = TThousandsGrouping::Sometimes;
};

struct TParsedNumber {
    bool Ok = false;
    Decimal Value;  // exactly as written
    int Decimals = 0;
};

TParsedNumber ParseNumber(std::string_view text, const TNumberSettings& settings);

}  // namespace tarvolino
