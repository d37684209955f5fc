# Sourced by the bench scripts: the median wall time of each command in a
# hyperfine JSON export, one line each in the order run.
medians() {
    python3 -c '
import json, statistics, sys
for result in json.load(open(sys.argv[1]))["results"]:
    print("%.6f" % statistics.median(result["times"]))
' "$1"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
