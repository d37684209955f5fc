#include "Common/Law/Monitor.h"

#include <algorithm>

namespace Voltmere {

TMonitorSettings MonitorSettings(const TLaw& Law)
{
    TMonitorSettings Settings;
    const std::int64_t Rounded = ExponentHundredths(Law.N);
    Settings.NHundredths = std::clamp(Rounded, MonitorLowest, MonitorHighest);
    Settings.Clamped = Settings.NHundredths != Rounded;
    Settings.C20 = CapacityAt(Law, 20);
    return Settings;
}

TMonitorSettings MonitorSettings(const TFit& Fit)
{
    TMonitorSettings Settings = MonitorSettings(Fit.Law);
    for (const TFittedRating& Rating : Fit.Ratings)
        if (Rating.Hours == 20) {
            Settings.C20 = Rating.Capacity;
            Settings.C20Stated = true;
            break;
        }
    return Settings;
}

} // namespace Voltmere
