// The symbol lookup runs for every word of every document: the index against the scan.
#include "config/settings.h"
#include "config/settings_defaults.h"
#include "money/regional.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace tarvolino {
namespace {

// Both benchmarks take their settings from here, so the index and the scan search the same symbol
// lists.
TSettings DefaultSettings()
{
    CapturedRegionalValues regional;
    regional.SystemDecimalSymbol = ',';
    regional.SystemThousandSymbol = '.';
    regional.SystemLanguage = 0;
    regional.SystemCountry = 1;
    regional.InterfaceLanguage = 1;
    TSettings settings;
    SettingsToDefaults(settings, regional);
    FillEmptySymbolLists(settings, regional);
    return settings;
}

// Mostly ordinary words, some symbols in other letter case.
const std::vector<std::string> kWords = {"Der", "Preis", "beträgt", "DM", "und",     "kg",     "Schilling", "xyz",
                                         "dem", "Mark",  "€",       "öS", "zwanzig", "Francs", "lit"};

// One pass looks up all 15 words, found or not, so the time of an iteration is that of the whole
// list.
void BM_FindSymbolIndexed(benchmark::State& state)
{
    const TSettings settings = DefaultSettings();
    for (auto _ : state)
        for (const std::string& word : kWords) benchmark::DoNotOptimize(settings.FindSymbol(word));
    // Counts single words, 15 per iteration, so the reported rate is lookups per second.
    state.SetItemsProcessed(state.iterations() * static_cast<long>(kWords.size()));
}
BENCHMARK(BM_FindSymbolIndexed);

// The same words and settings as above, so the two rates can be compared directly; only the way of
// searching differs.
void BM_FindSymbolLinear(benchmark::State& state)
{
    const TSettings settings = DefaultSettings();
    for (auto _ : state)
        for (const std::string& word : kWords) benchmark::DoNotOptimize(FindSymbolLinear(settings.SymbolLists, word));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(kWords.size()));
}
BENCHMARK(BM_FindSymbolLinear);

}  // namespace
}  // namespace tarvolino
