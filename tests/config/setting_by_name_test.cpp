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
    const ScopedRegionalValues scope(regional);
    TSettings settings;
    SettingsToDefaults(settings);

    EXPECT_EQ(SetSettingFromAssignment(settings, "OutputDEMDecimals=0"), std::nullopt);
    EXPECT_EQ(SetSettingFromAssignment(settings, "outputreplace=1"), std::nullopt);
    EXPECT_EQ(SetSettingFromAssignment(settings, "OutputLeftBracket=[=]"), std::nullopt);
    EXPECT_EQ(SetSettingFromAssignment(settings, "OutputDEMRoundToMultipleOf=0,5"), std::nullopt);
    EXPECT_EQ(SetSettingFromAssignment(settings, "InputDecimalSymbols=;"), std::nullopt);
    EXPECT_EQ(SetSettingFromAssignment(settings, "InputSymbolsForDEM=()"), std::nullopt);
    EXPECT_EQ(settings.Output[3].Decimals, 0);
    EXPECT_TRUE(settings.OutputReplace);
    EXPECT_EQ(settings.OutputLeftBracket, "[=]");
    EXPECT_EQ(settings.Output[3].RoundToMultipleOf, 0.5);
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
    struct Case {
        const char* assignment;
        const char* message;
    };
    const Case cases[] = {
        {"OutputDEMDecimal=2", "unknown setting \"OutputDEMDecimal\""},
        {"=2", "unknown setting \"\""},
        {"DecimalSymbolSet=.", "unknown setting \"DecimalSymbolSet\""},
        {"OutputReplace", "expected NAME=VALUE, got \"OutputReplace\""},
    };
    for (const Case& c : cases) EXPECT_EQ(SetSettingFromAssignment(settings, c.assignment), c.message);
    EXPECT_TRUE(settings == before);
}

}  // namespace
}  // namespace tarvolino
