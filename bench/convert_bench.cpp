// The core of tarvoln-convert on a generated German business text of a few megabytes:
// pieces through the engine, every change found and confirmed, the pieces applied.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "config/settings.h"
#include "config/settings_defaults.h"
#include "money/regional.h"
#include "core/text_converter.h"

namespace {

using namespace tarvolino;

// Roughly one amount in twenty words: symbols before and after, joined, thousands
// separators, bare numbers, units, two-word names, dates and item numbers.
std::string BusinessText(std::size_t bytes)
{
    // The sentences are UTF-8, and only the last one ends a line, so the text breaks into
    // paragraphs of varying length.
    static const char* const sentences[] = {
        "Sehr geehrte Damen und Herren, wir bedanken uns für Ihre Anfrage vom 12. März und bieten Ihnen an: ",
        "Der Preis beträgt DM 1.234,56 zuzüglich der gesetzlichen Mehrwertsteuer von 16 %. ",
        "Für die Lieferung berechnen wir pauschal 45,00 DM, bei Abholung entfällt dieser Betrag. ",
        "Die Anzahlung von 500 deutsche Mark ist bis zum 31.12. fällig; der Rest in drei Raten zu je 250,00. ",
        "Bitte beachten Sie, dass das Gewicht von 12,5 kg die Versandkosten erhöht. ",
        "Unser Angebot Nr. 4711 gilt vier Wochen; Skonto 2 % bei Zahlung innerhalb von 10 Tagen. ",
        "Im Vorjahr lag der Umsatz bei 12.345.678 DM, davon entfielen 2.500.000,00 DM auf den Export. ",
        "Die Rechnung über 99DM wurde mit Scheck beglichen, die Gutschrift über -15,30 DM folgt. ",
        "Für Kunden in Frankreich gelten 350 FRF, in Österreich öS 1.200 und in Italien 500.000 Lire. ",
        "Mit freundlichen Grüßen aus Frankfurt am Main, Ihr Vertriebsteam der Muster GmbH & Co. KG.\r\n",
    };
    // The fixed seed and the plain modulo give the same text on every run, since the standard
    // fixes the sequence of mt19937. Timings of different runs then compare the same work.
    std::mt19937 random(7);
    std::string text;
    // The loop stops after the sentence that reaches the size, so the text can be longer than
    // asked by part of a sentence. The 256 spare bytes hold that rest without a reallocation.
    text.reserve(bytes + 256);
    while (text.size() < bytes) text += sentences[random() % std::size(sentences)];
    return text;
}

void BM_ConvertBusinessText(benchmark::State& state)
{
    const CapturedRegionalValues german{',', '.', language_index::German, country_index::Germany,
                                        language_index::German};
    // Declared ahead of the engine and the converter, so it is destroyed after them.
    ScopedRegionalValues regional(german);
    TSettings settings;
    SettingsToDefaults(settings, german);
    FillEmptySymbolLists(settings, german);
    RebuildSymbolSets(settings);

    // The argument counts megabytes: 4 << 20 asks for 4,194,304 bytes.
    const std::string text = BusinessText(static_cast<std::size_t>(state.range(0)) << 20);
    THeadlessConfirmation dialog([&]() -> const TSettings& { return settings; });
    // The callbacks hold references to the local settings, which must therefore outlive the
    // engine. None of them waits for a user or does work that would show in the timing.
    TEngineServices services{[&]() -> const TSettings& { return settings; }, [] {},
                             [](TEngineMessage, const std::string&) {}, [](const std::string&) { return 6; }, [] {}};
    TConversionEngine engine(services, dialog);
    TTextConverter converter(engine, engine.InitEngine());

    std::size_t amounts = 0;
    // Only the conversion and the applying are timed; the text and the engine are made once,
    // before the loop. The text is never changed, so each pass starts from the same input.
    for (auto _ : state) {
        const TTextConversion result = converter.Convert(text, false);
        std::string out = ApplyAmounts(text, result.Amounts);
        amounts = result.Amounts.size();
        benchmark::DoNotOptimize(out);
    }
    // Counts the real size of the text, including what goes beyond the size asked for.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.counters["amounts"] = static_cast<double>(amounts);
}
BENCHMARK(BM_ConvertBusinessText)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
