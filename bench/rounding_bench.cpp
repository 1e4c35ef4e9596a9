#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "money/rounding.h"

namespace {

using tarvolino::RoundAndFormat;

std::vector<double> Amounts(double low, double high)
{
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> value(low, high);
    std::vector<double> amounts(4096);
    for (double& a : amounts) a = value(random);
    return amounts;
}

// The standard output format of a national currency: transfer unit, two decimals.
void BM_TypicalAmounts(benchmark::State& state)
{
    const std::vector<double> amounts = Amounts(-10000, 100000);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            RoundAndFormat(true, '.', ',', amounts[i++ & 4095], 2, true, 1, 0.01, 0.01, 0.01, 0, 6));
    }
}
BENCHMARK(BM_TypicalAmounts);

// Full precision display: six decimals, step 1e-6.
void BM_FullPrecision(benchmark::State& state)
{
    const std::vector<double> amounts = Amounts(0, 1e6);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            RoundAndFormat(false, '.', ',', amounts[i++ & 4095], 6, true, 2, 1e-6, 0.01, 0.01, 0, 6));
    }
}
BENCHMARK(BM_FullPrecision);

// Amounts whose rounded value is a power of ten below one take the exact-digit path.
void BM_PowersOfTenBelowOne(benchmark::State& state)
{
    const double amounts[] = {0.01, 0.1, 0.001, 0.0001};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RoundAndFormat(true, '.', ',', amounts[i++ & 3], 4, true, 2, 0, 0.01, 0.01, 0, 6));
    }
}
BENCHMARK(BM_PowersOfTenBelowOne);

void BM_HugeAmounts(benchmark::State& state)
{
    const std::vector<double> amounts = Amounts(1e200, 1e300);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            RoundAndFormat(true, '.', ',', amounts[i++ & 4095], 2, true, 1, 0.01, 0.01, 0.01, 0, 6));
    }
}
BENCHMARK(BM_HugeAmounts);

}  // namespace
