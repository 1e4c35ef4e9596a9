// The precision modes shared by the calculator's rows and the formula walk's constants.
#include "dialogs/rechner_werte.h"

#include <gtest/gtest.h>

#include "config/settings.h"
#include "core/test_settings.h"
#include "money/regional.h"
#include "money/rounding.h"
#include "money/decimal_text.h"

namespace tarvolino {
namespace {

class RechnerWerteTest : public ::testing::Test {
protected:
    ScopedRegionalValues regional{CapturedRegionalValues{',', '.'}};
    TSettings settings = testing::GermanSettings();
    // 12,5 DEM in lire: 12374,98913504...
    Fraction lire = RechnerUmrechnen(currency::DEM, D("12.5"))[currency::ITL];
};

TEST_F(RechnerWerteTest, FormulaConstantsFollowTheirPrecisionSetting)
{
    settings.Output[currency::ITL].Decimals = 1;
    settings.Output[currency::ITL].RoundingStrategy = rounding_strategy::MultipleOfStep;
    settings.Output[currency::ITL].RoundToMultipleOf = 0.1;
    struct Case {
        int mode;
        const char* text;
    };
    const Case cases[] = {
        {0, "12374,9891"},  // four decimals more than the lira's none, exactly
        {1, "12375"},       // the smallest transfer unit, 1 lira
        {2, "12350"},       // the smallest coin, 50 lire
        {3, "12375,0"},     // the lira's output format
        {7, "12375"},       // an unknown mode behaves as 1
    };
    for (const Case& c : cases) {
        settings.ExcelPrecision_ConstantInFormula = c.mode;
        EXPECT_EQ(RoundAndFormat(FormelKonstantenFormat(settings, currency::ITL), lire), c.text) << "mode " << c.mode;
    }
}

TEST_F(RechnerWerteTest, CalculatorRowsShareModesOneToThreeAndKeepFifteenDigitsInModeZero)
{
    EXPECT_EQ(RechnerBetragText(settings, currency::ITL, lire, 0), "12374,9891350475");
    for (int mode : {1, 2, 3}) {
        settings.ExcelPrecision_ConstantInFormula = mode;
        EXPECT_EQ(RechnerBetragText(settings, currency::ITL, lire, mode),
                  RoundAndFormat(FormelKonstantenFormat(settings, currency::ITL), lire))
            << "mode " << mode;
    }
}

}  // namespace
}  // namespace tarvolino
