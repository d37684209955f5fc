// Load profiles: the replay of a profile of 10 million samples against a
// plain C loop doing the same sum (profile_loop.c), side by side in one
// process; the three runtimes of that profile (one pass, and part of a
// second for the last period: short, and nearly whole in the late case);
// the bank for a day sampled each second (the
// sizing), its state of charge for a plot, and an audit spread over a day.
//
// Targets: the runtimes of 10 million samples under 0.5 s on one core, the
// sizing of a day of seconds under 10 ms.

#include <benchmark/benchmark.h>

#include "Common/Profiles/Audit.h"
#include "Common/Profiles/Replay.h"

#include <cmath>
#include <cstdint>
#include <string>

extern "C" double PlainPowerSum(const float* Seconds, const float* Values, std::size_t Count, double N);

namespace {

using namespace Voltmere;

// A day's sort of load, a sample a second: a fridge cycling, a base load
// with noise, an inverter now and then. The same numbers every run.
TProfile MakeProfile(std::size_t Samples)
{
    TProfile Profile;
    Profile.Seconds.assign(Samples, 1.0f);
    Profile.Values.resize(Samples);
    std::uint32_t Seed = 12345;
    for (std::size_t I = 0; I < Samples; ++I) {
        Seed = Seed * 1664525u + 1013904223u;
        const double Noise = static_cast<double>(Seed >> 8) / double(1u << 24);
        const std::size_t Second = I % 86400;
        double Amperes = 0.4 + 0.2 * Noise;
        if (Second % 3600 < 1200)
            Amperes += 5; // the fridge
        if (Second >= 19 * 3600 && Second < 20 * 3600)
            Amperes += 50; // the inverter
        Profile.Values[I] = static_cast<float>(Amperes);
        Profile.ValueSeconds += Amperes;
        Profile.Peak = std::max(Profile.Peak, Amperes);
    }
    Profile.PeriodSeconds = static_cast<double>(Samples);
    Profile.Samples = Samples;
    return Profile;
}

TBank MakeBank()
{
    TBank Bank;
    Bank.Law = LawFromExponent(1.25L, TRating{20, 400});
    Bank.DepthPercent = 50;
    return Bank;
}

const TProfile& TenMillion()
{
    static const TProfile Profile = MakeProfile(10'000'000);
    return Profile;
}

void BM_PlainCLoop10M(benchmark::State& State)
{
    const TProfile& P = TenMillion();
    for (auto _ : State)
        benchmark::DoNotOptimize(PlainPowerSum(P.Seconds.data(), P.Values.data(), P.Steps(), 1.25));
}
BENCHMARK(BM_PlainCLoop10M)->Unit(benchmark::kMillisecond);

void BM_PowerSum10M(benchmark::State& State)
{
    const TProfile& P = TenMillion();
    for (auto _ : State)
        benchmark::DoNotOptimize(PowerSum(P, 1.25));
}
BENCHMARK(BM_PowerSum10M)->Unit(benchmark::kMillisecond);

void BM_ProfileRuntimes10M(benchmark::State& State)
{
    const TProfile& P = TenMillion();
    const TBank Bank = MakeBank();
    for (auto _ : State)
        benchmark::DoNotOptimize(ProfileRuntimes(P, Bank));
}
BENCHMARK(BM_ProfileRuntimes10M)->Unit(benchmark::kMillisecond);

// The worst case: a bank that runs out near the end of the 10 million
// seconds, so the last period's walk is nearly a second whole pass.
void BM_ProfileRuntimes10MLate(benchmark::State& State)
{
    const TProfile& P = TenMillion();
    TBank Bank = MakeBank();
    Bank.DepthPercent = 100;
    // (20 / C)^n * sum v^n dt = 72000 s / 0.95: empty at 95 % of the profile.
    Bank.Law.Capacity = 20 * std::pow(PowerSum(P, 1.25) * 0.95 / 72000, 1 / 1.25);
    for (auto _ : State)
        benchmark::DoNotOptimize(ProfileRuntimes(P, Bank));
}
BENCHMARK(BM_ProfileRuntimes10MLate)->Unit(benchmark::kMillisecond);

void BM_SizeBankDayOfSeconds(benchmark::State& State)
{
    const TProfile P = MakeProfile(86400);
    const TBank Bank = MakeBank();
    for (auto _ : State)
        benchmark::DoNotOptimize(SizeBank(P, Bank, 3, 100.0L));
}
BENCHMARK(BM_SizeBankDayOfSeconds)->Unit(benchmark::kMicrosecond);

void BM_SocSeriesDayOfSeconds(benchmark::State& State)
{
    const TProfile P = MakeProfile(86400);
    const TBank Bank = MakeBank();
    for (auto _ : State)
        benchmark::DoNotOptimize(SocSeries(P, Bank, 72, 400));
}
BENCHMARK(BM_SocSeriesDayOfSeconds)->Unit(benchmark::kMicrosecond);

void BM_AuditDayOf20Loads(benchmark::State& State)
{
    std::vector<TAuditLoad> Loads;
    for (int I = 0; I < 20; ++I) {
        TAuditLoad Load;
        Load.Name = "load " + std::to_string(I);
        Load.Value = 10 + I;
        Load.Hours = 1 + I % 5;
        if (I % 4 == 0) {
            Load.Hours = 24;
            Load.OnMinutes = 15;
            Load.PeriodMinutes = 45;
        }
        Loads.push_back(Load);
    }
    for (auto _ : State)
        benchmark::DoNotOptimize(AuditDay(Loads, 12));
}
BENCHMARK(BM_AuditDayOf20Loads)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
