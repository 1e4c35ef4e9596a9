// ParseNumber under random separator settings.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <string>

#include "core/number_parser.h"
#include "fuzz_check.h"

using namespace tarvolino;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    TNumberSettings settings;
    settings.AcceptNegatives = in.ConsumeBool();
    settings.Grouping = static_cast<TThousandsGrouping>(in.ConsumeIntegralInRange(0, 2));
    // Both symbol sets are drawn independently, so they may be empty or share a character.
    settings.DecimalSymbols = TCharSet::OfTextWithoutBlanks(in.ConsumeBytesAsString(in.ConsumeIntegralInRange(0, 3)));
    settings.ThousandSymbols = TCharSet::OfTextWithoutBlanks(in.ConsumeBytesAsString(in.ConsumeIntegralInRange(0, 3)));
    const std::string text = in.ConsumeRemainingBytesAsString();

    const TParsedNumber parsed = ParseNumber(text, settings);
    // A text that is refused ends the test without a check.
    if (parsed.Ok) {
        // Every digit of the value is a digit of the text.
        FUZZ_CHECK(parsed.Value.Digits().size() < text.size() + 1);
        // The point or a digit before it takes one character, so ",5" may have one decimal but "5"
        // none. An empty text can never pass as a number.
        FUZZ_CHECK(parsed.Decimals >= 0 && static_cast<std::size_t>(parsed.Decimals) < text.size());
        // Decimals and the value's own scale are two records of one count and must agree.
        FUZZ_CHECK(parsed.Value.Scale() == parsed.Decimals);
        FUZZ_CHECK(settings.AcceptNegatives || !parsed.Value.IsNegative());
    }
    return 0;
}
