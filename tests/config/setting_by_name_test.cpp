/*
 * Checks setting single values from texts of the form Name=Value. SplitSettingAssignment cuts the
 * text, SetSettingByName converts and stores the value, and CompleteAfterSetting finally brings
 * dependent data into line. Completion belongs after the last assignment, because until then lists
 * may be empty and separator sets out of date.
 */
#include "config/setting_by_name.h"

#include "config/settings_defaults.h"
#include "money/regional.h"

#include <gtest/gtest.h>

namespace tarvolino {
namespace {

TEST(SettingByName, AssignmentsSetValuesByTheirReadRule)
{
    CapturedRegionalValues regional;
    regional.SystemDecimalSymbol = ',';
    regional.SystemThousandSymbol = '.';
    regional.SystemCountry = 1;
    regional.SystemLanguage = 0;
    // The scope must stay alive through the assignments, since "0,5" is read with the regional
    // comma.
    const ScopedRegionalValues scope(regional);
    TSettings settings;
    SettingsToDefaults(settings);

    // The names match in any letter case, and the text is cut at the first equals sign, so the
    // bracket value keeps its own: "[=]".
    for (const char* text : {"OutputDEMDecimals=0", "outputreplace=1", "OutputLeftBracket=[=]",
                             "OutputDEMRoundToMultipleOf=0,5", "InputDecimalSymbols=;", "InputSymbolsForDEM=()"}) {
        const std::optional<TSettingAssignment> assignment = SplitSettingAssignment(text);
        ASSERT_TRUE(assignment) << text;
        // An empty optional means success; otherwise it holds the message.
        EXPECT_EQ(SetSettingByName(settings, assignment->Name, assignment->Value), std::nullopt) << text;
    }
    EXPECT_EQ(settings.Output[3].Decimals, 0);
    EXPECT_TRUE(settings.OutputReplace);
    EXPECT_EQ(settings.OutputLeftBracket, "[=]");
    EXPECT_EQ(settings.Output[3].RoundToMultipleOf, 0.5);
    // "()" really leaves the list empty here; the defaults arrive only with CompleteAfterSetting.
    EXPECT_TRUE(settings.InputSymbolsFor(3).Empty());

    CompleteAfterSetting(settings);
    EXPECT_EQ(settings.InputSymbolsFor(3)[0].Symbol, "DEM");
    EXPECT_TRUE(settings.DecimalSymbolSet.Contains(';'));
    EXPECT_FALSE(settings.DecimalSymbolSet.Contains('.'));
}

TEST(SettingByName, BadAssignmentsNameTheProblemAndChangeNothing)
{
    TSettings settings;
    const TSettings before = settings;
    EXPECT_EQ(SetSettingByName(settings, "OutputDEMDecimal", "2"), "unknown setting \"OutputDEMDecimal\"");
    // DecimalSymbolSet is a member of the record, but it is derived from InputDecimalSymbols and
    // so cannot be set by name.
    EXPECT_EQ(SetSettingByName(settings, "DecimalSymbolSet", "."), "unknown setting \"DecimalSymbolSet\"");
    EXPECT_TRUE(settings == before);
    // No name, or no "=": no assignment at all.
    for (const char* text : {"=2", "OutputReplace", ""}) EXPECT_FALSE(SplitSettingAssignment(text)) << text;
}

}  // namespace
}  // namespace tarvolino
