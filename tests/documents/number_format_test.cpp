/*
 * Currency symbols are found in spreadsheet number format codes and exchanged for another currency
 * with its own number of decimals. FormatCurrencySymbol asks a predicate which symbols count, and
 * the symbol it returns is handed to RetargetFormat, which rewrites the code.
 */
#include "documents/number_format.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvolino {
namespace {

bool IsOldCurrency(const TFormatSymbol& s)
{
    return s.Symbol == "DM" || s.Symbol == "FRF" || s.Symbol == "F";
}

TEST(NumberFormat, FindsTheCurrencyInBracketsOrQuotesAndRetargetsIt)
{
    // Sections after a semicolon change as well, and locale suffixes, quotes and blanks inside the
    // quotes survive. The symbol of " DM " is reported without its blanks. Asking for 2 decimals
    // also adds them where there were none: #,##0 becomes #,##0.00.
    const struct {
        const char* code;
        const char* symbol;  // none: ""
        const char* euro;    // retargeted, 2 decimals
    } cases[] = {
        {"#,##0.00 [$DM-407]", "DM", "#,##0.00 [$€-407]"},
        {"#,##0.00\\ [$DM-407];[RED]\\-#,##0.00\\ [$DM-407]", "DM", "#,##0.00\\ [$€-407];[RED]\\-#,##0.00\\ [$€-407]"},
        {"#,##0.00 \"DM\"", "DM", "#,##0.00 \"€\""},
        {"#,##0 \" DM \"", "DM", "#,##0.00 \" € \""},
        {"[$FRF] #,##0.00_);([$FRF] #,##0.00)", "FRF", "[$€] #,##0.00_);([$€] #,##0.00)"},
        {"[$F-40C] #,##0", "F", "[$€-40C] #,##0.00"},
        // A locale alone, a colour, a literal that is no currency: nothing.
        {"[$-407]#,##0.00", "", ""},
        {"[Red]0.00\"kg\"", "", ""},
        {"0.00", "", ""},
    };
    for (const auto& c : cases) {
        const std::optional<TFormatSymbol> found = FormatCurrencySymbol(c.code, IsOldCurrency);
        EXPECT_EQ(found ? found->Symbol : "", c.symbol) << c.code;
        if (found) {
            EXPECT_EQ(RetargetFormat(c.code, found->Symbol, "€", 2), c.euro) << c.code;
        }
    }
    const std::optional<TFormatSymbol> with_locale = FormatCurrencySymbol("[$F-40C] #,##0", IsOldCurrency);
    // Both levels are checked before the locale is read, since either may be absent; the suffix is
    // hexadecimal.
    ASSERT_TRUE(with_locale && with_locale->Locale);
    EXPECT_EQ(*with_locale->Locale, 0x40Cu);
    // Fewer decimals for a currency without cents; the scaling comma stays last.
    EXPECT_EQ(RetargetFormat("#,##0.00, \"DM\"", "DM", "ITL", 0), "#,##0, \"ITL\"");
}

}  // namespace
}  // namespace tarvolino
