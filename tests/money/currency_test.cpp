/*
 * Checks the currency table (codes, rates, smallest units, names, national currencies) and the
 * conversion of amounts through the euro. Exact results are compared as decimals with Compare;
 * where a double is precise enough, Approximately turns them into one first. Custom currencies get
 * their rate and name from a shared source that FakeCustomCurrencies replaces while it lives.
 * Their rate texts are read with the captured decimal symbol, so tests that supply usable rates
 * install a comma system before the fake.
 */
#include "money/currency.h"

#include "money/decimal_text.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "money/regional.h"

namespace tarvolino {
namespace {

// Custom currency texts as the settings would hold them; installed for its lifetime.
class FakeCustomCurrencies final : public CustomCurrencySource {
public:
    // Members are initialised in declaration order, so both arrays are filled before previous_
    // registers this object as the source.
    FakeCustomCurrencies(std::array<std::string, 3> rates, std::array<std::string, 3> names)
        : rates_(std::move(rates)), names_(std::move(names)), previous_(SetCustomCurrencySource(this))
    {}
    // Puts back the source found at construction. Nested fakes must therefore end in reverse order
    // of their creation, which plain scopes ensure.
    ~FakeCustomCurrencies() override { SetCustomCurrencySource(previous_); }

    // Numbers run from 1 to 3; at() throws for others, including 0, which wraps to a huge index.
    // The view points into this object and ends with it.
    std::string_view CustomCurrencyRateText(int number) const override { return rates_.at(number - 1); }
    std::string_view CustomCurrencyName(int number) const override { return names_.at(number - 1); }

private:
    std::array<std::string, 3> rates_;
    std::array<std::string, 3> names_;
    const CustomCurrencySource* previous_;
};

// Swaps the roles of point and comma and leaves the other captured values at their defaults.
CapturedRegionalValues CommaSystem()
{
    CapturedRegionalValues values;
    values.SystemDecimalSymbol = ',';
    values.SystemThousandSymbol = '.';
    return values;
}

TEST(CurrencyTable, FixedDataOfEveryId)
{
    // A rate of 0 marks a currency that is expected to have no rate at all, not one whose rate is
    // zero.
    struct Row {
        int id;
        const char* code;
        double rate, coin, transfer;
        int decimals;
    };
    const Row rows[] = {
        {0, "EUR", 1, 0.01, 0.01, 2},       {1, "ATS", 13.7603, 0.1, 0.01, 2},   {2, "BEF", 40.3399, 0.5, 1, 0},
        {3, "DEM", 1.95583, 0.01, 0.01, 2}, {4, "ESP", 166.386, 1, 1, 0},        {5, "FIM", 5.94573, 0.1, 0.01, 2},
        {6, "FRF", 6.55957, 0.05, 0.01, 2}, {7, "IEP", 0.787564, 0.01, 0.01, 2}, {8, "ITL", 1936.27, 50, 1, 0},
        {9, "NLG", 2.20371, 0.05, 0.01, 2}, {10, "PTE", 200.482, 1, 0.1, 2},     {11, "CUS1", 0, 0.01, 0.01, 2},
        {12, "CUS2", 0, 0.01, 0.01, 2},     {13, "CUS3", 0, 0.01, 0.01, 2},      {14, "UNDEF", 0, 0.01, 0.01, 2},
        {15, "UNDEF", 0, 0.01, 0.01, 2},    {255, "UNDEF", 0, 0.01, 0.01, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        const auto id = static_cast<TCurrencyId>(row.id);
        EXPECT_EQ(CurrencyCode(id), row.code);
        // No custom source installed: no rate.
        EXPECT_EQ(ExactEuroRate(id).has_value(), row.rate != 0);
        // The check above does not stop the test on failure, and an empty optional must not be
        // dereferenced.
        if (ExactEuroRate(id)) {
            EXPECT_EQ(Approximately(*ExactEuroRate(id)), row.rate);
        }
        EXPECT_EQ(Approximately(ExactSmallestCoin(id)), row.coin);
        EXPECT_EQ(Approximately(ExactSmallestTransferUnit(id)), row.transfer);
        EXPECT_EQ(StandardDecimals(id), row.decimals);
    }
}

TEST(CurrencyTable, ListItemsAndIds)
{
    // An index outside the list gives UNDEF and is not pulled to the nearest entry: 14 does not
    // become CUS3.
    EXPECT_EQ(ItemToCurrency(-1), currency::UNDEF);
    EXPECT_EQ(ItemToCurrency(0), currency::EUR);
    EXPECT_EQ(ItemToCurrency(13), currency::CUS3);
    EXPECT_EQ(ItemToCurrency(14), currency::UNDEF);
    EXPECT_EQ(ItemToCurrency(1000), currency::UNDEF);
}

TEST(CurrencyTable, NationalCurrencyOfEachCountry)
{
    // The position is the country index. Belgium (3) and Luxembourg (4) share BEF, so the mapping
    // cannot be inverted.
    const TCurrencyId expected[] = {currency::ATS, currency::DEM, currency::NLG, currency::BEF,
                                    currency::BEF, currency::IEP, currency::FRF, currency::ESP,
                                    currency::PTE, currency::FIM, currency::ITL};
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
    // end.
    for (int country = 0; country <= 255; ++country) {
        SCOPED_TRACE(country);
        const TCurrencyId want = country < 11 ? expected[country] : currency::UNDEF;
        EXPECT_EQ(NationalCurrency(static_cast<std::uint8_t>(country)), want);
    }
}

TEST(CurrencyTable, NamesByLanguage)
{
    FakeCustomCurrencies custom({"", "", ""}, {"Schweizer Franken", "", "Dollar"});
    EXPECT_EQ(CurrencyName(currency::FRF, language_index::German), "französische Franc");
    // French and Other get the English name here, while German and Dutch have names of their own.
    // Custom names are the same in any language tried.
    EXPECT_EQ(CurrencyName(currency::FRF, language_index::French), "French Francs");
    EXPECT_EQ(CurrencyName(currency::NLG, language_index::Dutch), "Nederlandse guldens");
    EXPECT_EQ(CurrencyName(currency::ATS, language_index::German), "österreichische Schilling");
    EXPECT_EQ(CurrencyName(currency::PTE, language_index::Other), "Portuguese Escudos");
    EXPECT_EQ(CurrencyName(currency::EUR, language_index::Dutch), "Euro");
    EXPECT_EQ(CurrencyName(currency::CUS1, language_index::English), "Schweizer Franken");
    EXPECT_EQ(CurrencyName(currency::CUS3, language_index::German), "Dollar");
    EXPECT_EQ(CurrencyName(currency::UNDEF, language_index::German), "");
}

TEST(Conversion, ThroughTheUnroundedEuroExactly)
{
    // 100 / 1.95583 has no finite decimal form, so the result is enclosed between two neighbouring
    // decimals instead of being compared for equality.
    const Conversion dem = *ConvertThroughEuro(D("100"), currency::DEM, currency::EUR);
    EXPECT_NEAR(Approximately(dem.Euro), 51.1291881, 1e-7);
    EXPECT_EQ(Compare(dem.Result, D("51.12918811962")), std::strong_ordering::greater);
    EXPECT_EQ(Compare(dem.Result, D("51.12918811963")), std::strong_ordering::less);

    // The euro in between is not rounded to cents: 152.45 x 1.95583 would give 298.1663 instead of
    // 298.1644.
    const Conversion frf = *ConvertThroughEuro(D("1000"), currency::FRF, currency::DEM);
    EXPECT_NEAR(Approximately(frf.Euro), 152.4490172, 1e-7);
    EXPECT_NEAR(Approximately(frf.Result), 298.1643613, 1e-7);

    // No rounding error anywhere: a conversion into the same currency is the amount.
    EXPECT_EQ(Compare(ConvertThroughEuro(D("1234.56"), currency::ITL, currency::ITL)->Result, D("1234.56")),
              std::strong_ordering::equal);
    // 500 x 1.95583 is 977.915 exactly, not the double just below it.
    EXPECT_EQ(Compare(ConvertThroughEuro(D("500.00"), currency::EUR, currency::DEM)->Result, D("977.915")),
              std::strong_ordering::equal);
}

TEST(Conversion, CustomRatesAreReadOnEveryCall)
{
    ScopedRegionalValues comma(CommaSystem());
    FakeCustomCurrencies custom({"1,5", "1.5", "abc"}, {"", "", ""});
    EXPECT_EQ(ExactEuroRate(currency::CUS1), D("1.5"));
    EXPECT_FALSE(ExactEuroRate(currency::CUS2));  // a point is no decimal symbol here
    EXPECT_FALSE(ExactEuroRate(currency::CUS3));

    EXPECT_EQ(Compare(ConvertThroughEuro(D("10"), currency::EUR, currency::CUS1)->Result, D("15")),
              std::strong_ordering::equal);
    {
        // Replaces the rate 1.5 for this block only, so 10 EUR become 20. A rate remembered from
        // the call before would still give 15.
        FakeCustomCurrencies edited({"2", "", ""}, {"", "", ""});
        EXPECT_EQ(Compare(ConvertThroughEuro(D("10"), currency::EUR, currency::CUS1)->Result, D("20")),
                  std::strong_ordering::equal);
    }
    EXPECT_EQ(ExactEuroRate(currency::CUS1), D("1.5"));
}

TEST(Conversion, ACurrencyWithoutUsableRateIsNeitherSourceNorTarget)
{
    // With the comma as decimal symbol "0,0" is a readable zero, so the row tests the value and
    // not just the syntax.
    ScopedRegionalValues comma(CommaSystem());
    for (const char* rate : {"", "abc", "0", "-2", "0,0", " "}) {
        FakeCustomCurrencies one({rate, "", ""}, {"", "", ""});
        SCOPED_TRACE(rate);
        EXPECT_FALSE(ExactEuroRate(currency::CUS1));
        // Both directions are tried because the rate divides when the currency is the source and
        // multiplies when it is the target.
        EXPECT_FALSE(ConvertThroughEuro(D("100"), currency::CUS1, currency::DEM));
        EXPECT_FALSE(ConvertThroughEuro(D("100"), currency::DEM, currency::CUS1));
    }
    for (const int id : {14, 15, 200, 255}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(ConvertThroughEuro(D("100"), static_cast<TCurrencyId>(id), currency::DEM));
        EXPECT_FALSE(ConvertThroughEuro(D("100"), currency::DEM, static_cast<TCurrencyId>(id)));
    }
}

}  // namespace
}  // namespace tarvolino
