// Load profiles replayed: a logger's file read into a profile and put to a
// law, an energy audit spread over a day. Three properties, chosen by the
// first byte modulo 3:
//
//   0: the input is a logged profile. Read in pieces of any size it reads as
//      it does whole. A profile that is not refused has steps that add up to
//      its period, no value below zero, and runtimes that are for ever
//      exactly when it draws nothing; by Jensen's inequality a period counts
//      at least as much per sample as through its mean current (n >= 1);
//      with n = 1 the per-sample runtime is the linear one; the state of
//      charge falls from 100 % and stays within 0-100 %. The only failures
//      are arithmetic ones.
//   1: the input is an energy audit. Every load it reads lies within the
//      ranges; the day it makes lasts 24 h, each load is on no longer than
//      its hours, and the day's ampere-hours are the loads' own.
//   2: the input is a logged profile read with room for 16 steps: the
//      merged profile keeps the period and the ampere-hours of the whole one.
//
// Layout 0: mode, the size of the pieces (1), n as 1 + byte / 255 (1), the
// profile. Layout 1: mode, the audit. Layout 2: mode, the profile.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "Common/Profiles/Audit.h"
#include "Common/Profiles/LoggedProfile.h"
#include "Common/Profiles/ProfileReport.h"
#include "Common/Profiles/Replay.h"
#include "Common/Text/Quantity.h"
#include "FuzzCheck.h"
#include "Platform/Failure.h"

using namespace Voltmere;
using namespace VoltmereFuzz;

