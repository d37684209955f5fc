// The cost of the calculator's core against the bare arithmetic it wraps:
// one field normalisation against one strtold, one exponent from four texts
// against four strtold and four log10l. Run both halves in one process so the
// ratios come from the same machine state.
//
// The workbench's datasheet fit over 50 ratings must stay under 5 us of CPU
// time (median); the two-rating law from exact values sits next to it,
// beside BM_ExponentText, the two-rating path of the window and the command
// line.

#include <benchmark/benchmark.h>

#include "Platform/Locale.h"

#include "Common/Calculator/Exponent.h"
#include "Common/Calculator/Fields.h"
#include "Common/Calculator/NumberText.h"
#include "Common/Law/Law.h"
#include "Common/Law/Fit.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Texts as users type them and as the fields hold them.
constexpr std::array<const char*, 8> Typed = {"5", "20", "7.25", "100", "120.5", "0.3", "9999.9", "85"};

struct TRating {
    const char* T1;
    const char* C1;
    const char* T2;
    const char* C2;
};
constexpr std::array<TRating, 4> Ratings = {{
    {"5", "100", "20", "120"},
    {"10", "100", "20", "110"},
    {"5", "85", "20", "100"},
    {"5", "100", "10", "300"},
}};

void BM_Strtold(benchmark::State& State)
{
    std::size_t I = 0;
    for (auto _ : State) {
        long double Value = strtold(Typed[I++ % Typed.size()], nullptr);
        benchmark::DoNotOptimize(Value);
    }
}
BENCHMARK(BM_Strtold);

void BM_NormaliseTime(benchmark::State& State)
{
    Voltmere::SetDecimalSeparator('.');
    std::size_t I = 0;
    for (auto _ : State) {
        std::string Text = Voltmere::NormaliseTime(Typed[I++ % Typed.size()]);
        benchmark::DoNotOptimize(Text);
    }
}
BENCHMARK(BM_NormaliseTime);

void BM_BareExponent(benchmark::State& State)
{
    std::size_t I = 0;
    for (auto _ : State) {
        const TRating& R = Ratings[I++ % Ratings.size()];
        const long double T1 = strtold(R.T1, nullptr);
        const long double C1 = strtold(R.C1, nullptr);
        const long double T2 = strtold(R.T2, nullptr);
        const long double C2 = strtold(R.C2, nullptr);
        const long double N = log10l(T2) - log10l(T1);
        const long double Exponent = N / (log10l(C1 / T1) - log10l(C2 / T2));
        benchmark::DoNotOptimize(Exponent);
    }
}
BENCHMARK(BM_BareExponent);

void BM_ExponentText(benchmark::State& State)
{
    std::size_t I = 0;
    for (auto _ : State) {
        const TRating& R = Ratings[I++ % Ratings.size()];
        std::string Text = Voltmere::ExponentText(R.T1, R.C1, R.T2, R.C2);
        benchmark::DoNotOptimize(Text);
    }
}
BENCHMARK(BM_ExponentText);

// A datasheet of Count ratings from 0.5 h to 200 h that follows n = 1.25
// within a few percent, so the fit does all its work: residuals, pairs and
// the warnings of pairs far from it.
std::vector<Voltmere::TRating> Datasheet(std::size_t Count)
{
    const Voltmere::TLaw Law{1.25L, 20, 226};
    std::vector<Voltmere::TRating> Ratings;
    for (std::size_t I = 0; I < Count; ++I) {
        const long double Hours = 0.5L * powl(400.0L, static_cast<long double>(I) / (Count - 1));
        const long double Wobble = 1 + 0.03L * (static_cast<int>(I * 7919 % 13) - 6) / 6;
        Ratings.push_back({Hours, Voltmere::CapacityAt(Law, Hours) * Wobble});
    }
    return Ratings;
}

void BM_FitRatings(benchmark::State& State)
{
    const std::vector<Voltmere::TRating> Ratings = Datasheet(static_cast<std::size_t>(State.range(0)));
    for (auto _ : State) {
        Voltmere::TFit Fit = Voltmere::FitRatings(Ratings);
        benchmark::DoNotOptimize(Fit);
    }
}
BENCHMARK(BM_FitRatings)->Arg(2)->Arg(4)->Arg(50);

void BM_LawFromRatings(benchmark::State& State)
{
    std::size_t I = 0;
    for (auto _ : State) {
        const TRating& R = Ratings[I++ % Ratings.size()];
        const Voltmere::TLaw Law = Voltmere::LawFromRatings({strtold(R.T1, nullptr), strtold(R.C1, nullptr)},
                                                            {strtold(R.T2, nullptr), strtold(R.C2, nullptr)});
        benchmark::DoNotOptimize(Law);
    }
}
BENCHMARK(BM_LawFromRatings);

} // namespace

BENCHMARK_MAIN();
