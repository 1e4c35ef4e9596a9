// Regional settings from the locale functions, with the user's own choices.
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/win32/win32_regional_settings.h"

namespace tarvolino {
namespace {

// Sets the user's separators for the test and puts the old ones back.
class UserSeparators {
public:
    UserSeparators(const wchar_t* decimal, const wchar_t* thousand)
    {
        GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, old_decimal_, 16);
        GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, old_thousand_, 16);
        ok_ = SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, decimal) &&
              SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, thousand);
    }
    ~UserSeparators()
    {
        SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, old_decimal_);
        SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, old_thousand_);
    }
    bool ok() const { return ok_; }

private:
    wchar_t old_decimal_[16] = {};
    wchar_t old_thousand_[16] = {};
    bool ok_ = false;
};

TEST(RegionalSettingsTest, SeparatorsFollowTheUsersChoice)
{
    struct Case {
        const wchar_t* decimal;
        const wchar_t* thousand;
        char expected_decimal;
        char expected_thousand;
    } cases[] = {
        {L"'", L"~", '\'', '~'},
        {L",", L".", ',', '.'},
        {L"\u00B7", L"\u00A0", '\xB7', '\xA0'},  // middle dot, no-break space
        {L".", L"\u202F", '.', '\xA0'},          // narrow no-break space has no Windows-1252 form
    };
    Win32RegionalSettings settings;
    for (const Case& c : cases) {
        UserSeparators set(c.decimal, c.thousand);
        ASSERT_TRUE(set.ok());
        EXPECT_EQ(settings.DecimalSeparator(), c.expected_decimal);
        EXPECT_EQ(settings.ThousandSeparator(), c.expected_thousand);
    }
}

}  // namespace
}  // namespace tarvolino
