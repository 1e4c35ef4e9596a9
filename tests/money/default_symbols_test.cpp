/*
 * Checks which symbols, written forms and units are appended to a symbol list for a currency, a
 * set of languages and a country. The table tests run one filler on an empty list through Filled
 * and compare the texts, order included. Other tests call the fillers directly, either to see the
 * flags in the output of SymbolListToText or to see what happens when the list already holds
 * entries. Custom currency names come from a shared source that CustomNames replaces while it
 * lives.
 */
#include "money/default_symbols.h"

#include "base/text_utils.h"
#include "money/currency.h"
#include "money/symbol_list_text.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace tarvolino {
namespace {

// Supplies custom names only; the rate text is empty because no test here converts an amount.
class CustomNames final : public CustomCurrencySource {
public:
    explicit CustomNames(std::array<std::string, 3> names)
        : names_(std::move(names)), previous_(SetCustomCurrencySource(this))
    {}
    // Restores the source that was active before, so a test leaves no pointer to a dead object
    // behind.
    ~CustomNames() override { SetCustomCurrencySource(previous_); }
    std::string_view CustomCurrencyRateText(int) const override { return {}; }
    // Numbers start at 1, and at() throws for a number outside 1 to 3.
    std::string_view CustomCurrencyName(int number) const override { return names_.at(number - 1); }

private:
    std::array<std::string, 3> names_;
    const CustomCurrencySource* previous_;
};

using TFill = void (*)(TSymbolList&, std::uint8_t, const TLanguageSet&, std::uint8_t);

// The symbols one of the default fillers appends to an empty list.
std::vector<std::string> Filled(TFill fill, int currency, TLanguageSet languages, int country)
{
    // Starting empty shows what the filler adds by itself; with entries present it may leave out a
    // text it finds there.
    TSymbolList list;
    fill(list, static_cast<std::uint8_t>(currency), languages, static_cast<std::uint8_t>(country));
    std::vector<std::string> symbols;
    for (const TCurrencySymbol& symbol : list) symbols.push_back(symbol.Symbol);
    return symbols;
}

std::vector<std::string> Defaults(int currency, TLanguageSet languages, int country)
{
    return Filled(DefaultCurrencySymbols, currency, languages, country);
}

using Symbols = std::vector<std::string>;

TEST(DefaultSymbols, ByCurrencyLanguageAndCountry)
{
    // The second name is empty on purpose: CUS2 must then yield its code alone and no empty
    // symbol.
    const CustomNames custom({"Franken", "", "Kronen"});
    struct Case {
        const char* what;
        int currency;
        TLanguageSet languages;
        int country;
        Symbols expected;
    };
    // The code comes first, then one name per language, then abbreviations and other spellings.
    // Country matters as well as language: Austria with German and English gets "öS" and "S",
    // while country 12 with English gets neither.
    const Case cases[] = {
        {"German DEM", 3, {0}, 1, {"DEM", "deutsche Mark", "DM", "Mark"}},
        {"German and English DEM",
         3,
         {0, 1},
         1,
         {"DEM", "deutsche Mark", "German Marks", "DM", "Mark", "Marks", "Deutschmarks"}},
        {"EUR", 0, {0}, 1, {"EUR", "Euro", "€", "€uro"}},
        {"Austrian ATS",
         1,
         {0, 1},
         0,
         {"ATS", "österreichische Schilling", "Austrian Shillings", "öS", "Schilling", "Shillings", "Schillings",
          "Austrian Schillings", "S"}},
        {"ATS outside Austria",
         1,
         {1},
         12,
         {"ATS", "Austrian Shillings", "Shillings", "Schillings", "Austrian Schillings"}},
        {"Belgian BEF in Dutch",
         2,
         {3},
         3,
         {"BEF", "Belgische franc", "LUF", "bfr", "Belgische frank", "Luxemburgse franc", "Luxemburgse frank", "fr"}},
        {"Luxembourg BEF in German", 2, {0}, 4, {"BEF", "belgische Franc", "LUF", "bfr", "luxemburgische Franc", "fr"}},
        {"Dutch NLG",
         9,
         {3},
         2,
         {"NLG", "Nederlandse guldens", "hfl", "ƒ", "Nederlandse gulden", "gulden", "guldens", "f", "fl"}},
        {"French FRF", 6, {2}, 6, {"FRF", "French Francs", "FF", "fr"}},
        {"FRF in German and Dutch",
         6,
         {0, 3},
         1,
         {"FRF", "französische Franc", "Franse franc", "Franc", "Franse frank", "franc"}},
        {"Irish IEP", 7, {1}, 5, {"IEP", "Irish Pounds", "IR£", "£"}},
        {"Finnish FIM", 5, {8}, 9, {"FIM", "Finnish Marks", "FMK", "mk"}},
        {"ITL in German, English and Dutch",
         8,
         {0, 1, 3},
         10,
         {"ITL", "italienische Lire", "Italian Lire", "Italiaanse lire", "lit", "Lire"}},
        {"Portuguese PTE", 10, {6}, 8, {"PTE", "Portuguese Escudos", "esc", "$"}},
        {"Spanish ESP", 4, {4}, 7, {"ESP", "Spanish Pesetas", "pta"}},
        {"other language only: English names", 3, {27}, 34, {"DEM", "DM"}},
        {"custom currency: code and name only", 11, {0, 1}, 1, {"CUS1", "Franken"}},
        {"custom currency without a name", 12, {0}, 1, {"CUS2"}},
        {"custom currency 3", 13, {3}, 2, {"CUS3", "Kronen"}},
    };
    // The row's label is streamed because the compared vectors alone do not tell which row failed.
    for (const Case& c : cases) EXPECT_EQ(Defaults(c.currency, c.languages, c.country), c.expected) << c.what;
}

TEST(DefaultSymbols, FlagsOfEachKindOfDefault)
{
    TSymbolList list;
    // The number after A holds the flags as a sum of bits. The fixed abbreviation "esc" has A83,
    // which is the A19 of the code plus 64; the full name has only A3.
    DefaultCurrencySymbols(list, 10, {0}, 8);
    // code, name, fixed abbreviation, German name, country sign
    EXPECT_EQ(SymbolListToText(list),
              "\"PTE,A19\",\"portugiesische Escudos,A3\",\"esc,A83\",\"Escudos,A19\",\"$,A20\"");

    TSymbolList belgian;
    // With no language in the set no name is added, so only the codes and the fixed abbreviations
    // remain.
    DefaultCurrencySymbols(belgian, 2, {}, 3);
    EXPECT_EQ(SymbolListToText(belgian), "\"BEF,A19\",\"LUF,A19\",\"bfr,A83\",\"fr,A83\"");
}

TEST(DefaultSymbols, FrenchFrAppendedEvenWhenPresent)
{
    // The list starts with "fr". The French default appends FRF and then "fr" again without
    // looking, which makes three entries; the Belgian default looks first and adds only BEF, LUF
    // and "bfr".
    TSymbolList list;
    TCurrencySymbol fr;
    fr.Symbol = "fr";
    list.Add(fr);
    DefaultCurrencySymbols(list, 6, {}, 6);
    // Must be an ASSERT: with fewer entries the indexed reads below would run past the end.
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(list[1].Symbol, "FRF");
    EXPECT_EQ(list[2].Symbol, "fr");

    TSymbolList belgian;
    belgian.Add(fr);
    DefaultCurrencySymbols(belgian, 2, {}, 3);
    EXPECT_EQ(belgian.Count(), 4u);  // fr, BEF, LUF, bfr: the Belgian "fr" is checked
}

TEST(DefaultSymbols, Units)
{
    // These are expected whatever the language; German adds its own words after them, so the order
    // of this list matters in both comparisons.
    const Symbols common = {"%", "§", "°", "kg", "g", "mg", "h", "min", "sec", "km", "m", "cm", "mm", "m²", "m³"};
    TSymbolList english;
    DefaultNonCurrencySymbols(english, {1});
    Symbols got;
    for (const TCurrencySymbol& s : english) got.push_back(s.Symbol);
    EXPECT_EQ(got, common);
    // Compares the whole symbol and not just its text: a unit keeps the default flags.
    EXPECT_EQ(english[0], TCurrencySymbol{"%"});

    TSymbolList german;
    DefaultNonCurrencySymbols(german, {0, 1});
    Symbols expected = common;
    expected.insert(expected.end(), {"Liter", "Stück", "Stk"});
    // The vector is reused, so the English units must go before the German ones are collected.
    got.clear();
    for (const TCurrencySymbol& s : german) got.push_back(s.Symbol);
    EXPECT_EQ(got, expected);
}

std::vector<std::string> WrittenForms(int currency, TLanguageSet languages, int country)
{
    return Filled(DefaultWrittenForms, currency, languages, country);
}

TEST(DefaultWrittenForms, ByCurrencyLanguageAndCountry)
{
    struct Case {
        const char* what;
        int currency;
        TLanguageSet languages;
        int country;
        Symbols expected;
    };
    // Subunits and short forms depend on the country too, so that a word does not stand for two
    // currencies. In Belgium "francs" and "Centimes" go with BEF, and FRF keeps only "francs
    // français"; in France FRF has them all.
    const Case cases[] = {
        {"German DEM", 3, {0}, 1, {"D-Mark", "Deutschen Mark", "Pfennig", "Pfennige", "Pfennigen"}},
        {"English DEM", 3, {1}, 12, {"Deutsche marks", "Deutschemarks", "Deutschmark", "D-marks"}},
        {"German euro cents", 0, {0}, 1, {"Euros", "Cent", "Cents"}},
        {"a Dutch writer's cents are the guilder's", 0, {0, 3}, 2, {"Euros", "euro's"}},
        {"Dutch NLG", 9, {3}, 2, {"cent", "cents"}},
        {"no euro cents where a dollar has cents", 0, {1}, 29, {"euros"}},
        {"French FRF in France", 6, {2}, 6, {"francs français", "francs", "franc", "Centimes", "Centime"}},
        {"French BEF in Belgium", 2, {2}, 3, {"francs belges", "francs", "franc", "Centimes", "Centime"}},
        {"French FRF in Belgium", 6, {2}, 3, {"francs français"}},
        {"German FRF", 6, {0}, 1,
         {"Francs", "französischen Franc", "französische Francs", "französischen Francs", "Centimes", "Centime"}},
        {"English IEP in Ireland", 7, {1}, 5, {"punts", "Irish punts", "pence", "penny"}},
        {"English IEP elsewhere: pence are sterling", 7, {1}, 12, {"punts", "Irish punts"}},
        {"Finnish FIM", 5, {8}, 9, {"penniä", "penni", "markkaa"}},
        {"ESP in any language", 4, {}, 34, {"ptas"}},
        {"custom currency", 11, {0, 1}, 1, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(WrittenForms(c.currency, c.languages, c.country), c.expected) << c.what;
}

TEST(DefaultWrittenForms, SubunitsStandAfterTheNumberOnly)
{
    // Pfennig has A129, which is 128 + 1, while the forms of the mark have A3, which is 2 + 1.
    TSymbolList list;
    DefaultWrittenForms(list, 3, {0}, 1);
    // after the amount (1) and a subunit (128); no joining, no dot
    EXPECT_EQ(SymbolListToText(list), "\"D-Mark,A3\",\"Deutschen Mark,A3\",\"Pfennig,A129\",\"Pfennige,A129\","
                                      "\"Pfennigen,A129\"");
}

TEST(DefaultWrittenForms, NothingTwiceAndNoUnitAmongThem)
{
    // German and English both know "Francs": the list holds it once.
    TSymbolList list;
    // Both fillers work on the same list, and the written forms come second, so they have to
    // respect what the first one added as well as their own entries.
    DefaultCurrencySymbols(list, 6, {0, 1}, 1);
    DefaultWrittenForms(list, 6, {0, 1}, 1);
    int francs = 0;
    for (const TCurrencySymbol& s : list) francs += s.Symbol == "Francs" ? 1 : 0;
    EXPECT_EQ(francs, 1);

    TSymbolList units;
    // Takes the units of all languages used here at once, so that a form is also checked against
    // units of another language.
    DefaultNonCurrencySymbols(units, {0, 1, 2, 3, 8});
    // Covers the euro and the ten national currencies; custom currencies have no written forms, as
    // the table above shows.
    for (int currency = 0; currency <= 10; ++currency) {
        for (int country : {1, 2, 3, 5, 6, 9}) {
            const Symbols forms = WrittenForms(currency, {0, 1, 2, 3, 8}, country);
            // Compared in lower case, so a form that differs from a unit only by capitals counts
            // as a clash too.
            for (const std::string& form : forms)
                for (const TCurrencySymbol& unit : units)
                    EXPECT_NE(LowerCaseLatin1(form), LowerCaseLatin1(unit.Symbol)) << form;
        }
    }
}

}  // namespace
}  // namespace tarvolino
