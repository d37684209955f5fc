#include "Common/Profiles/ProfileReport.h"

#include "Common/Text/Quantity.h"

#include <cmath>

namespace Voltmere {

namespace {

// A computed figure as the workbench writes one: two decimals, or three
// significant digits where two decimals would show nothing.
std::string Figure(long double Value)
{
    if (Value != 0 && std::fabs(Value) < 0.1L)
        return SignificantText(Value, 3);
    return QuantityText(Value, 2);
}

std::string Given(long double Value)
{
    return SignificantText(Value);
}

std::string Percent(long double Share)
{
    return QuantityText(Share * 100, 2) + " %";
}

std::string Sentence(const std::string& Text)
{
    if (Text.empty())
        return Text;
    std::string Out = Text;
    if (Out[0] >= 'a' && Out[0] <= 'z')
        Out[0] = static_cast<char>(Out[0] - 'a' + 'A');
    return Out + ".";
}

bool RunsPastPeriod(const TProfileRuntimes& R)
{
    return !R.PerSample.Forever && R.PerSample.Hours > R.PeriodHours;
}

std::string BatteriesText(std::uint64_t Count)
{
    return std::to_string(Count);
}

} // namespace

std::string LawAssumptionNote()
{
    return "Note: Peukert's law is made for a constant current at one temperature; where the load varies the "
           "three methods part, and a battery rested between loads gives back part of what a heavy load left "
           "behind, so it may last longer than the per-sample runtime.";
}

std::string RuntimeText(const TRuntime& Runtime, bool Days)
{
    if (Runtime.Forever)
        return "for ever";
    std::string Text = Figure(Runtime.Hours) + " h";
    if (Days)
        Text += " = " + Figure(Runtime.Hours / 24) + " days";
    return Text;
}

std::string DistanceText(long double Value, long double PerSample)
{
    if (!(PerSample > 0) || !std::isfinite(static_cast<double>(Value)))
        return {};
    return SignedPercentText((Value / PerSample - 1) * 100, 1);
}

TProfileAnswers AnswerProfile(const TProfile& Profile, const TBank& Bank, const TProfileAsk& Ask)
{
    TProfileAnswers Answers;
    Answers.Runtimes = ProfileRuntimes(Profile, Bank);
    if (Ask.Days)
        Answers.Size = SizeBank(Profile, Bank, *Ask.Days, Ask.UnitC20);
    return Answers;
}

std::string ProfileReport(const TProfileSource& Source, const TProfile& Profile, const TBank& Bank,
                          const TProfileAsk& Ask, bool Explain)
{
    return ProfileReport(Source, Profile, Bank, AnswerProfile(Profile, Bank, Ask), Explain);
}

std::string ProfileReport(const TProfileSource& Source, const TProfile& Profile, const TBank& Bank,
                          const TProfileAnswers& Answers, bool Explain)
{
    const TProfileRuntimes& R = Answers.Runtimes;
    const TLaw& Law = Bank.Law;
    const long double Depth = Bank.DepthPercent / 100;
    std::string Lines;

    if (Explain) {
        Lines += "Profile: " + Source.Name + ", " + std::to_string(Profile.Samples)
               + (Profile.Samples == 1 ? " sample" : " samples") + " over " + DurationText(R.PeriodHours * 3600)
               + ", repeated\n";
        for (const std::string& Line : Source.Described)
            Lines += "  " + Line + "\n";
        if (Profile.Unit == TProfileUnit::Watts)
            Lines += "Currents = P / U at " + Given(Bank.Volts) + " V\n";
        Lines += "Mean current = " + Figure(R.MeanAmperes) + " A, peak " + Figure(R.PeakAmperes) + " A, "
               + Figure(R.DrawnAh) + " Ah a period\n";
        if (Bank.Temperature) {
            const TTemperature& T = *Bank.Temperature;
            Lines += "Temperature factor = ";
            if (T.Celsius < T.ReferenceCelsius)
                Lines += "1 - " + Given(T.PercentPerDegree) + " % * (" + Given(T.ReferenceCelsius) + " - "
                       + Given(T.Celsius) + ") = ";
            else
                Lines += "1 at or above the reference " + Given(T.ReferenceCelsius) + " °C = ";
            Lines += Percent(R.Factor) + "\n";
        }
        Lines += "Capacity to use = C * depth * temperature = " + Figure(Law.Capacity) + " * " + Percent(Depth)
               + " * " + Percent(R.Factor) + " = " + Figure(R.UsableAh) + " Ah\n";
        Lines += "Rating current I_H = C / H = " + Figure(Law.Capacity) + " / " + Given(Law.Hours) + " = "
               + Figure(R.RatingAmperes) + " A\n";
        Lines += "Per sample: each sample's I counts as I * (I / I_H)^(n - 1): " + Figure(R.CountedAh)
               + " Ah a period, counted until " + Figure(R.UsableAh) + " Ah\n";
    }

    const bool Days = RunsPastPeriod(R);
    Lines += "Runtime = " + RuntimeText(R.PerSample, Days);
    Lines += R.PerSample.Forever ? " (the profile draws no current)\n" : "\n";
    const auto Distance = [&](const TRuntime& Method) {
        if (Method.Forever || R.PerSample.Forever)
            return std::string();
        return ", " + DistanceText(Method.Hours, R.PerSample.Hours);
    };
    Lines += "Runtime through the mean current";
    if (Explain && !R.MeanCurrent.Forever)
        Lines += " = depth * temperature * H * (C / (I * H))^n = " + Percent(Depth) + " * " + Percent(R.Factor)
               + " * " + Given(Law.Hours) + " * (" + Figure(Law.Capacity) + " / (" + Figure(R.MeanAmperes) + " * "
               + Given(Law.Hours) + "))^" + QuantityText(Law.N, 4);
    else
        Lines += " of " + Figure(R.MeanAmperes) + " A";
    Lines += " = " + RuntimeText(R.MeanCurrent) + Distance(R.MeanCurrent) + "\n";
    Lines += "Runtime linear, without the law";
    if (Explain)
        Lines += ", until C20 * depth * temperature = " + Figure(R.C20) + " * " + Percent(Depth) + " * "
               + Percent(R.Factor) + " = " + Figure(R.C20 * Depth * R.Factor) + " Ah are drawn";
    Lines += " = " + RuntimeText(R.Linear) + Distance(R.Linear) + "\n";

    if (Answers.Size) {
        const TBankSize& S = *Answers.Size;
        const std::string For = " for " + Given(S.Days) + (S.Days == 1 ? " day" : " days") + " to "
                              + Given(Bank.DepthPercent) + " %";
        if (Explain)
            Lines += "C20 needed: per sample, C20 = 20 * (sum of I^n * dt over the days / (depth * temperature "
                     "* 20 h))^(1/n)\n";
        Lines += "C20 needed" + For + " = " + Figure(S.PerSample) + " Ah\n";
        Lines += "C20 needed through the mean current = " + Figure(S.MeanCurrent) + " Ah";
        if (S.PerSample > 0)
            Lines += ", " + DistanceText(S.MeanCurrent, S.PerSample);
        Lines += "\nC20 needed linear, without the law = " + Figure(S.Linear) + " Ah";
        if (S.PerSample > 0)
            Lines += ", " + DistanceText(S.Linear, S.PerSample);
        Lines += "\n";
        if (S.UnitC20) {
            Lines += "Batteries of " + Given(*S.UnitC20) + " Ah in parallel = " + BatteriesText(S.Batteries);
            Lines += " (" + BatteriesText(S.BatteriesMean) + " through the mean current, "
                   + BatteriesText(S.BatteriesLinear) + " linear)\n";
        }
    }
    if (Bank.Temperature && !Explain)
        Lines += "Capacity at " + Given(Bank.Temperature->Celsius) + " °C = " + Percent(R.Factor) + " of the rated\n";
    for (const std::string& Note : Source.Notes)
        Lines += "Note: " + Sentence(Note) + "\n";
    Lines += LawAssumptionNote() + "\n";
    return Lines;
}

} // namespace Voltmere
