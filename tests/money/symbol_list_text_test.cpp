/*
 * Checks the text form of a symbol list in both directions: SymbolItemText and SymbolListToText
 * write it, SymbolListFromText reads it back. An item is the symbol text, a comma, the letter A
 * and a decimal sum of flag bits, and a list is quoted items joined by commas. Exact strings pin
 * the writer, a round trip ties it to the reader, and tables feed the reader malformed text and
 * unusual flag numbers. Reading appends to the list it is given, so the table tests start each
 * case with a new one.
 */
#include "money/symbol_list_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvolino {
namespace {

// Leaves the remaining fields at their defaults. AfterAmount and BeforeAmount start out true,
// which is why a plain definition already has the number 3.
TCurrencySymbol Def(std::string text, bool no_space, TDot dot)
{
    TCurrencySymbol symbol;
    symbol.Symbol = std::move(text);
    symbol.NoSpace = no_space;
    symbol.Dot = dot;
    return symbol;
}

std::vector<std::string> Symbols(const TSymbolList& list)
{
    std::vector<std::string> result;
    for (const TCurrencySymbol& symbol : list) result.push_back(symbol.Symbol);
    return result;
}

TEST(SymbolListText, ItemsCarryTheFlagNumber)
{
    // The number is a sum of bits: AfterAmount 1, BeforeAmount 2, NoSpace 16, DotAlways 32,
    // DotSometimes 64, while DotNever adds nothing. So 19 = 1 + 2 + 16 and 83 = 19 + 64.
    EXPECT_EQ(SymbolItemText(Def("DEM", true, TDot::DotNever)), "DEM,A19");
    EXPECT_EQ(SymbolItemText(Def("bfr", true, TDot::DotSometimes)), "bfr,A83");
    EXPECT_EQ(SymbolItemText(Def("deutsche Mark", false, TDot::DotNever)), "deutsche Mark,A3");
    TCurrencySymbol all = Def("x", true, TDot::DotAlways);
    // AsDecimalSymbol and CaseSensitive together add 12, so 1 + 2 + 12 + 16 + 32 gives 63.
    all.AsDecimalSymbol = all.CaseSensitive = true;
    EXPECT_EQ(SymbolItemText(all), "x,A63");
}

TEST(SymbolListText, ASubunitKeepsItsFlagThroughTheText)
{
    TCurrencySymbol pfennig = Def("Pfennig", false, TDot::DotNever);
    // Clearing BeforeAmount takes away 2 and Subunit adds 128, so 1 + 128 gives 129.
    pfennig.BeforeAmount = false;
    pfennig.Subunit = true;
    EXPECT_EQ(SymbolItemText(pfennig), "Pfennig,A129");
    TSymbolList list;
    SymbolListFromText("\"Pfennig,A129\",\"DM,A19\"", list);
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list[0], pfennig);
    EXPECT_FALSE(list[1].Subunit);
}

TEST(SymbolListText, RoundTripKeepsEveryDefinition)
{
    TSymbolList list;
    list.Add(Def("DEM", true, TDot::DotNever));
    list.Add(Def("deutsche Mark", false, TDot::DotNever));
    list.Add(Def("1,-", true, TDot::DotNever));
    list.Add(Def("say \"hi\"", true, TDot::DotAlways));
    // The symbol has its own blanks and comma, which survive because the item is quoted and split
    // at its last comma.
    TCurrencySymbol odd = Def(" spaced , ", false, TDot::DotSometimes);
    odd.AfterAmount = false;
    odd.AsDecimalSymbol = odd.CaseSensitive = true;
    list.Add(odd);
    list.Add(Def("\x80\xFF\x01", true, TDot::DotNever));
    list.Add(Def("", true, TDot::DotNever));

    const std::string text = SymbolListToText(list);
    // The first three items with their quotes and two separating commas take 9 + 1 + 18 + 1 + 9 =
    // 38 characters.
    EXPECT_EQ(text.substr(0, 38), "\"DEM,A19\",\"deutsche Mark,A3\",\"1,-,A19\"");
    // A quote inside a symbol is written doubled; 51 is 19 plus 32 for DotAlways.
    EXPECT_NE(text.find("\"say \"\"hi\"\",A51\""), std::string::npos);

    TSymbolList back;
    SymbolListFromText(text, back);
    EXPECT_EQ(back, list);
}

