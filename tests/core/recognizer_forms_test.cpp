// Subunits and scale words as the recognizer reads them.
#include "core/recognizer.h"

#include <gtest/gtest.h>

#include "money/decimal_text.h"
#include "core/test_symbols.h"

namespace tarvolino {
namespace {

// Full stop and comma may each group or mark decimals, so the shape of the number decides: "1.250"
// is read as 1250, "12,5" as twelve and a half. With bare_numbers set, a number without a symbol
// can count as an amount too.
TRecognizerOptions Options(bool bare_numbers)
{
    TRecognizerOptions options;
    options.Number = {true, TCharSet::OfTextWithoutBlanks(". , "), TCharSet::OfTextWithoutBlanks(". , "),
                      TThousandsGrouping::Sometimes};
    options.NumbersWithoutSymbols = bare_numbers;
    options.CheckForDecimalsActive = true;
    options.CheckForDecimals = 2;
    options.DefaultCurrency = 3;
    return options;
}

// Adds full names and subunits to the German test symbols. A subunit is tied to the number of its
// main currency: 3 for the mark, 0 for the euro, 1 for "Groschen".
testing::TTestSymbols Symbols()
{
    testing::TTestSymbols symbols = testing::GermanTestSymbols();
    symbols.Add("D-Mark", 3, TDot::DotNever, false)
        .Add("euros", 0, TDot::DotNever, false)
        .AddSubunit("Pfennig", 3)
        .AddSubunit("Cent", 0)
        .AddSubunit("Groschen", 1);
    return symbols;
}

// The defaults let a rejected case be written as {false}, since Check stops before it reads the
// other fields.
struct Expect {
    bool recognised;
    const char* value = "0";
    TCurrencyId currency = 14;
    // Words before and after the number's own word that belong to the amount. In "3 Mio. DM" two
    // follow; in "DM 300m" one precedes and none follows, because the "m" is part of the number's
    // word.
    int before = 0;
    int after = 0;
    // Characters at the end of the last word that stay outside the amount, such as the full stop
    // in "5 Pfennig." or the comma in "million,".
    int excluded = 0;
    // Decimals of the number as written, not of the scaled value: "2,5 Millionen" has one although
    // its value is 2500000. For a subunit they are counted in the main unit, so "50 Pfennig" has
    // two.
    int decimals = 0;
    int scale = 0;
    const char* scale_word = "";
};

struct Case {
    const char* text;
    const char* word;
    Expect expect;
    bool bare_numbers = false;
};

// Starts recognition at the first word equal to c.word, so that must be the complete word, joined
// symbol and punctuation included, as in "€45m.".
void Check(const Case& c)
{
    TTokenBuffer buffer;
    ASSERT_TRUE(buffer.Assign(c.text));
    std::size_t index = 0;
    while (index < buffer.WordCount() && buffer.GetWord(index) != c.word) ++index;
    // Stops a mistyped case here, before an index past the last word reaches the recognizer.
    ASSERT_LT(index, buffer.WordCount()) << c.word;
    TRecognizer recognizer;
    const testing::TTestSymbols symbols = Symbols();
    const TRecognition r =
        recognizer.RecognizeAmount(buffer, index, TRecognizerSettings(Options(c.bare_numbers)), symbols);
    const std::string where = std::string(c.text) + " / " + c.word;
    ASSERT_EQ(r.Recognised, c.expect.recognised) << where;
    if (!r.Recognised) return;
    EXPECT_EQ(r.Value, D(c.expect.value)) << where;
    // Checked apart from the value, so that 50 Pfennig must come out as 0.50 with two decimals and
    // not as 0.5.
    EXPECT_EQ(r.Value.Scale(), D(c.expect.value).Scale()) << where << ": the decimals of the value";
    EXPECT_EQ(r.Currency, c.expect.currency) << where;
    EXPECT_TRUE(r.SymbolFound) << where;
    EXPECT_EQ(r.WordsBefore, c.expect.before) << where;
    EXPECT_EQ(r.WordsAfter, c.expect.after) << where;
    EXPECT_EQ(r.TrailingExcluded, c.expect.excluded) << where;
    EXPECT_EQ(r.Decimals, c.expect.decimals) << where;
    EXPECT_EQ(r.ScalePower, c.expect.scale) << where;
    // ScaleStart and ScaleLength refer to the text of the whole buffer, not to the number's word.
    // Without a scale the expected word is empty.
    EXPECT_EQ(std::string(buffer.Text().substr(r.ScaleStart, r.ScaleLength)), c.expect.scale_word) << where;
}

TEST(RecognizeForms, SubunitsAreHundredthsOfTheMainUnit)
{
    // "1.250 Pfennig" takes both steps: the full stop groups thousands, and 1250 hundredths make
    // 12.50.
    const Case cases[] = {
        {"50 Pfennig", "50", {true, "0.50", 3, 0, 1, 0, 2}},
        {"5 Pfennig.", "5", {true, "0.05", 3, 0, 1, 1, 2}},
        {"75 Cent", "75", {true, "0.75", 0, 0, 1, 0, 2}},
        {"20 Groschen", "20", {true, "0.20", 1, 0, 1, 0, 2}},
        {"12,5 Pfennig", "12,5", {true, "0.125", 3, 0, 1, 0, 3}},
        {"1.250 Pfennig", "1.250", {true, "12.50", 3, 0, 1, 0, 2}},
        // Written after the number only, and never joined to it.
        {"Pfennig 50", "50", {false}},
        {"50Pfennig", "50Pfennig", {false}},
        {"100 D-Mark", "100", {true, "100", 3, 0, 1}},
        {"12 euros", "12", {true, "12", 0, 0, 1}},
    };
    for (const Case& c : cases) Check(c);
}

TEST(RecognizeForms, ScaleWordsBetweenNumberAndSymbolOrAfterTheAmount)
{
    // The value is written out in full while the power and the word keep the scale for the output:
    // "1,5 Mrd. €" gives 1500000000, power 9 and "Mrd.". For "3 Mio. Pfennig" the three million
    // are divided by 100, and power and word are left empty.
    const Case cases[] = {
        {"rund 3 Mio. DM um", "3", {true, "3000000", 3, 0, 2, 0, 0, 6, "Mio."}},
        {"12 Tsd. DM", "12", {true, "12000", 3, 0, 2, 0, 0, 3, "Tsd."}},
        {"2,5 Millionen Mark", "2,5", {true, "2500000", 3, 0, 2, 0, 1, 6, "Millionen"}},
        {"40 Mio. D-Mark.", "40", {true, "40000000", 3, 0, 2, 1, 0, 6, "Mio."}},
        {"1,5 Mrd. €", "1,5", {true, "1500000000", 0, 0, 2, 0, 1, 9, "Mrd."}},
        // After an amount with the symbol before: the abbreviation keeps its dot, a
        // sentence's full stop after a word stays outside.
        {"DM 1,2 Mrd.", "1,2", {true, "1200000000", 3, 1, 1, 0, 1, 9, "Mrd."}},
        {"DM 2.6 billion.", "2.6", {true, "2600000000", 3, 1, 1, 1, 1, 9, "billion"}},
        {"DM 450 million, and", "450", {true, "450000000", 3, 1, 1, 1, 0, 6, "million"}},
        {"€2.3 billion", "€2.3", {true, "2300000000", 0, 0, 1, 0, 1, 9, "billion"}},
        {"DM1,2 Mrd.", "DM1,2", {true, "1200000000", 3, 0, 1, 0, 1, 9, "Mrd."}},
        {"3 billion euros", "3", {true, "3000000000", 0, 0, 2, 0, 0, 9, "billion"}},
        {"DM 0,5 Tausend", "0,5", {true, "500", 3, 1, 1, 0, 1, 3, "Tausend"}},
        // Joined English forms.
        {"DM 300m last", "300m", {true, "300000000", 3, 1, 0, 0, 0, 6, "m"}},
        {"€1.2bn in", "€1.2bn", {true, "1200000000", 0, 0, 0, 0, 1, 9, "bn"}},
        {"€45m.", "€45m.", {true, "45000000", 0, 0, 0, 1, 0, 6, "m"}},
        // A subunit's amount is written in full: no scale of hundredths.
        {"3 Mio. Pfennig", "3", {true, "30000", 3, 0, 2, 0, 0, 0, ""}},
    };
    for (const Case& c : cases) Check(c);
}

// A scale word alone never makes a number an amount, and a bare number before one is no
// amount either, even where bare numbers count.
TEST(RecognizeForms, AScaleWordWithoutCurrencyIsNoAmount)
{
    // Most cases allow bare numbers, which shows that the scale word itself is what rules the
    // number out. "1,85 m" would otherwise turn a height into an amount.
    const Case cases[] = {
        {"Die Stadt hat 3 Mio. Einwohner", "3", {false}, true},
        {"1,50 Mio. Einwohner", "1,50", {false}, true},
        {"12 Tsd. Besucher", "12", {false}, true},
        {"2.6 billion people", "2.6", {false}, true},
        {"Er ist 1,85 m groß", "1,85", {false}, true},
        {"1,85m", "1,85m", {false}, true},
        {"300m", "300m", {false}, true},
        // Punctuation after the scale word closes the amount: no symbol after it belongs to it.
        {"3 Mio., DM 5", "3", {false}, true},
        {"3 Mio. (DM)", "3", {false}, false},
    };
    for (const Case& c : cases) Check(c);

    // A capitalised "Billion" is no scale word: the bare number before it stays one.
    TTokenBuffer buffer;
    ASSERT_TRUE(buffer.Assign("5,00 Billion"));
    TRecognizer recognizer;
    const testing::TTestSymbols symbols = Symbols();
    const TRecognition r = recognizer.RecognizeAmount(buffer, 0, TRecognizerSettings(Options(true)), symbols);
    // Recognised through the bare-number option alone, hence no symbol and the plain value 5.00.
    EXPECT_TRUE(r.Recognised);
    EXPECT_FALSE(r.SymbolFound);
    EXPECT_EQ(r.Value, D("5.00"));
    EXPECT_EQ(r.ScalePower, 0);
}

}  // namespace
}  // namespace tarvolino
