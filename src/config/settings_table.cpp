/*
 * Builds, once, the rows that tie each stored setting name to a member of TSettings, a default
 * and, for per-currency values, a currency id. BuildTable feeds a TableBuilder, which joins the
 * names and derives each row's kind from its member's type; SettingsTable keeps the finished
 * vector for the rest of the run. Rows reach a record through a function pointer, so one table
 * serves any TSettings object. Row order matters: defaults are assigned in this order, and one of
 * them is computed from a field set by an earlier row.
 */
#include "config/settings_table.h"

#include "money/currency.h"
#include "base/text_utils.h"

#include <utility>

namespace tarvolino {

namespace {

// A member of the record as a plain function pointer; `id` is the currency of <CODE> values.
#define SETTINGS_FIELD(member) +[](TSettings& s, [[maybe_unused]] int id) -> TFieldRef { return &s.member; }

// Calls the accessor on a throwaway record and keeps just the index of the pointer type it
// returns. The cast holds as long as TValueKind lists its kinds in the order of TFieldRef's
// alternatives, so change both together. Currency 0 will do for every accessor, because the id
// selects an element and not a type.
TValueKind KindOf(TFieldRef (*field)(TSettings&, int))
{
    TSettings probe;
    return static_cast<TValueKind>(field(probe, 0).index());
}

// Collects the rows in the order of the Add calls, which becomes the table order.
class TableBuilder {
public:
    // A currency of -1 marks a row that belongs to no currency. Without a fallback, a stored text
    // that is no integer reads as 0.
    void Add(std::string name, TFieldRef (*field)(TSettings&, int), TDefault value, int currency = -1,
             std::optional<std::int32_t> fallback = std::nullopt)
    {
        rows_.push_back(TSettingRow{std::move(name), KindOf(field), field, currency, std::move(value), fallback});
    }
    // Joins prefix, currency code and suffix: "Output", a code of "BEF" and "Decimals" make
    // "OutputBEFDecimals". The id is also kept in the row, where FieldOf hands it back to the
    // accessor.
    void AddPerCurrency(std::string_view prefix, std::string_view suffix, TFieldRef (*field)(TSettings&, int),
                        const TDefault& value, int currency, std::optional<std::int32_t> fallback = std::nullopt)
    {
        std::string name(prefix);
        name += CurrencyCode(static_cast<TCurrencyId>(currency));
        name += suffix;
        Add(std::move(name), field, value, currency, fallback);
    }
    // Moves the rows out, so call it once, after the last Add.
    std::vector<TSettingRow> Take() { return std::move(rows_); }

private:
    std::vector<TSettingRow> rows_;
};

// New rows may go anywhere as far as lookup by name is concerned, but a computed default that
// reads the record has to come after the row it reads.
std::vector<TSettingRow> BuildTable()
{
    using D = TComputedDefault;
    TableBuilder t;

    // Inside SETTINGS_FIELD, id is the parameter of the lambda and not this loop's variable. The
    // lambda captures nothing, which is what lets it become a plain function pointer; the loop's
    // id gets there through the last argument, stored as the row's currency.
    for (int id = 0; id < kSettingsCurrencyCount; ++id)
        t.AddPerCurrency("CalculatorLine", "", SETTINGS_FIELD(CalculatorLine[id]), D::FixedCurrency, id);

    // The C++ type of a literal default selects the alternative of TDefault: true gives bool, 1
    // gives int32_t. It must suit the member, since Assign would assert on an integer default for
    // a bool.
    t.Add("CalculatorColCurrencySymbols", SETTINGS_FIELD(CalculatorColCurrencySymbols), true);
    t.Add("CalculatorColFlags", SETTINGS_FIELD(CalculatorColFlags), true);
    t.Add("CalculatorColCurrencyNames", SETTINGS_FIELD(CalculatorColCurrencyNames), false);
    t.Add("CalculatorColCurrencyRates", SETTINGS_FIELD(CalculatorColCurrencyRates), true);
    t.Add("CalculatorPrecision", SETTINGS_FIELD(CalculatorPrecision), 1);
    t.Add("CalculatorUseHotkey", SETTINGS_FIELD(CalculatorUseHotkey), true);
    t.Add("CalculatorSingleKeyUpdate", SETTINGS_FIELD(CalculatorSingleKeyUpdate), true);
    t.Add("CalculatorHotkey", SETTINGS_FIELD(CalculatorHotkey), 49239);

    for (int id = 0; id < kSettingsCurrencyCount; ++id) {
        t.AddPerCurrency("InputAccept", "", SETTINGS_FIELD(InputAccept[id]), D::FixedCurrency, id);
        // The currency lists sit in SymbolLists at their currency ids; the list of non-currency
        // symbols has its own index, kNonCurrencyList, and its own row below.
        t.AddPerCurrency("InputSymbolsFor", "", SETTINGS_FIELD(SymbolLists[static_cast<std::size_t>(id)]), D::EmptyList,
                         id);
    }

    t.Add("InputDecimalSymbols", SETTINGS_FIELD(InputDecimalSymbols), D::DecimalSymbolsText);
    t.Add("InputThousandSymbols", SETTINGS_FIELD(InputThousandSymbols), D::ThousandSymbolsText);
    t.Add("InputThousandsAlways", SETTINGS_FIELD(InputThousandsAlways), false);
    t.Add("InputThousandsSometimes", SETTINGS_FIELD(InputThousandsSometimes), true);
    t.Add("InputAcceptNegatives", SETTINGS_FIELD(InputAcceptNegatives), true);
    t.Add("InputAcceptZero", SETTINGS_FIELD(InputAcceptZero), false);
    t.Add("InputCheckForNonCurrencySymbols", SETTINGS_FIELD(InputCheckForNonCurrencySymbols), true);
    t.Add("InputNonCurrencySymbols", SETTINGS_FIELD(SymbolLists[kNonCurrencyList]), D::EmptyList);
    t.Add("InputNumbersWithoutSymbols", SETTINGS_FIELD(InputNumbersWithoutSymbols), true);
    // Follows the detected country and is -1 when that yields no currency id from 1 to 10.
    // InputCheckForDecimals below depends on the same test and is then 0.
    t.Add("InputDefaultCurrency", SETTINGS_FIELD(InputDefaultCurrency), D::CountryCurrency);
    t.Add("InputCheckForDecimalsActive", SETTINGS_FIELD(InputCheckForDecimalsActive), true);
    t.Add("InputCheckForDecimals", SETTINGS_FIELD(InputCheckForDecimals), D::CountryCurrencyDecimals);
    t.Add("InputStopOnUnmarkedNumbers", SETTINGS_FIELD(InputStopOnUnmarkedNumbers), true);

    for (int id = 0; id < kSettingsCurrencyCount; ++id) {
        t.AddPerCurrency("Output", "CurrencySymbol", SETTINGS_FIELD(Output[id].CurrencySymbol), D::OutputCurrencySymbol,
                         id);
        // An unreadable number falls back to 2 here instead of 0, because 0 is itself a valid
        // count of decimals and would pass NormaliseSettings unnoticed.
        t.AddPerCurrency("Output", "Decimals", SETTINGS_FIELD(Output[id].Decimals), D::CurrencyDecimals, id, 2);
        t.AddPerCurrency("Output", "RoundingStrategy", SETTINGS_FIELD(Output[id].RoundingStrategy), D::RoundingStrategy,
                         id);
        // Must stay after the Decimals row: Compute reads Output[id].Decimals of the record being
        // filled, and placed earlier it would derive the step from whatever value was there
        // before.
        t.AddPerCurrency("Output", "RoundToMultipleOf", SETTINGS_FIELD(Output[id].RoundToMultipleOf),
                         D::MultipleOfDecimals, id);
        // The fallback equals the default. Reading bad text as 0 would fall outside the 1 to 16
        // that NormaliseSettings accepts.
        t.AddPerCurrency("Output", "RoundToSignificantDigits", SETTINGS_FIELD(Output[id].RoundToSignificantDigits), 6,
                         id, 6);
        t.AddPerCurrency("Output", "RoundingDirection", SETTINGS_FIELD(Output[id].RoundingDirection), 0, id);
        t.AddPerCurrency("Output", "AmountFirst", SETTINGS_FIELD(Output[id].AmountFirst), false, id);
        t.AddPerCurrency("Output", "UseCurrencySymbol", SETTINGS_FIELD(Output[id].UseCurrencySymbol), true, id);
        t.AddPerCurrency("Output", "DecimalSymbol", SETTINGS_FIELD(Output[id].DecimalSymbol), D::RegionalDecimalSymbol,
                         id);
        t.AddPerCurrency("Output", "ThousandSymbol", SETTINGS_FIELD(Output[id].ThousandSymbol),
                         D::RegionalThousandSymbol, id);
        t.AddPerCurrency("Output", "UseThousandSymbol", SETTINGS_FIELD(Output[id].UseThousandSymbol), true, id);
        t.AddPerCurrency("Output", "MinusFirst", SETTINGS_FIELD(Output[id].MinusFirst), true, id);
        t.AddPerCurrency("Output", "UseSeparatingSpace", SETTINGS_FIELD(Output[id].UseSeparatingSpace), true, id);
    }

    t.Add("OutputReplace", SETTINGS_FIELD(OutputReplace), false);
    t.Add("OutputInsertOldCurrencySymbol", SETTINGS_FIELD(OutputInsertOldCurrencySymbol), true);
    t.Add("OutputNewAmountInBrackets", SETTINGS_FIELD(OutputNewAmountInBrackets), false);
    t.Add("OutputUseAlternativeBrackets", SETTINGS_FIELD(OutputUseAlternativeBrackets), false);
    // The explicit std::string matters: a bare literal is a const char*, which older standard
    // libraries turn into the bool alternative of TDefault.
    t.Add("OutputLeftBracket", SETTINGS_FIELD(OutputLeftBracket), std::string("("));
    t.Add("OutputRightBracket", SETTINGS_FIELD(OutputRightBracket), std::string(")"));

    t.Add("WordConfirmChanges", SETTINGS_FIELD(WordConfirmChanges), true);
    t.Add("WordDisplayInCalculator", SETTINGS_FIELD(WordDisplayInCalculator), true);
    t.Add("WordTraceChanges", SETTINGS_FIELD(WordTraceChanges), true);
    t.Add("WordChangesBold", SETTINGS_FIELD(WordChangesBold), false);
    t.Add("WordChangesItalics", SETTINGS_FIELD(WordChangesItalics), false);
    t.Add("WordChangesUnderlined", SETTINGS_FIELD(WordChangesUnderlined), true);
    t.Add("WordChangesUseColor", SETTINGS_FIELD(WordChangesUseColor), true);
    t.Add("WordChangesWhichColor", SETTINGS_FIELD(WordChangesWhichColor), 5);
    t.Add("WordChangesShowErased", SETTINGS_FIELD(WordChangesShowErased), true);
    t.Add("WordLeftMarkChanges", SETTINGS_FIELD(WordLeftMarkChanges), false);

    t.Add("ExcelPrecision_ConstantCell", SETTINGS_FIELD(ExcelPrecision_ConstantCell), 1);
    t.Add("ExcelPrecision_ConstantInFormula", SETTINGS_FIELD(ExcelPrecision_ConstantInFormula), 1);
    t.Add("ExcelPrecision_Results", SETTINGS_FIELD(ExcelPrecision_Results), 1);
    t.Add("ExcelUseCurrencySymbols", SETTINGS_FIELD(ExcelUseCurrencySymbols), true);

    t.Add("ClipboardSearch", SETTINGS_FIELD(ClipboardSearch), true);
    t.Add("ClipboardAsAWhole", SETTINGS_FIELD(ClipboardAsAWhole), true);
    t.Add("ClipboardUseHotkey", SETTINGS_FIELD(ClipboardUseHotkey), true);
    t.Add("ClipboardHotkey", SETTINGS_FIELD(ClipboardHotkey), 49242);
    t.Add("ClipboardDisplayInCalculator", SETTINGS_FIELD(ClipboardDisplayInCalculator), true);
    t.Add("ClipboardReplace", SETTINGS_FIELD(ClipboardReplace), false);
    t.Add("ClipboardConfirmChanges", SETTINGS_FIELD(ClipboardConfirmChanges), false);

    // A named std::string selects the string alternative, for the same reason as with the brackets
    // above. Add takes its default by value, so each row gets a copy of its own.
    const std::string empty;
    t.Add("CustomCurrency1Symbol", SETTINGS_FIELD(CustomCurrency1Symbol), empty);
    t.Add("CustomCurrency1Rate", SETTINGS_FIELD(CustomCurrency1Rate), empty);
    t.Add("CustomCurrency1Name", SETTINGS_FIELD(CustomCurrency1Name), empty);
    t.Add("CustomCurrency2Symbol", SETTINGS_FIELD(CustomCurrency2Symbol), empty);
    t.Add("CustomCurrency2Rate", SETTINGS_FIELD(CustomCurrency2Rate), empty);
    t.Add("CustomCurrency2Name", SETTINGS_FIELD(CustomCurrency2Name), empty);
    t.Add("CustomCurrency3Symbol", SETTINGS_FIELD(CustomCurrency3Symbol), empty);
    t.Add("CustomCurrency3Rate", SETTINGS_FIELD(CustomCurrency3Rate), empty);
    t.Add("CustomCurrency3Name", SETTINGS_FIELD(CustomCurrency3Name), empty);

    // A fixed currency id of 0, unlike InputDefaultCurrency, which follows the country.
    t.Add("OutputDefaultCurrency", SETTINGS_FIELD(OutputDefaultCurrency), 0);

#undef SETTINGS_FIELD
    return t.Take();
}

// Folds case byte by byte. The length test comes first, so b[i] stays within range.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerCaseLatin1(a[i]) != LowerCaseLatin1(b[i])) return false;
    return true;
}

}  // namespace

const std::vector<TSettingRow>& SettingsTable()
{
    // Built at the first call, and initialised once even when threads race for it. The vector is
    // const from then on, so references and row pointers taken from it stay valid until static
    // objects are destroyed at exit.
    static const std::vector<TSettingRow> table = BuildTable();
    return table;
}

// Scans from the front and returns the first match, or nullptr for an unknown name, which callers
// have to check. The row belongs to the table and must not be deleted.
const TSettingRow* FindSettingRow(std::string_view name)
{
    for (const TSettingRow& row : SettingsTable())
        if (SameNameIgnoringCase(row.Name, name)) return &row;
    return nullptr;
}

}  // namespace tarvolino
