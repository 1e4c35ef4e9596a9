// A German configuration for core tests: comma decimals, full-stop grouping, DEM symbols.
#pragma once

#include "config/settings.h"
#include "money/currency.h"

namespace tarvolino::testing {

// Returns a fresh value, so a fixture can alter its copy, as TextConverterTest does with
// OutputReplace, without affecting other tests.
inline TSettings GermanSettings()
{
    TSettings s;
    for (int id = 0; id < currency::Count; ++id) {
        TWaehrungsAusgabeFormat& f = s.Output[static_cast<std::size_t>(id)];
        f.CurrencySymbol = id == 0 ? "€" : std::string(CurrencyCode(static_cast<TCurrencyId>(id)));
        f.Decimals = StandardDecimals(static_cast<TCurrencyId>(id));
        // The step follows the decimals: whole units where there are none, otherwise 0.01.
        f.RoundToMultipleOf = f.Decimals == 0 ? 1 : 0.01;
        f.DecimalSymbol = ',';
        f.ThousandSymbol = '.';
        // Ids 0 to 10 are accepted as input, higher ones are not.
        s.InputAccept[static_cast<std::size_t>(id)] = id <= 10;
    }
    s.InputDecimalSymbols = ". , ";
    // On input both characters may play either role; only the output format above fixes comma and
    // full stop.
    s.InputThousandSymbols = ". , ";
    // Called after both strings are assigned, so it works from their final values.
    RebuildSymbolSets(s);
    s.InputNumbersWithoutSymbols = false;
    s.InputDefaultCurrency = 3;
    s.InputCheckForDecimals = 2;
    s.OutputDefaultCurrency = 0;
    s.SymbolLists[0].Add({.Symbol = "EUR", .Dot = TDot::DotNever});
    s.SymbolLists[0].Add({.Symbol = "€", .Dot = TDot::DotNever});
    s.SymbolLists[3].Add({.Symbol = "DEM", .Dot = TDot::DotNever});
    s.SymbolLists[3].Add({.Symbol = "DM", .Dot = TDot::DotNever});
    s.SymbolLists[6].Add({.Symbol = "FRF", .Dot = TDot::DotNever});
    s.SymbolLists[6].Add({.Symbol = "Fr", .Dot = TDot::DotAlways});
    s.SymbolLists[14].Add({.Symbol = "%"});
    s.SymbolLists[14].Add({.Symbol = "kg"});
    return s;
}

}  // namespace tarvolino::testing
