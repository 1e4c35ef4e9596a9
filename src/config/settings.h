// The configuration record: every field, by the name under which it is stored.
#pragma once

#include "money/char_set.h"
#include "money/symbols.h"

#include <array>
#include <cstdint>
#include <string>

namespace tarvolino {

inline constexpr int kSettingsCurrencyCount = 14;  // ids 0..13, the custom ones included

// Output format of one currency.
struct TWaehrungsAusgabeFormat {
    std::string CurrencySymbol;
    bool AmountFirst = false;  // stored negation of the dialog's "Symbol vor dem Betrag"
    bool UseCurrencySymbol = true;
    std::int32_t Decimals = 2;
    std::uint8_t RoundingStrategy = 1;
    double RoundToMultipleOf = 0.01;
    std::int32_t RoundToSignificantDigits = 6;
    std::uint8_t RoundingDirection = 0;
    char DecimalSymbol = ',';
    char ThousandSymbol = '.';
    bool UseThousandSymbol = true;
    bool MinusFirst = true;
    bool UseSeparatingSpace = true;

    bool operator==(const TWaehrungsAusgabeFormat&) const = default;
};

// True for EUR and ATS..PTE, false for the custom currencies.
constexpr std::array<bool, kSettingsCurrencyCount> FixedCurrencyFlags() noexcept
{
    std::array<bool, kSettingsCurrencyCount> flags{};
    for (int id = 0; id <= 10; ++id) flags[static_cast<std::size_t>(id)] = true;
    return flags;
}

// The in-class values are the constant defaults; SettingsToDefaults also sets those that
// depend on the regional settings, the detected country and the currency.
struct TSettings {
    // Calculator
    std::array<bool, kSettingsCurrencyCount> CalculatorLine = FixedCurrencyFlags();
    bool CalculatorColCurrencySymbols = true;
    bool CalculatorColFlags = true;
    bool CalculatorColCurrencyNames = false;
    bool CalculatorColCurrencyRates = true;
    std::int32_t CalculatorPrecision = 1;
    bool CalculatorUseHotkey = true;
    bool CalculatorSingleKeyUpdate = true;
    std::uint16_t CalculatorHotkey = 49239;  // Ctrl+Alt+W

    // Input: how amounts are found
    std::array<bool, kSettingsCurrencyCount> InputAccept = FixedCurrencyFlags();
    // Lists 0..13 are InputSymbolsFor<CODE>, list 14 is InputNonCurrencySymbols.
    TSymbolLists SymbolLists;
    std::string InputDecimalSymbols = ". , ";
    std::string InputThousandSymbols = ". , ";
    bool InputThousandsAlways = false;
    bool InputThousandsSometimes = true;
    bool InputAcceptNegatives = true;
    bool InputAcceptZero = false;
    bool InputCheckForNonCurrencySymbols = true;
    bool InputNumbersWithoutSymbols = true;
    std::int32_t InputDefaultCurrency = -1;
    bool InputCheckForDecimalsActive = true;
    std::int32_t InputCheckForDecimals = 0;
    bool InputStopOnUnmarkedNumbers = true;

    // Output: how converted amounts are written
    std::array<TWaehrungsAusgabeFormat, kSettingsCurrencyCount> Output{};
    bool OutputReplace = false;
    bool OutputInsertOldCurrencySymbol = true;
    bool OutputNewAmountInBrackets = false;
    bool OutputUseAlternativeBrackets = false;
    std::string OutputLeftBracket = "(";
    std::string OutputRightBracket = ")";
    std::int32_t OutputDefaultCurrency = 0;

    // Word processor (read by the macros only)
    bool WordConfirmChanges = true;
    bool WordDisplayInCalculator = true;
    bool WordTraceChanges = true;
    bool WordChangesBold = false;
    bool WordChangesItalics = false;
    bool WordChangesUnderlined = true;
    bool WordChangesUseColor = true;
    std::int32_t WordChangesWhichColor = 5;
    bool WordChangesShowErased = true;
    bool WordLeftMarkChanges = false;

    // Spreadsheet
    std::int32_t ExcelPrecision_ConstantCell = 1;
    std::int32_t ExcelPrecision_ConstantInFormula = 1;
    std::int32_t ExcelPrecision_Results = 1;
    bool ExcelUseCurrencySymbols = true;

    // Clipboard
    bool ClipboardSearch = true;
    bool ClipboardAsAWhole = true;
    bool ClipboardUseHotkey = true;
    std::uint16_t ClipboardHotkey = 49242;  // Ctrl+Alt+Z
    bool ClipboardDisplayInCalculator = true;
    bool ClipboardReplace = false;
    bool ClipboardConfirmChanges = false;

    // Custom currencies 1..3 (ids 11..13); an empty symbol means not defined.
    std::string CustomCurrency1Symbol, CustomCurrency2Symbol, CustomCurrency3Symbol;
    std::string CustomCurrency1Rate, CustomCurrency2Rate, CustomCurrency3Rate;  // as typed
    std::string CustomCurrency1Name, CustomCurrency2Name, CustomCurrency3Name;

    // Derived, not stored: rebuilt from the texts by every load and save.
    TCharSet DecimalSymbolSet;
    TCharSet ThousandSymbolSet;

    // Custom currency n = 1..3.
    std::string& CustomCurrencySymbol(int n)
    {
        return PickCustom(n, CustomCurrency1Symbol, CustomCurrency2Symbol, CustomCurrency3Symbol);
    }
    std::string& CustomCurrencyRate(int n)
    {
        return PickCustom(n, CustomCurrency1Rate, CustomCurrency2Rate, CustomCurrency3Rate);
    }
    std::string& CustomCurrencyName(int n)
    {
        return PickCustom(n, CustomCurrency1Name, CustomCurrency2Name, CustomCurrency3Name);
    }
    const std::string& CustomCurrencySymbol(int n) const
    {
        return const_cast<TSettings*>(this)->CustomCurrencySymbol(n);
    }
    const std::string& CustomCurrencyRate(int n) const { return const_cast<TSettings*>(this)->CustomCurrencyRate(n); }
    const std::string& CustomCurrencyName(int n) const { return const_cast<TSettings*>(this)->CustomCurrencyName(n); }

    TSymbolList& InputSymbolsFor(int currency) { return SymbolLists[static_cast<std::size_t>(currency)]; }
    const TSymbolList& InputSymbolsFor(int currency) const { return SymbolLists[static_cast<std::size_t>(currency)]; }
    TSymbolList& InputNonCurrencySymbols() { return SymbolLists[kNonCurrencyList]; }
    const TSymbolList& InputNonCurrencySymbols() const { return SymbolLists[kNonCurrencyList]; }

    // The first matching symbol definition of all fifteen lists, with its list number.
    TSymbolMatch FindSymbol(std::string_view text) const { return SymbolLists.FindSymbol(text); }

    bool operator==(const TSettings&) const = default;

private:
    static std::string& PickCustom(int n, std::string& a, std::string& b, std::string& c);
};

// Rebuilds DecimalSymbolSet and ThousandSymbolSet from InputDecimalSymbols/InputThousandSymbols.
void RebuildSymbolSets(TSettings& settings);

}  // namespace tarvolino
