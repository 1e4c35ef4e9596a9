// The constants of formulas as spreadsheet files store them.
#include "documents/stored_formula.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvolino {
namespace {

// Cuts each constant out of Text() by its Start and Laenge, so a wrong position or length fails
// the comparison as surely as a missing constant.
std::vector<std::string> ConstantTexts(std::string_view utf8)
{
    std::optional<TStoredFormula> formula = TStoredFormula::Read(utf8);
    // EXPECT rather than ASSERT, since ASSERT needs a void function. The run goes on after a
    // failure, hence the check before the loop. An empty list alone could also mean a formula
    // without constants, as "A1+0+0.0".
    EXPECT_TRUE(formula) << utf8;
    std::vector<std::string> texts;
    if (formula)
        for (const TFormelKonstante& k : formula->Constants()) texts.push_back(formula->Text().substr(k.Start, k.Laenge));
    return texts;
}

TEST(StoredFormula, TakesTheWalksConstantsButNoPartOfAReferenceOrAnExponent)
{
    struct Case {
        const char* formula;  // UTF-8
        std::vector<std::string> constants;
    };
    // A signed exponent drops the number whole: "1E-5+7" yields just 7, while "1E5+2" yields 1E5
    // and 2. Zeros are not reported.
    const Case cases[] = {
        {"B1*2+100", {"2", "100"}},
        {"SUM(1:3)*2+SUM($4:$5)", {"2"}},                       // whole rows
        {"'Blatt 2'!A1+4", {"4"}},                              // a sheet's name, not a number
        {"Tabelle1[[#This Row],[Spalte 2]]*3", {"3"}},          // a table's column
        {"[1]Kasse!A1+5", {"5"}},                               // another workbook
        {"of:=[.B2]+100", {"100"}},                             // OpenDocument
        {"of:=SUM(['Blatt 2'.A1:.B3])*1.5", {"1.5"}},
        {"1E-5+7", {"7"}},                                      // one number, not 5
        {"1E5+2", {"1E5", "2"}},
        {"TEXT(7,\"0.00 [$DM]\")&\"Preis 100\"", {"7"}},
        {"LOG10(A1)+_xlfn.STDEV.S(A1:A9)+.5", {".5"}},
        {"\xD0\x9B\xD0\xB8\xD1\x81\xD1\x82" "1!A1+3", {"3"}},  // a Cyrillic sheet name
        {"5%*A1", {"5"}},                                       // as the walk: the 5 of 5 %
        {"A1+0+0.0", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ConstantTexts(c.formula), c.constants) << c.formula;
    // The byte FF cannot occur in UTF-8, so Read returns no formula.
    EXPECT_FALSE(TStoredFormula::Read("A1+\xFF"));
}

TEST(StoredFormula, TellsFactorsFromAmounts)
{
    struct Case {
        const char* formula;
        std::vector<bool> factors;  // of the constants in their order
    };
    // The side of the operator counts: in "100/4-3" the divisor 4 is a factor, the 100 before it
    // is not. "100*A1" likewise gives false, yet "5%*A1" gives true.
    const Case cases[] = {
        {"B1*2+100", {true, false}},      {"B1 * 2 + 100", {true, false}}, {"100/4-3", {false, true, false}},
        {"(100+B1)*1.5", {false, true}}, {"2^3+1", {false, true, false}}, {"5%*A1", {true}},
        {"of:=[.B2]+100", {false}},       {"-100+B1", {false}},            {"100*A1", {false}},
    };
    for (const Case& c : cases) {
        std::optional<TStoredFormula> formula = TStoredFormula::Read(c.formula);
        ASSERT_TRUE(formula) << c.formula;
        std::vector<bool> factors;
        for (const TFormelKonstante& k : formula->Constants()) factors.push_back(formula->IsFactor(k));
        EXPECT_EQ(factors, c.factors) << c.formula;
    }
}

TEST(StoredFormula, IsWrittenWithTheReplacementsAndEveryOtherCharacterAsItCame)
{
    // The literal is split after \x82 because the hex escape would otherwise take in the digit 1.
    std::optional<TStoredFormula> formula =
        TStoredFormula::Read("'Bl\xC3\xA4tter 2'!A1+\xD0\x9B\xD0\xB8\xD1\x81\xD1\x82" "1!B2*100-3");
    ASSERT_TRUE(formula);
    // Guards the index below; the constants are 100 and 3.
    ASSERT_EQ(formula->Constants().size(), 2u);
    formula->Constants()[0].Ersatz = "51.13";
    // The 3 has no Ersatz and stays, though the text before it grew by two characters.
    EXPECT_EQ(formula->Written(), "'Bl\xC3\xA4tter 2'!A1+\xD0\x9B\xD0\xB8\xD1\x81\xD1\x82" "1!B2*51.13-3");
}

}  // namespace
}  // namespace tarvolino
