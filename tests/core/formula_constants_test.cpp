// The numeric constants of a formula, as the formula walk offers them.
#include "core/formula_constants.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvolino {
namespace {

// Zeros and digits inside a quoted text are left out, digits in a quoted sheet name are not. The
// decimal symbol decides where a number ends: "2.5" is one constant with a full stop, but "2" and
// "5" with a comma.
TEST(KonstantenSuchen, FindsTheNumbersOfAFormula)
{
    struct Case {
        const char* formula;
        char decimal;
        std::vector<std::string> constants;
    };
    const Case cases[] = {
        {"=A1+$B$2*SUMME(C3:C9)", ',', {}},
        {"=1E5+2", '.', {"1E5", "2"}},
        {"=1E-5", '.', {"5"}},
        {"=5%*A1", ',', {"5"}},
        {"=0+0,0+3", ',', {"3"}},
        {"=\"Preis 100\"&TEXT(7)", ',', {"7"}},
        {"='Blatt 2'!A1*4", ',', {"2", "4"}},
        {"=1,5*2.5", ',', {"1,5", "2", "5"}},
        {"=1,5*2.5", '.', {"1", "5", "2.5"}},
        {"=Ä1+ß2+×3", ',', {"3"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> texts;
        // Start and Laenge count bytes, which matters after a multi-byte letter such as "Ä".
        for (const TFormelKonstante& k : KonstantenSuchen(c.formula, c.decimal))
            texts.push_back(std::string(c.formula).substr(k.Start, k.Laenge));
        EXPECT_EQ(texts, c.constants) << c.formula;
    }
}

}  // namespace
}  // namespace tarvolino