TEST(SymbolListText, ReadingTable)
{
    struct Case {
        const char* text;
        std::vector<std::string> symbols;
    };
    const Case cases[] = {
        {"", {}},
        {"   \t\r\n", {}},
        {"\"DEM,A19\",\"deutsche Mark,A3\"", {"DEM", "deutsche Mark"}},
        // invalid items are dropped, their neighbours stay in order
        {"\"DEM,A19\",\"nocomma\",\"DM,19\",\"DM,Ax\",\"DM,A\",\"DM,A1x\",\"ok,A3\"", {"DEM", "ok"}},
        // the last comma splits, so symbols may hold commas
        {"\"1,-,A19\"", {"1,-"}},
        {"\"a\"\"b,A3\"", {"a\"b"}},
        // blanks and control characters around items and commas
        {" \t\"DEM,A19\" ,  \"DM,A19\"  ", {"DEM", "DM"}},
        // unquoted items end at blank or comma
        {"DM,A19", {}},
        {"x,A1 y,A2", {}},
        // signs are numbers too
        {"\"p,A+3\",\"n,A-1\"", {"p", "n"}},
        {"\"big,A99999999999\"", {}},
        // an unterminated quote runs to the end
        {"\"DEM,A19\",\"DM,A19", {"DEM", "DM"}},
        // consecutive commas and a trailing comma give nothing extra
        {"\"DEM,A19\",,,\"DM,A19\",", {"DEM", "DM"}},
        // text glued after a closing quote starts the next item
        {"\"DEM,A19\"DM,A19", {"DEM"}},
    };
    for (const Case& c : cases) {
        // Must be new for each case, since reading appends and earlier symbols would otherwise
        // show up in the comparison.
        TSymbolList list;
        SymbolListFromText(c.text, list);
        EXPECT_EQ(Symbols(list), c.symbols) << "text: " << c.text;
    }
}

TEST(SymbolListText, FlagsDecodeWithDotPriority)
{
    struct Case {
        const char* text;
        TCurrencySymbol expected;
    };
    // Def leaves both position flags true, so they are cleared here to match a number without bits
    // 1 and 2.
    TCurrencySymbol none = Def("s", false, TDot::DotNever);
    none.AfterAmount = none.BeforeAmount = false;
    TCurrencySymbol both_dots = Def("s", false, TDot::DotAlways);  // 32 wins over 64
    both_dots.AfterAmount = both_dots.BeforeAmount = false;
    // In two's complement -1 has all bits set, so both dot bits are present and DotAlways wins
    // here too.
    TCurrencySymbol negative = Def("s", true, TDot::DotAlways);
    negative.AsDecimalSymbol = negative.CaseSensitive = negative.Subunit = true;  // every bit set
    const Case cases[] = {
        {"\"s,A0\"", none},
        {"\"s,A96\"", both_dots},
        {"\"s,A-1\"", negative},
        {"\"s,A19\"", Def("s", true, TDot::DotNever)},
        {"\"s,A83\"", Def("s", true, TDot::DotSometimes)},
    };
    for (const Case& c : cases) {
        TSymbolList list;
        SymbolListFromText(c.text, list);
        // Stops the test before list[0] is read from an empty list when an item was dropped.
        ASSERT_EQ(list.Count(), 1u) << c.text;
        EXPECT_EQ(list[0], c.expected) << c.text;
    }
}

TEST(SymbolListText, ReadingAppendsToExistingEntries)
{
    TSymbolList list;
    list.Add(Def("first", true, TDot::DotNever));
    SymbolListFromText("\"second,A19\"", list);
    EXPECT_EQ(Symbols(list), (std::vector<std::string>{"first", "second"}));
}

}  // namespace
}  // namespace tarvolino
