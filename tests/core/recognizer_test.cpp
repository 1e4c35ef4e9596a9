#include "core/recognizer.h"

#include <gtest/gtest.h>

#include "money/decimal_text.h"

#include <functional>

#include "money/symbol_list_text.h"
#include "core/test_symbols.h"

namespace tarvolino {
namespace {

using testing::GermanTestSymbols;

TRecognizerOptions GermanOptions()
{
    TRecognizerOptions options;
    options.Number = {true, TCharSet::OfTextWithoutBlanks(". , "), TCharSet::OfTextWithoutBlanks(". , "),
                      TThousandsGrouping::Sometimes};
    options.NumbersWithoutSymbols = false;
    options.CheckForDecimalsActive = true;
    options.CheckForDecimals = 2;
    options.DefaultCurrency = 3;
    return options;
}

struct Expect {
    bool recognised;
    double value = 0;
    TCurrencyId currency = 14;
    bool symbol = false;
    int before = 0;
    int after = 0;
    int excluded = 0;
    int decimals = -1;  // -1: not checked
};

struct Case {
    const char* text;
    const char* word;  // the number word examined (its first occurrence)
    Expect expect;
    std::function<void(TRecognizerOptions&)> adjust = nullptr;
};

TRecognition Recognize(std::string_view text, std::string_view word, const TRecognizerOptions& options,
                       const TSymbolFinder& finder)
{
    TTokenBuffer buffer;
    EXPECT_TRUE(buffer.Assign(text));
    std::size_t index = 0;
    while (index < buffer.WordCount() && buffer.GetWord(index) != word) ++index;
    EXPECT_LT(index, buffer.WordCount()) << "no word " << word << " in " << text;
    TRecognizer recognizer;
    return recognizer.RecognizeAmount(buffer, index, TRecognizerSettings(options), finder);
}

void Check(const Case& c)
{
    TRecognizerOptions options = GermanOptions();
    if (c.adjust) c.adjust(options);
    const auto symbols = GermanTestSymbols();
    const TRecognition r = Recognize(c.text, c.word, options, symbols);
    const std::string where = std::string(c.text) + " / " + c.word;
    EXPECT_EQ(r.Recognised, c.expect.recognised) << where;
    if (!c.expect.recognised) return;
    EXPECT_EQ(Approximately(r.Value), c.expect.value) << where;
    EXPECT_EQ(r.Currency, c.expect.currency) << where;
    EXPECT_EQ(r.SymbolFound, c.expect.symbol) << where;
    EXPECT_EQ(r.WordsBefore, c.expect.before) << where;
    EXPECT_EQ(r.WordsAfter, c.expect.after) << where;
    EXPECT_EQ(r.TrailingExcluded, c.expect.excluded) << where;
    if (c.expect.decimals >= 0) {
        EXPECT_EQ(r.Decimals, c.expect.decimals) << where;
    }
}

auto BareNumbers(bool check_decimals = false, TCurrencyId currency = 3)
{
    return [=](TRecognizerOptions& o) {
        o.NumbersWithoutSymbols = true;
        o.CheckForDecimalsActive = check_decimals;
        o.DefaultCurrency = currency;
    };
}

// Regression (found by fuzzing): a stored symbol item ",A19" gives a definition with
// an empty symbol, which matched the empty candidate left when punctuation was shed, so
// "57;" was an amount of that currency.
TEST(RecognizeAmount, AnEmptySymbolDefinitionMatchesNothing)
{
    TSymbolLists lists;
    SymbolListFromText("\",A19\"", lists[6]);
    ASSERT_EQ(lists[6].Count(), 1u);
    const TSymbolListsFinder finder(lists);
    EXPECT_FALSE(finder.Find("").has_value());
    for (const char* text : {"Summe 57; weiter", "Summe 57 ; weiter"}) {
        const TRecognition r = Recognize(text, "57", GermanOptions(), finder);
        EXPECT_FALSE(r.Recognised) << text;
    }
}

// Regression (found by fuzzing with UndefinedBehaviorSanitizer): the day-and-month check
// read every digit of a long part into an int before looking at its length.
// Regression (found by fuzzing): shedding punctuation could take a whole last word, so a
// symbol of the user's ending in a blank matched "Kosten \"" with the quote word counted
// as part of the amount and excluded whole.
TEST(RecognizeAmount, ShedPunctuationNeverTakesAWholeWord)
{
    TSymbolLists lists;
    TCurrencySymbol symbol;
    symbol.Symbol = "Die Kosten ";
    SetSymbolFlags(symbol, symbol_flags::kAfterAmount);
    lists[2].Add(symbol);
    const TSymbolListsFinder finder(lists);
    for (const char* text : {"1,00 Die Kosten \" 3", "1,00 Die Kosten ! 3", "1,00 Die Kosten \"!"}) {
        const TRecognition r = Recognize(text, "1,00", GermanOptions(), finder);
        EXPECT_FALSE(r.Recognised && r.WordsAfter > 2) << text;
    }
    TTokenBuffer words;
    ASSERT_TRUE(words.Assign("12 DM \" DM.."));
    ASSERT_EQ(words.WordCount(), 4u);
    TCandidateList after;
    after.AddJoined(words, 1, 2, TCharSet{'"', '.'});
    after.AddJoined(words, 3, 1, TCharSet{'"', '.'});
    EXPECT_EQ(after.Size(), 4u);  // "DM \"", then "DM..", "DM." and "DM"
    for (std::size_t i = 0; i < after.Size(); ++i) {
        EXPECT_FALSE(after.At(i).empty()) << i;
        EXPECT_NE(after.At(i).back(), ' ') << after.At(i);
    }
}

TEST(RecognizeAmount, LongPartsBeforeASentenceDotAreNoDate)
{
    const TRecognition r = Recognize("DM 266666666666.5.", "266666666666.5.", GermanOptions(), GermanTestSymbols());
    EXPECT_TRUE(r.Recognised);
    EXPECT_EQ(Approximately(r.Value), 266666666666.5);
}

TEST(RecognizeAmount, SymbolsBeforeAfterAndJoined)
{
    const Case cases[] = {
        {"DM 10,50", "10,50", {true, 10.5, 3, true, 1, 0, 0, 2}},
        {"10,50 DM", "10,50", {true, 10.5, 3, true, 0, 1}},
        {"DM10", "DM10", {true, 10, 3, true}},
        {"German Marks 100", "100", {true, 100, 3, true, 2}},
        // The longest candidate is tried first: the two-word name wins over "Mark" alone.
        {"deutsche Mark 100", "100", {true, 100, 3, true, 2}},
        {"(10 DM)", "10", {true, 10, 3, true, 0, 1}},
        // Between two numbers a symbol goes to the number after it, unless the run ends
        // with a symbol or the number before stands closer.
        {"10 DM 20", "10", {false}},
        {"10 DM 20", "20", {true, 20, 3, true, 1, 0}},
        {"10 DM 20 DM", "10", {true, 10, 3, true, 0, 1}},
        {"10 DM\t20", "10", {true, 10, 3, true, 0, 1}},
        {"10\tDM 20", "10", {false}},
        {"DM", "DM", {false}},
        {"bfr 1.000", "1.000", {true, 1000, 2, true, 1}},
        {"DM 1.2345", "1.2345", {true, 1.2345, 3, true, 1, 0, 0, 4}},
        {"DM 3.00-", "3.00-", {true, -3, 3, true, 1}},
        {"€25", "€25", {true, 25, 0, true}},
        {"25EUR", "25EUR", {true, 25, 0, true}},
        // A symbol before the number wins over one after it.
        {"EUR 5 DM", "5", {true, 5, 0, true, 1, 0}},
        // Fr is written with its dot, always.
        {"Fr. 25", "25", {true, 25, 6, true, 1}},
        {"Fr 25", "25", {false}},
        {"Fr.25", "Fr.25", {true, 25, 6, true}},
        {"25 Fr.", "25", {true, 25, 6, true, 0, 1, 0}},
        {"25Fr.", "25Fr.", {true, 25, 6, true, 0, 0, 0}},
        {"25Fr", "25Fr", {false}},
        // Names may not be joined to the number.
        {"100Mark", "100Mark", {false}},
        {"DM 1000", "1000", {false}, [](TRecognizerOptions& o) { o.Number.Grouping = TThousandsGrouping::Always; }},
        {"DM 1.000",
         "1.000",
         {true, 1000, 3, true, 1},
         [](TRecognizerOptions& o) { o.Number.Grouping = TThousandsGrouping::Always; }},
        // Numbers with a symbol are not subject to the decimals check.
        {"DM 12", "12", {true, 12, 3, true, 1}},
    };
    for (const Case& c : cases) Check(c);
}

TEST(RecognizeAmount, BareNumbersUnitsAndTheDecimalsCheck)
{
    const Case cases[] = {
        {"kostet 50 heute", "50", {false}},
        {"kostet 50 heute", "50", {true, 50, 3, false}, BareNumbers()},
        {"5 kg", "5", {false}, BareNumbers()},
        {"5 kg DM", "5", {false}, BareNumbers()},
        {"50 %", "50", {false}, BareNumbers()},
        {"§ 3", "3", {false}, BareNumbers()},
        {"- . ,", "-", {false}, BareNumbers()},
        {"- . ,", ".", {false}, BareNumbers()},
        {"- . ,", ",", {false}, BareNumbers()},
        {"zahlt 12,50 bar", "12,50", {true, 12.5, 3, false}, BareNumbers(true)},
        {"zahlt 12 bar", "12", {false}, BareNumbers(true)},
        {"zahlt 12,5 bar", "12,5", {false}, BareNumbers(true)},
        // No default currency: recognised, but of no currency (the engine skips it).
        {"zahlt 12 bar", "12", {true, 12, 14, false}, BareNumbers(false, 14)},
        {"zahlt ,50 bar", ",50", {false}, BareNumbers()},
        {"zahlt ,50 bar",
         ",50",
         {true, 0.5, 3, false},
         [](TRecognizerOptions& o) {
             BareNumbers()(o);
             o.AcceptZero = true;
         }},
    };
    for (const Case& c : cases) Check(c);
}

TEST(RecognizeAmount, LongestSymbolFirstOnEitherSide)
{
    // Names that end or begin with a shorter symbol of another currency: the candidate of
    // more words wins ("finnische Mark" was read as "Mark", DEM).
    testing::TTestSymbols symbols = GermanTestSymbols();
    symbols.Add("finnische Mark", 5, TDot::DotNever, false)
        .Add("Franc", 6, TDot::DotNever, false)
        .Add("belgische Franc", 2, TDot::DotNever, false)
        .Add("Franc CFA", 11, TDot::DotNever, false);
    struct LongCase {
        const char* text;
        const char* word;
        bool recognised;
        TCurrencyId currency;
        int before, after;
    };
    const LongCase cases[] = {
        {"finnische Mark 100", "100", true, 5, 2, 0},
        {"belgische Franc 100", "100", true, 2, 2, 0},
        {"Preis in belgische Franc 100", "100", true, 2, 2, 0},
        {"100 Franc CFA", "100", true, 11, 0, 2},
        {"100 Franc, CFA", "100", true, 6, 0, 1},
        {"französische Franc 100", "100", true, 6, 1, 0},
    };
    for (const LongCase& c : cases) {
        const TRecognition r = Recognize(c.text, c.word, GermanOptions(), symbols);
        EXPECT_EQ(r.Recognised, c.recognised) << c.text;
        if (!c.recognised) continue;
        EXPECT_EQ(r.Currency, c.currency) << c.text;
        EXPECT_EQ(r.WordsBefore, c.before) << c.text;
        EXPECT_EQ(r.WordsAfter, c.after) << c.text;
    }
}

TEST(RecognizeAmount, WordsOfAnEarlierAmountAreNoCandidates)
{
    // "10 DM 20 DM": the first DM belongs to 10, so 20 takes the DM after it.
    TTokenBuffer buffer;
    ASSERT_TRUE(buffer.Assign("10 DM 20 DM 30 DM"));
    const auto symbols = GermanTestSymbols();
    const TRecognizerSettings settings(GermanOptions());
    TRecognizer recognizer;
    const TRecognition free = recognizer.RecognizeAmount(buffer, 2, settings, symbols);
    EXPECT_EQ(free.WordsBefore, 1);
    const TRecognition taken = recognizer.RecognizeAmount(buffer, 2, settings, symbols, 2);
    ASSERT_TRUE(taken.Recognised);
    EXPECT_EQ(taken.WordsBefore, 0);
    EXPECT_EQ(taken.WordsAfter, 1);
    // Nothing left on either side: no amount without bare numbers.
    ASSERT_TRUE(buffer.Assign("10 DM 20 DM 30"));
    EXPECT_FALSE(recognizer.RecognizeAmount(buffer, 4, settings, symbols, 4).Recognised);
}

TEST(RecognizeAmount, SentencePunctuationStaysOutsideTheAmount)
{
    const Case cases[] = {
        // The comma after a separate symbol was only needed to be shed.
        {"20 DM, inkl.", "20", {true, 20, 3, true, 0, 1, 1}},
        // A sentence ending in a separate symbol: the full stop is shed too.
        {"Preis: DM 10,50 und 20 DM.", "20", {true, 20, 3, true, 0, 1, 1}},
        {"(20 DM).", "20", {true, 20, 3, true, 0, 1, 0}},
        {"20 deutsche Mark.", "20", {true, 20, 3, true, 0, 2, 1}},
        // A joined symbol at a sentence end.
        {"Er zahlte 10DM.", "10DM.", {true, 10, 3, true, 0, 0, 1}},
        {"Er zahlte 10bfr.", "10bfr.", {true, 10, 2, true, 0, 0, 1}},
        // A number closing the sentence after its symbol.
        {"Er zahlte DM 20.", "20.", {true, 20, 3, true, 1, 0, 1, 0}},
        {"Er zahlte DM20.", "DM20.", {true, 20, 3, true, 0, 0, 1}},
        // Decimals end the number: nothing to exclude.
        {"Er zahlte DM 20,50", "20,50", {true, 20.5, 3, true, 1, 0, 0}},
        // Whatever the decimals, with the symbol before, after or joined.
        {"Der Preis beträgt DM 10,50.", "10,50.", {true, 10.5, 3, true, 1, 0, 1, 2}},
        {"Summe: DM 1.234,56.", "1.234,56.", {true, 1234.56, 3, true, 1, 0, 1, 2}},
        {"Er zahlte DM 10, dann ging er.", "10,", {true, 10, 3, true, 1, 0, 1, 0}},
        {"Er zahlte DM 10,50; dann", "10,50", {true, 10.5, 3, true, 1, 0, 0, 2}},
        {"„Nur DM 10,50“, sagte er.", "10,50“,", {true, 10.5, 3, true, 1, 0, 2, 2}},
        {"Summe DM 1.234,56'", "1.234,56'", {true, 1234.56, 3, true, 1, 0, 1, 2}},
        {"»Nur DM 3,00-.«", "3,00-.«", {true, -3, 3, true, 1, 0, 2, 2}},
        {"Er zahlte 10,50 DM.", "10,50", {true, 10.5, 3, true, 0, 1, 1, 2}},
        {"Er zahlte DM10,50.", "DM10,50.", {true, 10.5, 3, true, 0, 0, 1, 2}},
        {"Er zahlte DM10, dann", "DM10,", {true, 10, 3, true, 0, 0, 1, 0}},
        {"Er zahlte 10,50DM, dann", "10,50DM,", {true, 10.5, 3, true, 0, 0, 1, 2}},
        {"Er zahlte 10,50DM.“", "10,50DM.“", {true, 10.5, 3, true, 0, 0, 2, 2}},
        // The dot of a symbol always written with it stays with the symbol.
        {"Er zahlte 25Fr.“", "25Fr.“", {true, 25, 6, true, 0, 0, 1}},
        {"Er zahlte 25 Fr.,", "25", {true, 25, 6, true, 0, 1, 1}},
        // A bare number closing its sentence; but a bare day and month is a date.
        {"Er zahlte 12,50.", "12,50.", {true, 12.5, 3, false, 0, 0, 1, 2}, BareNumbers(true)},
        {"Er zahlte 12.50.", "12.50.", {true, 12.5, 3, false, 0, 0, 1, 2}, BareNumbers(true)},
        {"fällig bis zum 31.12. des Jahres", "31.12.", {false}, BareNumbers(true)},
        {"fällig am 1.4.", "1.4.", {false}, BareNumbers()},
        {"Er zahlte DM 31.12.", "31.12.", {true, 31.12, 3, true, 1, 0, 1, 2}, BareNumbers(true)},
        // Punctuation after the number ends its clause: the symbol after it is not its own.
        {"Er zahlte 10, DM 20 später", "10,", {false}},
        {"Er zahlte 10, DM 20 später", "20", {true, 20, 3, true, 1, 0, 0}},
    };
    for (const Case& c : cases) Check(c);
}

TEST(RecognizeAmount, ASymbolFollowedByPunctuationEndsItsSentence)
{
    auto dot_not_separator = [](TRecognizerOptions& o) {
        o.Number.DecimalSymbols = TCharSet{','};
        o.Number.ThousandSymbols = TCharSet{'\''};
    };
    const Case cases[] = {
        {"Die Kosten in DM. 20 Stück kamen.", "20", {false}},
        {"Die Kosten in €. 20 Stück kamen.", "20", {false}},
        {"Die Kosten in DM, 20 Stück kamen.", "20", {false}},
        {"Die Kosten in DM: 20 Stück kamen.", "20", {false}},
        {"Die Kosten in DM. 20 Stück kamen.", "20", {true, 20, 3, false}, BareNumbers()},
        // A symbol written with its abbreviation dot still pairs.
        {"Er zahlte Fr. 25 bar", "25", {true, 25, 6, true, 1}},
        {"Er zahlte bfr. 25 bar", "25", {true, 25, 2, true, 1}},
        // Joined, with its dot between symbol and number: the number stays whole.
        {"Er zahlte DM.10 bar", "DM.10", {true, 10, 3, true, 0, 0, 0, 0}, dot_not_separator},
        {"Er zahlte bfr.10 bar", "bfr.10", {true, 10, 2, true, 0, 0, 0, 0}, dot_not_separator},
        {"Er zahlte Fr.25.", "Fr.25.", {true, 25, 6, true, 0, 0, 1, 0}, dot_not_separator},
    };
    for (const Case& c : cases) Check(c);
}

TEST(RecognizeAmount, PriceFormWithDashIsAWholeAmount)
{
    const Case cases[] = {
        {"DM 10,-", "10,-", {true, 10, 3, true, 1, 0, 0, 0}},
        {"10,- DM", "10,-", {true, 10, 3, true, 0, 1, 0, 0}},
        {"DM 10,-", "10,-", {false}, [](TRecognizerOptions& o) { o.Number.AcceptNegatives = false; }},
        {"DM -10", "-10", {true, -10, 3, true, 1}},
        {"DM -10", "-10", {false}, [](TRecognizerOptions& o) { o.Number.AcceptNegatives = false; }},
    };
    for (const Case& c : cases) Check(c);
}

TEST(MatchSymbolCandidates, OrderPositionUnitsAndDots)
{
    testing::TTestSymbols symbols = GermanTestSymbols();
    symbols.Add("NB", 9, TDot::DotNever, true, /*before=*/false, /*after=*/true);
    using P = TSymbolPosition;
    struct MatchCase {
        std::vector<std::string_view> candidates;
        P position;
        bool found;
        int index;
        TCurrencyId currency;
    };
    const MatchCase cases[] = {
        {{"und", "DM"}, P::Before, true, 1, 3}, {{"kg", "DM"}, P::Before, true, 0, 14},  // a unit stops the search
        {{"NB", "DM"}, P::Before, true, 1, 3},                                           // NB may not stand before
        {{"NB"}, P::After, true, 0, 9},         {{"Fr"}, P::Before, false, -1, 14},      // its dot is missing
        {{"FR.", "FR"}, P::Before, true, 1, 6},  // the dot found regardless of case
        {{"xyz"}, P::After, false, -1, 14},     {{}, P::After, false, -1, 14},
    };
    for (const MatchCase& c : cases) {
        const TSymbolCandidateMatch m = MatchSymbolCandidates(c.candidates, c.position, symbols);
        EXPECT_EQ(m.Found, c.found) << c.candidates.size();
        EXPECT_EQ(m.Index, c.index);
        EXPECT_EQ(m.Currency, c.currency);
    }
}

}  // namespace
}  // namespace tarvolino
