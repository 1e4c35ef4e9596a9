/*
 * Two tables of input and expected result pin down which spellings scale a number by a power of
 * ten. ScaleWordPower is given a word standing alone, while JoinedScaleSuffix is given a number
 * with the suffix written straight onto it. In both, power 0 means that nothing was recognised.
 * The checks don't stop at a failure and print the word, so one run shows each row that is wrong.
 */
#include "core/scale_words.h"

#include <gtest/gtest.h>

namespace tarvolino {
namespace {

TEST(ScaleWords, WordsAndTheirPowers)
{
    struct Case {
        const char* word;
        int power;
    };
    const Case cases[] = {
        {"Tsd.", 3},       {"Tsd", 3},          {"Tausend", 3},   {"tausend", 3},    {"thousand", 3},
        {"Mio.", 6},       {"Mio", 6},          {"Mill.", 6},     {"Million", 6},    {"Millionen", 6},
        {"million", 6},    {"m", 6},            {"Mrd.", 9},      {"Mrd", 9},        {"Milliarde", 9},
        {"Milliarden", 9}, {"billion", 9},      {"bn", 9},        {"Billionen", 12},
        // Not scale words: metres in capitals, a capitalised "Billion" that may be the
        // German 10^12, the bare abbreviation of "Mill." and words that merely begin alike.
        {"M", 0},          {"Billion", 0},      {"Mill", 0},      {"Mio..", 0},      {"Millionär", 0},
        {"mm", 0},         {"Tausende", 0},     {"DM", 0},        {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ScaleWordPower(c.word), c.power) << c.word;
}

// Length counts only the suffix: "€1.2bn" gives 2 with power 9. Capitals are accepted in "1,2BN"
// but not in "5M".
TEST(ScaleWords, JoinedOnlyAfterADigit)
{
    struct Case {
        const char* word;
        std::size_t length;
        int power;
    };
    const Case cases[] = {
        {"300m", 1, 6}, {"2.6m", 1, 6}, {"€1.2bn", 2, 9}, {"1,2BN", 2, 9},
        {"m", 0, 0},    {"5M", 0, 0},   {"5mm", 0, 0},    {"Mio", 0, 0}, {"5Mio.", 0, 0}, {"bn", 0, 0},
    };
    for (const Case& c : cases) {
        const TJoinedScale joined = JoinedScaleSuffix(c.word);
        EXPECT_EQ(joined.Length, c.length) << c.word;
        EXPECT_EQ(joined.Power, c.power) << c.word;
    }
}

}  // namespace
}  // namespace tarvolino
