#include "Uses.h"

#include "ProfileUse.h"

#include "Common/Text/Quantity.h"

#include <optional>

namespace Voltmere {

std::string ReadUses(const TOptions& Options, TLawUses& Uses)
{
    if (Options.HasLoad) {
        const std::optional<TLoadText> Load = ReadLoad(Options.Load);
        if (!Load)
            return "the load must be a current in amperes above zero, not '" + EchoText(Options.Load) + "'";
        if (Load->Watts)
            Uses.Watts = Load->Value;
        else
            Uses.Amperes = Load->Value;
    }
    if (Options.HasVolts) {
        const std::optional<long double> Volts = ReadQuantity(Options.Volts);
        if (!Volts)
            return QuantityProblem("--volts", Options.Volts);
        Uses.Volts = Volts;
    }
    if (Uses.Watts && !Uses.Volts)
        return "a load in watts needs --volts, the battery's nominal voltage";
    // --volts is also the nominal voltage of a bank a profile or an audit is put to.
    const bool Profile = Options.HasProfile || Options.HasAudit;
    if (Uses.Volts && !Uses.Watts && !Profile)
        return "--volts goes with a load in watts, as in --load 600W --volts 12";
    if (const std::string Problem = ReadProfileUse(Options, Uses); !Problem.empty())
        return Problem;
    if (Options.HasRate) {
        const std::optional<long double> Hours = ReadQuantity(Options.Rate);
        if (!Hours)
            return QuantityProblem("--rate", Options.Rate);
        Uses.RateHours = Hours;
    }
    Uses.Monitor = Options.Monitor;
    return {};
}

} // namespace Voltmere
