/*
 * Checks how a currency symbol is found across the numbered lists of TSymbolLists. FindSymbol
 * answers through an index, and FindSymbolLinear, a plain scan, serves as the reference it must
 * agree with. A match carries the list number and a pointer to the definition inside that list, so
 * tests can compare addresses as well as texts. Further tests change, move and copy lists between
 * lookups, because an index that lags behind its lists would return old answers.
 */
#include "money/symbols.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tarvolino {
namespace {

TCurrencySymbol Def(std::string text, bool case_sensitive = false)
{
    TCurrencySymbol symbol;
    symbol.Symbol = std::move(text);
    symbol.CaseSensitive = case_sensitive;
    return symbol;
}

// Only the text decides whether a symbol is new, and its case counts. The second DM differs just
// in CaseSensitive, so it is dropped and the first keeps its flag, while dm is added.
TEST(Symbols, AddSymbolIfNewComparesExactText)
{
    TSymbolList list;
    AddSymbolIfNew(list, Def("DM"));
    AddSymbolIfNew(list, Def("DM", true));
    AddSymbolIfNew(list, Def("dm"));
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_FALSE(list[0].CaseSensitive);
    EXPECT_EQ(list[1].Symbol, "dm");
}

TEST(Symbols, FindSymbolFirstMatchInListOrder)
{
    // Lists are searched by ascending number. "MARK" passes over the case-sensitive "Mark" in list
    // 3 and matches "mark" in list 5; "DM" is found in list 3 before the one in list 14.
    TSymbolLists lists;
    lists[3].Add(Def("DM"));
    lists[3].Add(Def("Mark", true));
    lists[5].Add(Def("mark"));
    lists[14].Add(Def("kg"));
    lists[14].Add(Def("DM"));  // a unit that is also a currency symbol counts as currency
    lists[2].Add(Def("\xC4X", true));

    struct Case {
        const char* text;
        const char* symbol;  // nullptr: none
        int list;
    };
    // A miss reports list 14, the same number as a hit on "kg", so callers have to test
    // Definition, not List, to tell them apart.
    const Case cases[] = {
        {"dm", "DM", 3},     {"DM", "DM", 3},       {"Mark", "Mark", 3},    {"mark", "mark", 5},
        {"MARK", "mark", 5}, {"kg", "kg", 14},      {"KG", "kg", 14},       {"xyz", nullptr, 14},
        {"", nullptr, 14},   {"\xC4X", "\xC4X", 2}, {"\xE4x", nullptr, 14},
    };
    for (const Case& c : cases) {
        const TSymbolMatch fast = lists.FindSymbol(c.text);
        const TSymbolMatch slow = FindSymbolLinear(lists, c.text);
        // Compares addresses, so finding an equal definition in another list or position would
        // fail.
        EXPECT_EQ(fast.Definition, slow.Definition) << c.text;
        EXPECT_EQ(fast.List, c.list) << c.text;
        if (c.symbol == nullptr) {
            EXPECT_EQ(fast.Definition, nullptr) << c.text;
        } else {
            ASSERT_NE(fast.Definition, nullptr) << c.text;
            EXPECT_EQ(fast.Definition->Symbol, c.symbol) << c.text;
        }
    }
}

TEST(Symbols, CaseSensitiveDefinitionDoesNotMatchOtherCase)
{
    TSymbolLists lists;
    TCurrencySymbol dm = Def("DM", true);
    lists[3].Add(dm);
    EXPECT_EQ(lists.FindSymbol("dm").Definition, nullptr);
    EXPECT_NE(lists.FindSymbol("DM").Definition, nullptr);
}

// Every kind of change to a list must be visible to the next lookup.
TEST(Symbols, IndexFollowsEveryChange)
{
    TSymbolLists lists;
    lists[1].Add(Def("S"));
    EXPECT_EQ(lists.FindSymbol("s").List, 1);
    // The new entry in list 0 now hides the one in list 1. Replacing it below with "t" brings list
    // 1 back into view.
    lists[0].Insert(0, Def("s"));
    EXPECT_EQ(lists.FindSymbol("s").List, 0);
    lists[0].Replace(0, Def("t"));
    EXPECT_EQ(lists.FindSymbol("s").List, 1);
    EXPECT_EQ(lists.FindSymbol("T").List, 0);
    lists[1].Delete(0);
    EXPECT_EQ(lists.FindSymbol("s").Definition, nullptr);
    lists[0].Clear();
    EXPECT_EQ(lists.FindSymbol("t").Definition, nullptr);
    TSymbolList replacement;
    replacement.Add(Def("u"));
    // Assigning a whole list bypasses Add, Insert and the other editing calls, yet the next lookup
    // has to notice it as well.
    lists[6] = replacement;
    EXPECT_EQ(lists.FindSymbol("u").List, 6);
    lists[6] = TSymbolList();
    EXPECT_EQ(lists.FindSymbol("u").Definition, nullptr);
    lists[4].Add(Def("a"));
    lists[4].Add(Def("b", true));
    // After the move "b" is at position 0 and "a" at position 1, so a position remembered from
    // before would give the wrong definition.
    lists[4].Move(1, 0);
    EXPECT_EQ(lists.FindSymbol("b").Definition, &lists[4][0]);

    // A copy has to answer from its own lists. Clearing list 4 in the copy must not affect the
    // original, and after the assignment the pointer must lead into the copy's list, not the
    // original's.
    TSymbolLists copy = lists;
    copy[4].Clear();
    EXPECT_EQ(copy.FindSymbol("a").Definition, nullptr);
    EXPECT_EQ(lists.FindSymbol("a").Definition, &lists[4][1]);
    copy = lists;
    EXPECT_EQ(copy.FindSymbol("a").Definition, &copy[4][1]);
}

// The index against the obvious scan on random lists with clashing texts and cases.
TEST(Symbols, IndexAgreesWithLinearScan)
{
    // The fixed seed makes a failing round repeatable in the same build.
    std::mt19937 random(12345);
    // The accented strings are split after the escape because a hex escape takes in all following
    // hex digits, and the "c" of "cu" would become part of it.
    const std::vector<std::string> pool = {"DM", "dm", "Dm", "fr", "FR",
                                           "\xC9"
                                           "cu",
                                           "\xE9"
                                           "cu",
                                           "\xC9"
                                           "CU",
                                           "kg", "%", "S", "s", "\x8A", "\x9A", "a b", "",
                                           // Long ones share one length bucket of the
                                           // index's first-and-last-character filter.
                                           std::string(63, 'x'), std::string(64, 'X'), "x" + std::string(70, 'y') + "X",
                                           "d" + std::string(62, 'm') + "M"};
    for (int round = 0; round < 50; ++round) {
        TSymbolLists lists;
        for (std::size_t l = 0; l < kSymbolListCount; ++l) {
            // Gives each list zero to three entries, so empty lists and repeated symbols both
            // occur.
            const int count = static_cast<int>(random() % 4);
            for (int i = 0; i < count; ++i) lists[l].Add(Def(pool[random() % pool.size()], random() % 2 == 0));
        }
        // Looks up the entire pool, including texts that no list received this round, so misses
        // are compared too.
        for (const std::string& text : pool) {
            const TSymbolMatch fast = lists.FindSymbol(text);
            const TSymbolMatch slow = FindSymbolLinear(lists, text);
            ASSERT_EQ(fast.Definition, slow.Definition) << "round " << round << " text " << text;
            ASSERT_EQ(fast.List, slow.List) << "round " << round << " text " << text;
        }
    }
}

}  // namespace
}  // namespace tarvolino
