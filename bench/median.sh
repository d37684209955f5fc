# Sourced by the bench scripts.
# medians FILE: for each command of a hyperfine JSON export, in the order
# run, its median wall time and its mean CPU time (user + system; hyperfine
# keeps only the mean), in seconds, on one line.
medians() {
    python3 -c '
import json, statistics, sys
for result in json.load(open(sys.argv[1]))["results"]:
    print("%.6f %.6f" % (statistics.median(result["times"]), result["user"] + result["system"]))
' "$1"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# ms SECONDS [DECIMALS]: the time in milliseconds (two decimals unless told).
ms() { awk -v t="$1" -v d="${2:-2}" 'BEGIN { printf "%.*f", d, t * 1000 }'; }
