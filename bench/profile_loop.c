/* The yardstick for the profile replay: the same sum, sum of v^n * dt over
 * the steps, as a plain C loop over the same two float arrays, compiled with
 * the same flags. bench_profiles runs it beside the core's replay. */
#include <math.h>
#include <stddef.h>

double PlainPowerSum(const float* Seconds, const float* Values, size_t Count, double N)
{
    double Sum = 0;
    for (size_t I = 0; I < Count; ++I)
        Sum += pow(Values[I], N) * Seconds[I];
    return Sum;
}
