#!/bin/sh
# A USB load monitor's discharge log of ROWS rows, one a second, as the
# monitor writes it: date,voltage,current,power,energy,charge,temp,
# time_seconds,time_str. A rest of ten minutes, then a constant current of
# AMPERES (5 A) while the voltage falls from 12.6 V along a plateau and a knee
# to 10.5 V at the last row; sample noise on voltage and current.
# Usage: bench/generate-log.sh ROWS [AMPERES] > FILE   (10,000,000 rows: about 800 MB)
set -eu
rows=${1:?rows}
amperes=${2:-5}
exec mawk -v rows="$rows" -v amperes="$amperes" 'BEGIN {
    srand(7)
    rest = 600
    # Days since 1970 of 2024-03-01, and the civil date of a day count.
    day0 = 19783
    energy = 0; charge = 0
    for (t = 0; t < rows; t++) {
        loaded = t >= rest
        f = loaded ? (t - rest) / (rows - rest) : 0
        v = loaded ? 10.5 + 2.0 * (1 - 0.55 * f - 0.45 * f ^ 10) : 12.8
        v += (rand() - 0.5) * 0.004
        i = loaded ? amperes * (1 + (rand() - 0.5) * 0.004) : 0
        p = v * i
        energy += p / 3600; charge += i / 3600
        s = t + 36000
        d = day0 + int(s / 86400); sec = s % 86400
        # civil_from_days
        z = d + 719468; era = int(z / 146097); doe = z - era * 146097
        yoe = int((doe - int(doe / 1460) + int(doe / 36524) - int(doe / 146096)) / 365)
        y = yoe + era * 400; doy = doe - (365 * yoe + int(yoe / 4) - int(yoe / 100))
        mp = int((5 * doy + 2) / 153); dd = doy - int((153 * mp + 2) / 5) + 1
        mm = mp < 10 ? mp + 3 : mp - 9; if (mm <= 2) y++
        printf "%04d-%02d-%02d %02d:%02d:%02d,%.3f,%.3f,%.2f,%.3f,%.4f,%.1f,%d,%02d:%02d:%02d\n", \
            y, mm, dd, int(sec / 3600), int(sec / 60) % 60, sec % 60, v, i, p, energy, charge, \
            24 + f * 3, t, int(t / 3600), int(t / 60) % 60, t % 60
    }
}' | { echo "date,voltage,current,power,energy,charge,temp,time_seconds,time_str"; cat; }
