#include "Common/Profiles/Profile.h"

#include "Common/Text/Quantity.h"

#include <algorithm>
#include <cmath>

namespace Voltmere {

TProfileBuilder::TProfileBuilder(TProfileUnit Unit, std::size_t StepLimit) : Limit(StepLimit < 2 ? 2 : StepLimit)
{
    Profile.Unit = Unit;
}

void TProfileBuilder::Add(double Seconds, double Value)
{
    if (!(Seconds > 0))
        return;
    if (Value < 0) {
        ++Profile.ChargingSteps;
        Profile.ChargingSeconds += Seconds;
        Profile.ChargingValueSeconds -= Value * Seconds;
        Value = 0;
    }
    Profile.PeriodSeconds += Seconds;
    Profile.ValueSeconds += Value * Seconds;
    if (Value > Profile.Peak)
        Profile.Peak = Value;

    // Steps gather into a group before they are stored: a run of one value,
    // or, once memory has had to be saved, 2^Halvings steps whatever their
    // values. The group's sums are doubles, so a long run keeps its length.
    const bool Grouped = Profile.Halvings > 0;
    if (GroupCount > 0 && (Grouped ? GroupCount >= (std::uint64_t(1) << Profile.Halvings) : Value != GroupValue))
        Store();
    GroupSeconds += Seconds;
    GroupValueSeconds += Value * Seconds;
    GroupValue = Value;
    ++GroupCount;
}

void TProfileBuilder::Store()
{
    const double Value = GroupCount == 1 || Profile.Halvings == 0 ? GroupValue : GroupValueSeconds / GroupSeconds;
    // Grown by hand, so the arrays never hold room for more than the limit.
    if (Profile.Values.size() == Profile.Values.capacity()) {
        const std::size_t Room = std::min(std::max<std::size_t>(2 * Profile.Values.capacity(), 1024), Limit + 1);
        Profile.Seconds.reserve(Room);
        Profile.Values.reserve(Room);
    }
    Profile.Seconds.push_back(static_cast<float>(GroupSeconds));
    Profile.Values.push_back(static_cast<float>(Value));
    GroupCount = 0;
    GroupSeconds = GroupValueSeconds = 0;
    if (Profile.Values.size() > Limit)
        Halve();
}

void TProfileBuilder::Halve()
{
    std::vector<float>& S = Profile.Seconds;
    std::vector<float>& V = Profile.Values;
    std::size_t Out = 0;
    for (std::size_t I = 0; I < V.size(); I += 2) {
        if (I + 1 == V.size()) {
            S[Out] = S[I];
            V[Out] = V[I];
        } else {
            const double Seconds = double(S[I]) + double(S[I + 1]);
            const double Sum = double(S[I]) * V[I] + double(S[I + 1]) * V[I + 1];
            S[Out] = static_cast<float>(Seconds);
            V[Out] = static_cast<float>(Seconds > 0 ? Sum / Seconds : V[I]);
        }
        ++Out;
    }
    S.resize(Out);
    V.resize(Out);
    ++Profile.Halvings;
}

TProfile TProfileBuilder::Finish()
{
    if (GroupCount > 0)
        Store();
    TProfile Done = std::move(Profile);
    Profile = TProfile{};
    Profile.Unit = Done.Unit;
    return Done;
}

std::vector<std::string> ProfileNotes(const TProfile& Profile)
{
    std::vector<std::string> Notes;
    const char* Unit = Profile.Unit == TProfileUnit::Watts ? " Wh" : " Ah";
    if (Profile.ChargingSteps > 0)
        Notes.push_back("the profile charges the battery for " + DurationText(Profile.ChargingSeconds) + " ("
                        + QuantityText(Profile.ChargingValueSeconds / 3600, 2) + Unit
                        + "); charging counts as no load, so the runtimes are the loads' alone, as if "
                          "nothing charged the battery");
    if (Profile.Halvings > 0)
        Notes.push_back("the profile's " + std::to_string(Profile.Samples) + " samples were merged "
                        + std::to_string(std::uint64_t(1) << Profile.Halvings)
                        + " at a time (their mean) to keep memory bounded; the per-sample runtime may read a "
                          "little long where the load changed within a merged step");
    return Notes;
}

} // namespace Voltmere
