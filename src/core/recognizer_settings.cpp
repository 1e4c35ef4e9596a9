/*
 * Translates the input settings of the configuration into the options from which
 * TRecognizerSettings is built, turning two grouping flags into one mode and the default currency
 * setting into a currency id.
 */
#include "core/recognizer_settings.h"

#include "money/currency.h"

namespace tarvolino {

TRecognizerOptions RecognizerOptionsFrom(const TSettings& settings)
{
    TRecognizerOptions options;
    options.Number.AcceptNegatives = settings.InputAcceptNegatives;
    options.Number.DecimalSymbols = settings.DecimalSymbolSet;
    options.Number.ThousandSymbols = settings.ThousandSymbolSet;
    // The Always flag is tested first, so it wins when both are set; with neither set, grouping is
    // Never.
    options.Number.Grouping = settings.InputThousandsAlways      ? TThousandsGrouping::Always
                              : settings.InputThousandsSometimes ? TThousandsGrouping::Sometimes
                                                                 : TThousandsGrouping::Never;
    options.AcceptZero = settings.InputAcceptZero;
    options.NumbersWithoutSymbols = settings.InputNumbersWithoutSymbols;
    options.CheckForDecimalsActive = settings.InputCheckForDecimalsActive;
    options.CheckForDecimals = settings.InputCheckForDecimals;
    // Converted, not copied, because the option holds a currency id, with 14 for none.
    options.DefaultCurrency = ItemToCurrency(settings.InputDefaultCurrency);
    return options;
}

}  // namespace tarvolino
