// Word splitting and the recognizer under random settings, alone and through the engine
// as a client converts a text: every amount lies within the text and its words, and the
// amounts a conversion applies never overlap.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <string>

#include "config/settings.h"
#include "config/settings_defaults.h"
#include "core/engine.h"
#include "core/recognizer.h"
#include "core/recognizer_settings.h"
#include "money/regional.h"
#include "platform/message_box.h"
#include "core/text_converter.h"
#include "core/token_buffer.h"
#include "fuzz_check.h"
#include "german_settings.h"

using namespace tarvolino;

namespace {

// Starts from the German defaults and overwrites single fields with fuzzed values. The order of
// the draws decides which input byte sets which field, so moving a line changes what a stored
// input means.
TSettings FuzzedSettings(FuzzedDataProvider& in)
{
    TSettings s = GermanDefaultSettings();
    s.InputDecimalSymbols = in.ConsumeBool() ? in.ConsumeBytesAsString(in.ConsumeIntegralInRange(0, 3)) : ", ";
    s.InputThousandSymbols = in.ConsumeBool() ? in.ConsumeBytesAsString(in.ConsumeIntegralInRange(0, 3)) : ". ";
    s.InputThousandsAlways = in.ConsumeBool();
    s.InputThousandsSometimes = in.ConsumeBool();
    s.InputAcceptNegatives = in.ConsumeBool();
    s.InputAcceptZero = in.ConsumeBool();
    s.InputCheckForNonCurrencySymbols = in.ConsumeBool();
    s.InputNumbersWithoutSymbols = in.ConsumeBool();
    // The range goes past the list indices 0 to 14 used below at both ends, so values that name no
    // list are tried too.
    s.InputDefaultCurrency = in.ConsumeIntegralInRange(-2, 16);
    s.InputCheckForDecimalsActive = in.ConsumeBool();
    s.InputCheckForDecimals = in.ConsumeIntegralInRange(-1, 6);
    s.OutputDefaultCurrency = in.ConsumeIntegralInRange(-1, 15);
    s.OutputReplace = in.ConsumeBool();
    // Can switch an accept flag on but never off. The draw stands before the ||, so a byte is used
    // up whatever the default is.
    for (bool& accept : s.InputAccept) accept = in.ConsumeBool() || accept;
    // A few definitions of the user's own.
    for (int n = in.ConsumeIntegralInRange(0, 3); n > 0; --n) {
        TCurrencySymbol symbol;
        symbol.Symbol = in.ConsumeRandomLengthString(12);
        SetSymbolFlags(symbol, in.ConsumeIntegral<std::uint8_t>());
        s.SymbolLists[static_cast<std::size_t>(in.ConsumeIntegralInRange(0, 14))].Add(symbol);
    }
    // Comes after the last change to the symbols and their lists, so the rebuild sees the fuzzed
    // definitions as well.
    RebuildSymbolSets(s);
    return s;
}

// Tries each word as the start of an amount, even one that an earlier amount already took in, so
// results may overlap here. CheckConversion is where overlap is ruled out.
void CheckRecognizer(const TSettings& settings, std::string_view text)
{
    TTokenBuffer words;
    if (!words.Assign(text)) return;
    TRecognizer recognizer;
    const TRecognizerSettings recognizerSettings(RecognizerOptionsFrom(settings));
    const TSymbolListsFinder finder(settings.SymbolLists);
    for (std::size_t i = 0; i < words.WordCount(); ++i) {
        FUZZ_CHECK(words.WordLength(i) > 0 && words.WordStart(i) + words.WordLength(i) <= text.size());
        // Words come in text order and may touch but not overlap.
        if (i > 0) FUZZ_CHECK(words.WordStart(i) >= words.WordStart(i - 1) + words.WordLength(i - 1));
        const TRecognition r = recognizer.RecognizeAmount(words, i, recognizerSettings, finder);
        if (!r.Recognised) continue;
        // A scale word adds at most twelve zeros ("Billionen").
        FUZZ_CHECK(r.Value.Digits().size() <= text.size() + 12);
        // The scale position is checked only when there is a scale power.
        FUZZ_CHECK(r.ScalePower == 0 || r.ScaleStart + r.ScaleLength <= text.size());
        // The signs are checked before the casts below, which would turn a negative count into a
        // huge one.
        FUZZ_CHECK(r.WordsBefore >= 0 && r.WordsAfter >= 0 && r.TrailingExcluded >= 0);
        FUZZ_CHECK(static_cast<std::size_t>(r.WordsBefore) <= i);
        // With i = 3 and WordsAfter = 2 the amount ends in word 5, so the text needs at least six
        // words.
        const std::size_t last = i + static_cast<std::size_t>(r.WordsAfter);
        FUZZ_CHECK(last < words.WordCount());
        // At least one character of the last word must remain in the amount.
        FUZZ_CHECK(static_cast<std::size_t>(r.TrailingExcluded) < words.WordLength(last));
    }
}

// Runs the text through a whole engine with callbacks that need no user: the one question is
// answered with IdYes.
void CheckConversion(const TSettings& settings, std::string_view text)
{
    // The written return type makes the lambda hand out the caller's object; a deduced one would
    // return a copy.
    THeadlessConfirmation confirmation([&]() -> const TSettings& { return settings; });
    TEngineServices services{[&]() -> const TSettings& { return settings; }, [] {},
                             [](TEngineMessage, const std::string&) {}, [](const std::string&) { return IdYes; }, [] {}};
    TConversionEngine engine(services, confirmation);
    const std::int32_t handle = engine.InitEngine();
    TTextConverter converter(engine, handle);
    const TTextConversion conversion = converter.Convert(text, false);
    std::size_t appliedUntil = 0;
    for (const TConvertedAmount& amount : conversion.Amounts) {
        FUZZ_CHECK(amount.Length > 0 && amount.Offset + amount.Length <= text.size());
        FUZZ_CHECK(amount.Currency < currency::Count);
        if (!amount.Applied) continue;
        // Applied amounts must come in text order: one at offset 4 with length 3 moves the mark to
        // 7, and the next may start at 7 but not before. Those not applied are skipped and may lie
        // anywhere in the text.
        FUZZ_CHECK(amount.Offset >= appliedUntil);
        appliedUntil = amount.Offset + amount.Length;
    }
    (void)ApplyAmounts(text, conversion.Amounts);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Static, so the German regional values are set at the first input and stay for all later
    // ones.
    static const ScopedRegionalValues regional(kGerman);
    FuzzedDataProvider in(data, size);
    const TSettings settings = FuzzedSettings(in);
    const std::string text = in.ConsumeRemainingBytesAsString();
    CheckRecognizer(settings, text);
    CheckConversion(settings, text);
    return 0;
}
