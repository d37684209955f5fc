#include "Common/Law/Monitor.h"

#include <algorithm>

namespace Voltmere {

TMonitorSettings MonitorSettings(const TLaw& Law)
{
    TMonitorSettings Settings;
    const std::int64_t Rounded = ExponentHundredths(Law);
    Settings.NHundredths = std::clamp(Rounded, MonitorLowest, MonitorHighest);
    Settings.Clamped = Settings.NHundredths != Rounded;
    Settings.C20 = CapacityAt(Law, 20);
    return Settings;
}

TMonitorSettings MonitorSettings(const TFit& Fit)
{
    TMonitorSettings Settings = MonitorSettings(Fit.Law);
    for (const TFittedRating& Rating : Fit.Ratings)
        if (Rating.Hours == 20)
            Settings.C20Ratings.push_back(Rating.Capacity);
    if (Settings.C20Ratings.empty())
        return Settings;
    // Summed smallest first, so that no order of the table moves a bit.
    std::sort(Settings.C20Ratings.begin(), Settings.C20Ratings.end());
    long double Sum = 0;
    for (const long double Capacity : Settings.C20Ratings)
        Sum += Capacity;
    Settings.C20 = Sum / Settings.C20Ratings.size();
    Settings.C20Stated = true;
    return Settings;
}

} // namespace Voltmere
