/*
 * Checks the conversion between setting fields and their stored texts in both directions. A table
 * row, found by name, gives access to one field of a record; SetSettingValueFromText reads a text
 * into it and SettingValueText writes it out. Regional values must be in force wherever a
 * floating-point setting is converted, because its separator comes from them. One test pins the
 * reading rule of each kind with odd inputs, and the last one sends the whole table through text
 * and back.
 */
#include "config/setting_values.h"

#include "config/settings_defaults.h"
#include "config_fixture.h"
#include "money/regional.h"
#include "money/symbol_list_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <string>

namespace tarvolino {
namespace {

const TSettingRow& Row(const char* name)
{
    const TSettingRow* row = FindSettingRow(name);
    EXPECT_NE(row, nullptr) << name;
    return *row;
}

// Reads the stored text into a defaults record and gives the value's stored text back.
std::string ReadBack(const char* name, std::string_view stored)
{
    TSettings settings;
    // Starting from defaults makes sure that a malformed text is seen to overwrite the field:
    // "12a" must give 0, not leave the default precision of 1.
    SettingsToDefaults(settings);
    SetSettingValueFromText(Row(name), settings, stored);
    return SettingValueText(Row(name), settings);
}

TEST(SettingValues, ReadBackRulesOfEveryKind)
{
    const ScopedRegionalValues regional(testing::GermanFakeRegional());
    struct Case {
        const char* name;
        const char* stored;
        const char* reads_as;
    };
    // Malformed text never fails; it yields a value by the rule of its kind. Integers must be
    // decimal text throughout, so " 3" and "12a" give 0, as does 2147483648, one above the 32-bit
    // maximum. Characters take the absolute value modulo 256: 300 - 256 = 44, and 2147483648 is a
    // multiple of 256, hence 0. Hot keys keep 16 bits: 70000 - 65536 = 4464. A list loses its
    // first and last character whatever they are, so square brackets work like round ones, and an
    // entry that cannot be parsed is dropped.
    const Case cases[] = {
        // Bool: "0" and the empty text are false, everything else true
        {"OutputReplace", "1", "1"},
        {"OutputReplace", "2", "1"},
        {"OutputReplace", "yes", "1"},
        {"OutputReplace", "0", "0"},
        {"OutputReplace", "", "0"},
        {"OutputReplace", "00", "1"},
        // Int: decimal text, else 0 or the field's fallback
        {"CalculatorPrecision", "3", "3"},
        {"CalculatorPrecision", "-7", "-7"},
        {"CalculatorPrecision", "12a", "0"},
        {"CalculatorPrecision", "", "0"},
        {"CalculatorPrecision", " 3", "0"},
        {"CalculatorPrecision", "2147483647", "2147483647"},
        {"CalculatorPrecision", "-2147483648", "-2147483648"},
        {"CalculatorPrecision", "2147483648", "0"},
        {"OutputDEMDecimals", "x", "2"},
        {"OutputDEMDecimals", "-3", "-3"},
        {"OutputDEMRoundToSignificantDigits", "", "6"},
        {"OutputDEMRoundToSignificantDigits", "99", "99"},  // ranges are NormaliseSettings' job
        // Float: regional separator
        {"OutputDEMRoundToMultipleOf", "0,05", "0,05"},
        {"OutputDEMRoundToMultipleOf", "1,5E-7", "1,5E-7"},
        {"OutputDEMRoundToMultipleOf", "0.05", "0"},
        {"OutputDEMRoundToMultipleOf", "abc", "0"},
        // Char: absolute value modulo 256
        {"OutputDEMDecimalSymbol", "-44", "44"},
        {"OutputDEMDecimalSymbol", "300", "44"},
        {"OutputDEMDecimalSymbol", "128", "128"},
        {"OutputDEMDecimalSymbol", "-2147483648", "0"},
        {"OutputDEMDecimalSymbol", ",", "0"},
        // Byte: low 8 bits
        {"OutputDEMRoundingStrategy", "258", "2"},
        {"OutputDEMRoundingStrategy", "-1", "255"},
        {"OutputDEMRoundingDirection", "x", "0"},
        // HotKey: low 16 bits
        {"CalculatorHotkey", "49239", "49239"},
        {"CalculatorHotkey", "70000", "4464"},
        {"CalculatorHotkey", "-1", "65535"},
        // String: as is
        {"OutputLeftBracket", " [\x80\"\\ ", " [\x80\"\\ "},
        // List: outer characters dropped, the rest parsed
        {"InputSymbolsForATS", "()", "()"},
        {"InputSymbolsForATS", "(\"S,A19\",bad)", "(\"S,A19\")"},
        {"InputSymbolsForATS", "[\"S,A19\"]", "(\"S,A19\")"},
        {"InputSymbolsForATS", "x", "()"},
        {"InputSymbolsForATS", "", "()"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadBack(c.name, c.stored), c.reads_as) << c.name << " stored as \"" << c.stored << "\"";
}

// The table above compares numbers as text; this ties them to characters. 44 is the comma, and 128
// equals '€' because the program's texts use a single-byte character set with the euro sign at
// 0x80.
TEST(SettingValues, CharReadsAsTheCharacter)
{
    const ScopedRegionalValues regional(testing::GermanFakeRegional());
    TSettings settings;
    SetSettingValueFromText(Row("OutputDEMDecimalSymbol"), settings, "-44");
    EXPECT_EQ(settings.Output[3].DecimalSymbol, ',');
    SetSettingValueFromText(Row("OutputDEMThousandSymbol"), settings, "128");
    EXPECT_EQ(settings.Output[3].ThousandSymbol, '€');
}

TEST(SettingValues, ListTextReplacesTheWholeList)
{
    TSettings settings;
    TCurrencySymbol old;
    old.Symbol = "old";
    // An entry is present beforehand, so a reader that appended would end with three symbols
    // instead of two.
    settings.InputSymbolsFor(1).Add(old);
    SetSettingValueFromText(Row("InputSymbolsForATS"), settings, "(\"S,A19\",\"öS,A83\")");
    ASSERT_EQ(settings.InputSymbolsFor(1).Count(), 2u);
    EXPECT_EQ(settings.InputSymbolsFor(1)[0].Symbol, "S");
    EXPECT_EQ(settings.InputSymbolsFor(1)[1].Symbol, "öS");
}

// Every field changed from its default, saved as texts and read back into a record of
// defaults, gives the same record: no value is lost, none lands in another field.
TEST(SettingValues, EveryFieldSurvivesTextRoundTrip)
{
    const ScopedRegionalValues regional(testing::GermanFakeRegional());
    // The fixed seed makes every run use the same values, so a failure can be repeated.
    std::mt19937 random(2024);
    TSettings changed;
    SettingsToDefaults(changed);
    for (const TSettingRow& row : SettingsTable()) {
        std::visit(
            [&](auto* field) {
                using T = std::remove_pointer_t<decltype(field)>;
                // Each kind is changed so that it cannot fall back to its old value unnoticed.
                // Strings and symbols contain the row's name, which exposes a value that lands in
                // another field. Characters stay within 1 to 255 and thus are never NUL. The last
                // branch adds 1 to 50, which changes even an 8-bit field, as a full wrap would
                // take 256.
                if constexpr (std::is_same_v<T, bool>) {
                    *field = !*field;
                } else if constexpr (std::is_same_v<T, double>) {
                    *field = static_cast<double>(random() % 100000) / 1000.0 + 0.125;
                } else if constexpr (std::is_same_v<T, std::string>) {
                    *field = row.Name + " \"\x80\xFF\\;\r\n" + std::to_string(random());
                } else if constexpr (std::is_same_v<T, TSymbolList>) {
                    TCurrencySymbol symbol;
                    symbol.Symbol = row.Name + ",\"" + std::string(1, static_cast<char>(0x80 + random() % 128));
                    symbol.CaseSensitive = true;
                    symbol.Dot = TDot::DotAlways;
                    field->Add(symbol);
                    // An entry with no text must survive as well, rather than vanish or end the
                    // list early.
                    field->Add(TCurrencySymbol{});
                } else if constexpr (std::is_same_v<T, char>) {
                    *field = static_cast<char>(1 + random() % 255);
                } else {
                    *field = static_cast<T>(*field + 1 + static_cast<T>(random() % 50));
                }
            },
            row.FieldOf(changed));
    }

    // All texts are collected before any is read back, so that two rows sharing a field would show
    // up as a lost value.
    std::map<std::string, std::string> stored;
    for (const TSettingRow& row : SettingsTable()) stored[row.Name] = SettingValueText(row, changed);

    TSettings back;
    SettingsToDefaults(back);
    // Guards against an empty proof: if the two records were equal already, the final comparison
    // would say nothing.
    ASSERT_NE(back, changed);
    for (const TSettingRow& row : SettingsTable()) SetSettingValueFromText(row, back, stored.at(row.Name));
    // The symbol sets are not stored but derived from the separator texts, and the loop changed
    // those texts without updating the sets. Both records need the rebuild before they can be
    // compared.
    RebuildSymbolSets(changed);
    RebuildSymbolSets(back);
    EXPECT_TRUE(back == changed);
}

}  // namespace
}  // namespace tarvolino
