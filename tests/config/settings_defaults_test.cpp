/*
 * Checks the default settings, their correction when out of range, and the currency lookups built
 * on a settings record. SettingsToDefaults takes regional values and produces a record with empty
 * symbol lists, which FillEmptySymbolLists fills in a separate step. NormaliseSettings then
 * repairs values a user or a stored text may have put out of range. Most tests pass made-up
 * regional values, so that each result can be traced to the country, language or separator it came
 * from.
 */
#include "config/settings_defaults.h"

#include "config/currency_lookups.h"
#include "config/setting_values.h"
#include "config/settings_normalise.h"
#include "config/settings_table.h"
#include "money/default_symbols.h"
#include "money/regional.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tarvolino {
namespace {

// Obvious fake separators, so that a value taken from the wrong place shows at once.
CapturedRegionalValues FakeRegional(std::uint8_t country)
{
    // Language 0 stands for German here, for the system and the interface alike; tests that need
    // another language or separator overwrite the field afterwards.
    CapturedRegionalValues values;
    values.SystemDecimalSymbol = '?';
    values.SystemThousandSymbol = '~';
    values.SystemLanguage = 0;
    values.SystemCountry = country;
    values.InterfaceLanguage = 0;
    return values;
}

std::string Stored(const TSettings& settings, const char* name)
{
    const TSettingRow* row = FindSettingRow(name);
    EXPECT_NE(row, nullptr) << name;
    // An unknown name is reported as a failure and yields an empty text, so the remaining cases
    // still run.
    return row ? SettingValueText(*row, settings) : "";
}

TEST(SettingsDefaults, StoredFormOfTheDefaults)
{
    const CapturedRegionalValues regional = FakeRegional(1);  // Germany
    const ScopedRegionalValues scope(regional);
    TSettings settings;
    settings.CustomCurrency2Symbol = "CHF";  // the custom symbol in force when defaults are set
    // The regional values are needed twice: passed in here to build the defaults, and through the
    // scope above when numbers are written as text, which is how 0.01 becomes "0?01".
    SettingsToDefaults(settings, regional);
    struct Case {
        const char* name;
        const char* text;
    };
    // The fake separators can be followed through: '?' is character 63 and '~' is 126. The output
    // symbol of the second custom currency keeps "CHF", although CustomCurrency2Symbol itself is
    // cleared, so the old symbol must be read before it is reset.
    const Case cases[] = {
        {"CalculatorLineEUR", "1"},
        {"CalculatorLinePTE", "1"},
        {"CalculatorLineCUS1", "0"},
        {"InputAcceptCUS3", "0"},
        {"InputAcceptDEM", "1"},
        {"CalculatorColCurrencyNames", "0"},
        {"CalculatorPrecision", "1"},
        {"CalculatorHotkey", "49239"},
        {"ClipboardHotkey", "49242"},
        {"InputSymbolsForDEM", "()"},
        {"InputNonCurrencySymbols", "()"},
        {"InputDecimalSymbols", ". , ?"},
        {"InputThousandSymbols", ". , ~"},
        {"InputThousandsAlways", "0"},
        {"InputThousandsSometimes", "1"},
        {"InputAcceptZero", "0"},
        {"InputDefaultCurrency", "3"},
        {"InputCheckForDecimals", "2"},
        {"OutputEURCurrencySymbol", "€"},
        {"OutputATSCurrencySymbol", "ATS"},
        {"OutputCUS1CurrencySymbol", ""},
        {"OutputCUS2CurrencySymbol", "CHF"},
        {"OutputBEFDecimals", "0"},
        {"OutputITLDecimals", "0"},
        {"OutputCUS3Decimals", "2"},
        {"OutputBEFRoundToMultipleOf", "1"},
        {"OutputDEMRoundToMultipleOf", "0?01"},
        {"OutputPTERoundingStrategy", "1"},
        {"OutputCUS1RoundingStrategy", "2"},
        {"OutputDEMRoundToSignificantDigits", "6"},
        {"OutputDEMRoundingDirection", "0"},
        {"OutputDEMAmountFirst", "0"},
        {"OutputDEMDecimalSymbol", "63"},
        {"OutputDEMThousandSymbol", "126"},
        {"OutputDEMMinusFirst", "1"},
        {"OutputReplace", "0"},
        {"OutputInsertOldCurrencySymbol", "1"},
        {"OutputLeftBracket", "("},
        {"OutputRightBracket", ")"},
        {"OutputDefaultCurrency", "0"},
        {"WordChangesUnderlined", "1"},
        {"WordChangesWhichColor", "5"},
        {"ExcelPrecision_Results", "1"},
        {"ClipboardReplace", "0"},
        {"CustomCurrency2Symbol", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Stored(settings, c.name), c.text) << c.name;
}

TEST(SettingsDefaults, SourceCurrencyFollowsTheCountry)
{
    struct Case {
        std::uint8_t country;
        std::int32_t currency;
        std::int32_t decimals;
    };
    // Several countries may share a currency, as 3 and 4 do with 2. A country without one gets -1.
    // The decimals check follows the currency: 0 for currencies 2 and 8 and for none, otherwise 2.
    const Case cases[] = {{0, 1, 2}, {3, 2, 0}, {4, 2, 0}, {10, 8, 0}, {8, 10, 2}, {29, -1, 0}, {34, -1, 0}};
    for (const Case& c : cases) {
        TSettings settings;
        SettingsToDefaults(settings, FakeRegional(c.country));
        // The cast makes the message show a number; a std::uint8_t would be printed as a
        // character.
        EXPECT_EQ(settings.InputDefaultCurrency, c.currency) << int(c.country);
        EXPECT_EQ(settings.InputCheckForDecimals, c.decimals) << int(c.country);
    }
}

TEST(SettingsDefaults, SeparatorTextsAndSets)
{
    struct Case {
        char decimal, thousand;
        const char* decimals_text;
        const char* thousands_text;
        std::size_t thousand_set_size;
    };
    // The text is ". , " followed by the system separator, unless that is already the point or the
    // comma. A blank is therefore appended as a second space, and an apostrophe raises the set
    // from 2 to 3 characters.
    const Case cases[] = {
        {',', '.', ". , ", ". , ", 2},
        {'.', ',', ". , ", ". , ", 2},
        {',', ' ', ". , ", ". ,  ", 2},  // a blank thousands separator adds nothing to the set
        {'.', '\'', ". , ", ". , '", 3},
    };
    for (const Case& c : cases) {
        CapturedRegionalValues regional = FakeRegional(1);
        regional.SystemDecimalSymbol = c.decimal;
        regional.SystemThousandSymbol = c.thousand;
        TSettings settings;
        SettingsToDefaults(settings, regional);
        EXPECT_EQ(settings.InputDecimalSymbols, c.decimals_text);
        EXPECT_EQ(settings.InputThousandSymbols, c.thousands_text);
        EXPECT_EQ(settings.DecimalSymbolSet.Count(), 2u);
        EXPECT_TRUE(settings.DecimalSymbolSet.Contains('.') && settings.DecimalSymbolSet.Contains(','));
        EXPECT_EQ(settings.ThousandSymbolSet.Count(), c.thousand_set_size);
        EXPECT_EQ(settings.Output[3].ThousandSymbol, c.thousand);
    }
}

// Filling is separate from setting defaults, and it touches empty lists only, so symbols the user
// has chosen survive it.
TEST(SettingsDefaults, DefaultsEmptyTheListsAndFillingUsesLanguagesAndCountry)
{
    CapturedRegionalValues regional = FakeRegional(0);  // Austria
    regional.SystemLanguage = 1;                        // English system, German interface
    TSettings settings;
    TCurrencySymbol stale;
    stale.Symbol = "stale";
    settings.InputSymbolsFor(1).Add(stale);
    SettingsToDefaults(settings, regional);
    EXPECT_TRUE(settings.InputSymbolsFor(1).Empty());

    FillEmptySymbolLists(settings, regional);
    const TSymbolList& ats = settings.InputSymbolsFor(1);
    EXPECT_EQ(ats[0].Symbol, "ATS");
    EXPECT_EQ(ats[1].Symbol, "österreichische Schilling");
    EXPECT_EQ(ats[2].Symbol, "Austrian Shillings");
    // the defaults of the currency first, as they stand, then the forms writers use
    TSymbolList defaults;
    // The interface language is passed before the system language, which is why the German name
    // precedes the English one in the list above.
    DefaultCurrencySymbols(defaults, 1, {regional.InterfaceLanguage, regional.SystemLanguage}, 0);
    EXPECT_EQ(defaults[defaults.Count() - 1].Symbol, "S");
    // This must stop the test when it fails, because the checks below read the entry just past the
    // defaults.
    ASSERT_GT(ats.Count(), defaults.Count());
    for (std::size_t i = 0; i < defaults.Count(); ++i) EXPECT_EQ(ats[i], defaults[i]) << i;
    EXPECT_EQ(ats[defaults.Count()].Symbol, "Schillinge");
    // the units follow the system language only: no German units here
    EXPECT_EQ(settings.InputNonCurrencySymbols().Count(), 15u);

    // a list that is not empty is left alone
    settings.InputSymbolsFor(3).Clear();
    settings.InputSymbolsFor(3).Add(stale);
    FillEmptySymbolLists(settings, regional);
    EXPECT_EQ(settings.InputSymbolsFor(3).Count(), 1u);
}

// The comparisons are exact on purpose: repeated multiplication by 0.1 would build up rounding
// errors and miss these literals.
TEST(SettingsDefaults, PowersOfTenAreTheNearestDoubles)
{
    EXPECT_EQ(TenToThePowerOf(-2), 0.01);
    EXPECT_EQ(TenToThePowerOf(2), 100.0);
    EXPECT_EQ(TenToThePowerOf(-15), 1e-15);
    EXPECT_EQ(TenToThePowerOf(6), 1e6);
    EXPECT_EQ(TenToThePowerOf(0), 1.0);
}

TEST(NormaliseSettings, OutOfRangeValuesGetTheirFallbacks)
{
    struct Case {
        const char* what;
        std::int32_t decimals;
        double multiple;
        std::int32_t digits;
        std::int32_t decimals_after;
        double multiple_after;
        std::int32_t digits_after;
        bool changed;
    };
    // Decimals may run from -6 to 15 and significant digits from 1 to 16. The rounding step must
    // be at least the unit, ten to the power of minus the decimals. With -2 decimals the unit is
    // 100, so 50 is raised to 100 while 500 stays. When decimals fall back to 2, the step is
    // judged against the new unit: 0.001 is below 0.01 and becomes 0.01. A step that is not a
    // number is replaced in the same way.
    const Case cases[] = {
        {"in range", 2, 0.05, 6, 2, 0.05, 6, false},
        {"decimals too large", 20, 0.001, 6, 2, 0.01, 6, true},
        {"decimals too small", -7, 0.001, 6, 2, 0.01, 6, true},
        {"step below the unit", -2, 50, 6, -2, 100, 6, true},
        {"step above the unit", -2, 500, 6, -2, 500, 6, false},
        {"step equal to the unit", -2, 100, 6, -2, 100, 6, false},
        {"step not a number", 2, std::nan(""), 6, 2, 0.01, 6, true},
        {"digits zero", 2, 0.01, 0, 2, 0.01, 6, true},
        {"digits 17", 2, 0.01, 17, 2, 0.01, 6, true},
        {"digits 16", 2, 0.01, 16, 2, 0.01, 16, false},
        {"decimals -6", -6, 1e6, 1, -6, 1e6, 1, false},
        {"decimals 15", 15, 1e-15, 6, 15, 1e-15, 6, false},
    };
    for (const Case& c : cases) {
        TSettings settings;
        // All other fields start from valid defaults, so the returned flag depends on the DEM
        // values alone.
        SettingsToDefaults(settings, FakeRegional(1));
        TWaehrungsAusgabeFormat& dem = settings.Output[3];
        dem.Decimals = c.decimals;
        dem.RoundToMultipleOf = c.multiple;
        dem.RoundToSignificantDigits = c.digits;
        EXPECT_EQ(NormaliseSettings(settings, '?'), c.changed) << c.what;
        EXPECT_EQ(dem.Decimals, c.decimals_after) << c.what;
        EXPECT_EQ(dem.RoundToMultipleOf, c.multiple_after) << c.what;
        EXPECT_EQ(dem.RoundToSignificantDigits, c.digits_after) << c.what;
    }
}

TEST(NormaliseSettings, CurrencyDecimalsAndInputFallbacks)
{
    TSettings settings;
    SettingsToDefaults(settings, FakeRegional(1));
    settings.Output[4].Decimals = 99;  // ESP falls back to its own decimals, 0
    // Blanks alone count as no separator, and the character passed to NormaliseSettings takes
    // their place.
    settings.InputDecimalSymbols = "   ";
    settings.InputCheckForDecimals = 16;
    EXPECT_TRUE(NormaliseSettings(settings, '?'));
    EXPECT_EQ(settings.Output[4].Decimals, 0);
    // With 0 decimals the unit is 1, so the step must be 1 as well.
    EXPECT_EQ(settings.Output[4].RoundToMultipleOf, 1.0);
    EXPECT_EQ(settings.InputDecimalSymbols, "?");
    EXPECT_EQ(settings.InputCheckForDecimals, 2);

    // input corrections alone do not count as a changed output format
    settings.InputDecimalSymbols.clear();
    settings.InputCheckForDecimals = -1;
    // The result tells only whether an output format was corrected, so a caller cannot rely on
    // false to mean that the record is unchanged.
    EXPECT_FALSE(NormaliseSettings(settings, '?'));
    EXPECT_EQ(settings.InputDecimalSymbols, "?");
    EXPECT_EQ(settings.InputCheckForDecimals, 2);
}

TEST(CurrencyLookups, DisplayCodesAndIdsOfCodes)
{
    TSettings settings;
    settings.CustomCurrency2Symbol = "CHF";
    EXPECT_EQ(CurrencyDisplayCode(settings, 3), "DEM");
    EXPECT_EQ(CurrencyDisplayCode(settings, 11), "");
    EXPECT_EQ(CurrencyDisplayCode(settings, 12), "CHF");
    EXPECT_EQ(CurrencyDisplayCode(settings, 14), "");

    struct Case {
        const char* code;
        int id;
    };
    // Codes are compared with exact case, so "dem" and "chf" give 14, the id for no match. An
    // empty code must not match the empty symbols of currencies 11 and 13. Currency 12 answers
    // both to its symbol and to "CUS2", while 11 and 13 are found by their fixed codes even
    // without a symbol.
    const Case cases[] = {
        {"DEM", 3},   {"dem", 14},  {"EUR", 0},    {"CHF", 12}, {"CUS2", 12},
        {"CUS1", 11}, {"CUS3", 13}, {"UNDEF", 14}, {"", 14},  // an undefined custom currency has no code
        {"chf", 14},
    };
    for (const Case& c : cases) EXPECT_EQ(CurrencyIdOfCode(settings, c.code), c.id) << c.code;

    // a custom symbol equal to a fixed code belongs to the lower id
    settings.CustomCurrency1Symbol = "ATS";
    EXPECT_EQ(CurrencyIdOfCode(settings, "ATS"), 1);
    // a custom symbol that spells another custom code
    settings.CustomCurrency3Symbol = "CUS1";
    // The symbol of currency 13 wins over the fixed code of 11, so custom symbols are tried before
    // the CUS codes.
    EXPECT_EQ(CurrencyIdOfCode(settings, "CUS1"), 13);
}

TEST(CurrencyLookups, CalculatorSetFollowsTheRows)
{
    TSettings settings;
    SettingsToDefaults(settings, FakeRegional(1));
    TCurrencySet set = CalculatorCurrencySet(settings);
    // Ids 0 to 10 are shown by default and the three custom currencies are not, which makes 11.
    EXPECT_EQ(set.count(), 11u);
    EXPECT_FALSE(set.test(11));
    settings.CalculatorLine[12] = true;
    settings.CalculatorLine[0] = false;
    set = CalculatorCurrencySet(settings);
    EXPECT_TRUE(set.test(12));
    EXPECT_FALSE(set.test(0));
    // One currency was added and one removed, so the count alone would not reveal the change; the
    // two bit tests above do.
    EXPECT_EQ(set.count(), 11u);
}

}  // namespace
}  // namespace tarvolino
