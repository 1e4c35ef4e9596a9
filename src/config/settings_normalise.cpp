/*
 * Brings values of a settings record back into their permitted ranges, in place. The input fields
 * are corrected first, then each output format, where the decimals must be settled before the
 * rounding step that depends on them. The result reports corrections to output formats alone.
 */
#include "config/settings_normalise.h"

#include "config/settings_defaults.h"
#include "money/currency.h"
#include "money/regional.h"

#include <cmath>

namespace tarvolino {

bool NormaliseSettings(TSettings& settings, char regionalDecimalSymbol)
{
    // An empty text and one of nothing but spaces both give npos. This repair and the next one do
    // not affect the return value.
    if (settings.InputDecimalSymbols.find_first_not_of(' ') == std::string::npos)
        settings.InputDecimalSymbols = std::string(1, regionalDecimalSymbol);
    if (settings.InputCheckForDecimals < 0 || settings.InputCheckForDecimals > 15) settings.InputCheckForDecimals = 2;

    bool output_changed = false;
    for (std::size_t id = 0; id < settings.Output.size(); ++id) {
        TWaehrungsAusgabeFormat& format = settings.Output[id];
        if (format.Decimals < -6 || format.Decimals > 15) {
            format.Decimals = StandardDecimals(static_cast<TCurrencyId>(id));
            output_changed = true;
        }
        // Uses the corrected Decimals: a value of 20 falls back to, say, 2, the unit becomes 0.01,
        // and a stored step of 0.001 is then raised to 0.01. Negative decimals give large units,
        // so -2 means at least 100.
        const double unit = TenToThePowerOf(-format.Decimals);
        // NaN needs its own test because every comparison with it is false.
        if (std::isnan(format.RoundToMultipleOf) || format.RoundToMultipleOf < unit) {
            format.RoundToMultipleOf = unit;
            output_changed = true;
        }
        if (format.RoundToSignificantDigits < 1 || format.RoundToSignificantDigits > 16) {
            format.RoundToSignificantDigits = 6;
            output_changed = true;
        }
    }
    return output_changed;
}

bool NormaliseSettings(TSettings& settings)
{
    return NormaliseSettings(settings, SystemDecimalSymbol());
}

}  // namespace tarvolino