namespace {

bool Near(double A, double B, double Relative)
{
    return std::fabs(A - B) <= Relative * std::max({std::fabs(A), std::fabs(B), 1e-9});
}

std::string Summary(const TProfileRead& Read)
{
    std::string Text = Read.Refusal + "|" + std::to_string(Read.ProblemCount) + "|";
    for (const std::string& P : Read.Problems)
        Text += P + ";";
    Text += "|" + std::to_string(Read.Profile.Steps()) + "|" + std::to_string(Read.Profile.PeriodSeconds) + "|"
          + std::to_string(Read.Profile.ValueSeconds);
    return Text;
}

TProfileRead ReadInPieces(std::string_view Text, std::size_t Piece)
{
    TProfileRead Read;
    std::size_t At = 0;
    Read = ReadProfile(
        [&](char* Buffer, std::size_t Size) -> long {
            const std::size_t Take = std::min({Size, Piece, Text.size() - At});
            std::copy_n(Text.data() + At, Take, Buffer);
            At += Take;
            return static_cast<long>(Take);
        },
        {});
    return Read;
}

void Logged(std::string_view Input, std::size_t Piece, double N)
{
    const TProfileRead Whole = ReadProfileText(Input);
    const TProfileRead Pieces = ReadInPieces(Input, Piece);
    Check(Summary(Whole) == Summary(Pieces), "read in pieces as whole", Input, Summary(Pieces));
    if (!Whole.Refusal.empty())
        return;
    const TProfile& P = Whole.Profile;
    double Period = 0;
    bool Draws = false;
    for (std::size_t I = 0; I < P.Steps(); ++I) {
        Check(P.Values[I] >= 0 && P.Seconds[I] > 0, "steps above zero", Input);
        Period += P.Seconds[I];
        Draws = Draws || P.Values[I] > 0;
    }
    Check(Near(Period, P.PeriodSeconds, 1e-5), "steps add up to the period", Input, std::to_string(Period));
    Check(P.PeriodSeconds <= MostProfileSeconds, "a period within a year", Input);

    TBank Bank;
    Bank.Law = LawFromExponent(N, TRating{20, 100});
    Bank.Volts = 12;
    try {
        const TProfileRuntimes R = ProfileRuntimes(P, Bank);
        Check(R.PerSample.Forever == !Draws && R.Linear.Forever == !Draws, "for ever exactly when nothing is drawn",
              Input);
        if (!Draws)
            return;
        Check(R.PerSample.Hours > 0 && std::isfinite(static_cast<double>(R.PerSample.Hours)), "a runtime above zero",
              Input);
        // Jensen: the mean of I^n is at least the n-th power of the mean.
        const long double MeanCount
            = R.RatingAmperes * R.PeriodHours * std::pow(static_cast<double>(R.MeanAmperes / R.RatingAmperes), N);
        Check(R.CountedAh >= MeanCount * (1 - 1e-5L), "per sample counts at least the mean current's", Input,
              std::to_string(static_cast<double>(R.CountedAh)) + " < " + std::to_string(static_cast<double>(MeanCount)));
        TBank Linear = Bank;
        Linear.Law.N = 1;
        const TProfileRuntimes One = ProfileRuntimes(P, Linear);
        Check(Near(static_cast<double>(One.PerSample.Hours), static_cast<double>(One.Linear.Hours), 1e-6),
              "n = 1: per sample is linear", Input);
        const TSocSeries Series = SocSeries(P, Bank, SeriesEndHours(R, 2.0L), 50);
        for (const std::vector<TSocPoint>* Line : {&Series.PerSample, &Series.MeanCurrent, &Series.Linear}) {
            Check(Line->front().Percent == 100, "full at the start", Input);
            for (std::size_t I = 1; I < Line->size(); ++I)
                Check((*Line)[I].Percent <= (*Line)[I - 1].Percent && (*Line)[I].Percent >= 0,
                      "the state of charge falls within 0-100 %", Input);
        }
        const TBankSize Size = SizeBank(P, Bank, 2, 100.0L);
        // Two days hold the whole period, and so its draw; a longer period
        // may draw only after them.
        if (P.PeriodSeconds <= 2 * 86400)
            Check(Size.PerSample > 0 && Size.Linear > 0, "a drawing profile needs a bank", Input);
        TProfileSource Source;
        Source.Name = "fuzz";
        Check(ProfileReport(Source, P, Bank, TProfileAsk{2.0L, 100.0L}, true).starts_with("Profile: "),
              "the report prints", Input);
        // Batteries of 5 V make no 12 V bank: refused with the reason, never counted.
        try {
            AnswerProfile(P, Bank, TProfileAsk{2.0L, 100.0L, 5.0L});
            Fail("a 12 V bank of 5 V batteries is refused", Input);
        } catch (const TFailure& Failure) {
            Check(IsBankRefusal(Failure.what()) || IsArithmeticFault(Failure.what()), "the bank refused with why",
                  Input, Failure.what());
        }
    } catch (const TFailure& Failure) {
        Check(IsArithmeticFault(Failure.what()), "only arithmetic failures", Input, Failure.what());
    }
}

void Audit(std::string_view Input)
{
    const TAudit Read = ReadAudit(Input);
    for (const TAuditLoad& L : Read.Loads) {
        Check(L.Value >= 0 && L.Value <= (L.Watts ? MostAuditWatts : MostAuditAmperes), "a load within range", Input);
        Check(L.Hours >= 0 && L.Hours <= 24, "hours within a day", Input);
        Check(!L.StartHours || (*L.StartHours >= 0 && *L.StartHours < 24), "a start within the day", Input);
        Check(L.OnMinutes >= 0 && L.OnMinutes <= std::max(L.PeriodMinutes, 0.0), "on within the period", Input);
        Check(L.Count >= 1 && L.Count <= MostAuditCount, "a quantity within range", Input);
        Check(!L.Ac || L.Watts, "an AC load in watts", Input);
    }
    // An audit refused names why: a column it does not read is named with the ones it reads.
    Check(Read.Refusal.find("does not read") == std::string::npos
              || Read.Refusal.find("; it reads name, watts or amps") != std::string::npos,
          "an unknown column refused with the columns read", Input, Read.Refusal);
    Check(Read.Loads.size() <= MostAuditLoads, "loads within the most", Input);
    if (Read.Loads.empty())
        return;
    const TAuditDay Day = AuditDay(Read.Loads, 12);
    Check(Day.Profile.PeriodSeconds == 86400, "a day of 24 h", Input);
    double Ah = 0;
    for (std::size_t I = 0; I < Read.Loads.size(); ++I) {
        Check(Day.OnHours[I] <= Read.Loads[I].Hours + 1.0 / 3600, "on no longer than its hours", Input);
        Ah += Day.Amperes[I] * Day.OnHours[I];
    }
    Check(Near(Ah, Day.Profile.ValueSeconds / 3600, 1e-6), "the day's Ah are the loads'", Input,
          SignificantText(Ah, 17) + " against " + SignificantText(Day.Profile.ValueSeconds / 3600, 17));
}

void Merged(std::string_view Input)
{
    const TProfileRead Whole = ReadProfileText(Input);
    const TProfileRead Small = ReadProfileText(Input, {}, 16);
    Check(Whole.Refusal == Small.Refusal, "the same refusal", Input);
    if (!Whole.Refusal.empty())
        return;
    Check(Small.Profile.Steps() <= 16, "steps within the limit", Input);
    Check(Whole.Profile.PeriodSeconds == Small.Profile.PeriodSeconds
              && Whole.Profile.ValueSeconds == Small.Profile.ValueSeconds,
          "the merged profile keeps the period and the Ah", Input);
    double Sum = 0;
    for (std::size_t I = 0; I < Small.Profile.Steps(); ++I)
        Sum += double(Small.Profile.Seconds[I]) * Small.Profile.Values[I];
    Check(Near(Sum, Small.Profile.ValueSeconds, 1e-4), "the merged steps hold the Ah", Input, std::to_string(Sum));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    if (Size < 1)
        return 0;
    const auto Text = [&](std::size_t From) {
        return std::string_view(reinterpret_cast<const char*>(Data) + From, Size - From);
    };
    switch (Data[0] % 3) {
    case 0:
        if (Size >= 3)
            Logged(Text(3), std::size_t(Data[1]) + 1, 1 + Data[2] / 255.0);
        break;
    case 1:
        Audit(Text(1));
        break;
    default:
        Merged(Text(1));
    }
    return 0;
}
