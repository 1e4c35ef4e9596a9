/*
 * Checks that the settings table, which ties each stored name to a member of a TSettings record,
 * keeps its order, value kinds, member links and defaults. DocumentedOrder builds the expected
 * names on its own from the currency codes in kCodes, so a change in the table shows up as a
 * difference between two lists. The other tests walk the rows of SettingsTable() or look one up
 * with FindSettingRow, and reach values through a row's FieldOf or SettingValueText.
 */
#include "config/settings_table.h"

#include "config/setting_values.h"
#include "config/settings_defaults.h"
#include "money/regional.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvolino {
namespace {

// Position matters: the groups of names per currency below follow this order, so a moved code
// would shift names in each group.
const char* const kCodes[] = {"EUR", "ATS", "BEF", "DEM", "ESP",  "FIM",  "FRF",
                              "IEP", "ITL", "NLG", "PTE", "CUS1", "CUS2", "CUS3"};

// The stored names in transfer order, written out from the documented layout.
std::vector<std::string> DocumentedOrder()
{
    std::vector<std::string> names;
    auto add = [&](std::initializer_list<const char*> list) { names.insert(names.end(), list.begin(), list.end()); };
    for (const char* code : kCodes) names.push_back(std::string("CalculatorLine") + code);
    add({"CalculatorColCurrencySymbols", "CalculatorColFlags", "CalculatorColCurrencyNames",
         "CalculatorColCurrencyRates", "CalculatorPrecision", "CalculatorUseHotkey", "CalculatorSingleKeyUpdate",
         "CalculatorHotkey"});
    // The two names of one currency stand together: InputAcceptEUR, InputSymbolsForEUR,
    // InputAcceptATS and so on, not all the accepts first.
    for (const char* code : kCodes) {
        names.push_back(std::string("InputAccept") + code);
        names.push_back(std::string("InputSymbolsFor") + code);
    }
    add({"InputDecimalSymbols", "InputThousandSymbols", "InputThousandsAlways", "InputThousandsSometimes",
         "InputAcceptNegatives", "InputAcceptZero", "InputCheckForNonCurrencySymbols", "InputNonCurrencySymbols",
         "InputNumbersWithoutSymbols", "InputDefaultCurrency", "InputCheckForDecimalsActive", "InputCheckForDecimals",
         "InputStopOnUnmarkedNumbers"});
    // The currency is the outer loop, so the 13 fields of EUR come before the first one of ATS; 14
    // codes give 14 * 13 = 182 names.
    for (const char* code : kCodes)
        for (const char* field :
             {"CurrencySymbol", "Decimals", "RoundingStrategy", "RoundToMultipleOf", "RoundToSignificantDigits",
              "RoundingDirection", "AmountFirst", "UseCurrencySymbol", "DecimalSymbol", "ThousandSymbol",
              "UseThousandSymbol", "MinusFirst", "UseSeparatingSpace"})
            names.push_back(std::string("Output") + code + field);
    // OutputDefaultCurrency closes the list, behind the custom currencies and apart from the other
    // Output names.
    add({"OutputReplace",
         "OutputInsertOldCurrencySymbol",
         "OutputNewAmountInBrackets",
         "OutputUseAlternativeBrackets",
         "OutputLeftBracket",
         "OutputRightBracket",
         "WordConfirmChanges",
         "WordDisplayInCalculator",
         "WordTraceChanges",
         "WordChangesBold",
         "WordChangesItalics",
         "WordChangesUnderlined",
         "WordChangesUseColor",
         "WordChangesWhichColor",
         "WordChangesShowErased",
         "WordLeftMarkChanges",
         "ExcelPrecision_ConstantCell",
         "ExcelPrecision_ConstantInFormula",
         "ExcelPrecision_Results",
         "ExcelUseCurrencySymbols",
         "ClipboardSearch",
         "ClipboardAsAWhole",
         "ClipboardUseHotkey",
         "ClipboardHotkey",
         "ClipboardDisplayInCalculator",
         "ClipboardReplace",
         "ClipboardConfirmChanges",
         "CustomCurrency1Symbol",
         "CustomCurrency1Rate",
         "CustomCurrency1Name",
         "CustomCurrency2Symbol",
         "CustomCurrency2Rate",
         "CustomCurrency2Name",
         "CustomCurrency3Symbol",
         "CustomCurrency3Rate",
         "CustomCurrency3Name",
         "OutputDefaultCurrency"});
    return names;
}

TEST(SettingsTable, NamesInTransferOrder)
{
    std::vector<std::string> names;
    for (const TSettingRow& row : SettingsTable()) names.push_back(row.Name);
    // Vectors are equal only with the same length and the same name at each index, so a missing,
    // extra, doubled or moved row fails.
    EXPECT_EQ(names, DocumentedOrder());
}

TEST(SettingsTable, KindOfEveryKindOfValue)
{
    struct Case {
        const char* name;
        TValueKind kind;
    };
    const Case cases[] = {
        {"CalculatorLineCUS3", TValueKind::Bool},         {"CalculatorPrecision", TValueKind::Int},
        {"CalculatorHotkey", TValueKind::HotKey},         {"ClipboardHotkey", TValueKind::HotKey},
        {"InputSymbolsForCUS2", TValueKind::List},        {"InputNonCurrencySymbols", TValueKind::List},
        {"InputDecimalSymbols", TValueKind::String},      {"InputDefaultCurrency", TValueKind::Int},
        {"OutputDEMCurrencySymbol", TValueKind::String},  {"OutputDEMDecimals", TValueKind::Int},
        {"OutputDEMRoundingStrategy", TValueKind::Byte},  {"OutputDEMRoundToMultipleOf", TValueKind::Float},
        {"OutputDEMRoundingDirection", TValueKind::Byte}, {"OutputDEMDecimalSymbol", TValueKind::Char},
        {"OutputDEMThousandSymbol", TValueKind::Char},    {"OutputDEMAmountFirst", TValueKind::Bool},
        {"WordChangesWhichColor", TValueKind::Int},       {"CustomCurrency2Rate", TValueKind::String},
    };
    for (const Case& c : cases) {
        const TSettingRow* row = FindSettingRow(c.name);
        // An unknown name gives a null pointer; ASSERT_NE ends the test there, before row->Kind
        // would read through it.
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(row->Kind, c.kind) << c.name;
    }
}

TEST(SettingsTable, EveryRowReachesItsOwnMember)
{
    // Two rows sharing a member would silently lose one stored value.
    TSettings settings;
    std::vector<const void*> members;
    for (const TSettingRow& row : SettingsTable()) {
        // FieldOf yields a variant of pointers to different types. The spelled-out return type
        // turns each into const void*, because std::visit needs the same result type from every
        // alternative.
        const void* address = std::visit([](auto* p) -> const void* { return p; }, row.FieldOf(settings));
        for (const void* seen : members) ASSERT_NE(seen, address) << row.Name;
        members.push_back(address);
    }
}

// A record made without SettingsToDefaults (a tool's) starts with the same constants.
TEST(SettingsTable, MemberInitialisersAgreeWithConstantDefaults)
{
    CapturedRegionalValues regional;
    regional.SystemCountry = 1;
    TSettings constructed;
    TSettings defaults;
    SettingsToDefaults(defaults, regional);
    for (const TSettingRow& row : SettingsTable()) {
        // A computed default may depend on the regional values, which a merely constructed record
        // never sees, so such rows are skipped; FixedCurrency is the exception and is compared.
        // holds_alternative has to come first, since std::get throws when the variant holds
        // another type.
        if (std::holds_alternative<TComputedDefault>(row.Default) &&
            std::get<TComputedDefault>(row.Default) != TComputedDefault::FixedCurrency)
            continue;
        // Comparing the text form lets one line serve rows of every kind.
        EXPECT_EQ(SettingValueText(row, constructed), SettingValueText(row, defaults)) << row.Name;
    }
}

TEST(SettingsTable, NamesFoundWithoutRegardToCase)
{
    ASSERT_NE(FindSettingRow("outputdemdecimals"), nullptr);
    EXPECT_EQ(FindSettingRow("outputdemdecimals")->Name, "OutputDEMDecimals");
    // One letter short of a stored name: a prefix must not match.
    EXPECT_EQ(FindSettingRow("OutputDEMDecimal"), nullptr);
    EXPECT_EQ(FindSettingRow(""), nullptr);
    EXPECT_EQ(FindSettingRow("DecimalSymbolSet"), nullptr);  // derived, not stored
}

}  // namespace
}  // namespace tarvolino
