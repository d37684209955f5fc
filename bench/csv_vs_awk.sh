#!/bin/sh
# peukert --csv against the awk one-liner a user would reach for, on the same
# generated file, side by side: wall time (best of RUNS) and peak memory.
# A second, ten times shorter file shows that memory does not grow with the
# file's length.
#
# Usage: bench/csv_vs_awk.sh [PEUKERT] [ROWS]
#   PEUKERT  the executable (default: build-cli/cli/peukert, else build/cli/peukert)
#   ROWS     rows in the large file (default 1000000)
# Needs GNU time (Debian package "time") for the peak memory.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
peukert=${1:-}
if [ -z "$peukert" ]; then
    for candidate in "$root/build-cli/cli/peukert" "$root/build/cli/peukert"; do
        [ -x "$candidate" ] && { peukert=$candidate; break; }
    done
fi
[ -n "$peukert" ] && [ -x "$peukert" ] || { echo "csv_vs_awk: no peukert executable; pass its path" >&2; exit 2; }
rows=${2:-1000000}
runs=${RUNS:-3}
[ -x /usr/bin/time ] || { echo "csv_vs_awk: /usr/bin/time missing (Debian package \"time\")" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# Datasheet-like rows: times of 1 to 20 and 20 to 100 hours, capacities with
# and without a decimal, never a zero the one-liner would choke on.
generate() {
    awk -v n="$1" 'BEGIN {
        for (i = 0; i < n; i++)
            printf "%d,%.1f,%d,%d\n", 1 + i % 20, 50 + (i % 997) / 10, 20 + i % 81, 120 + i % 113
    }' >"$2"
}
generate "$rows" "$work/large.csv"
generate $((rows / 10)) "$work/small.csv"

# Prints "seconds peak-KiB" of the best of $runs runs of the command.
measure() {
    best=""
    for _ in $(seq "$runs"); do
        /usr/bin/time -f "%e %M" -o "$work/time" "$@" >"$work/out" || [ $? -eq 1 ]
        line=$(tail -n 1 "$work/time")
        if [ -z "$best" ] || awk -v a="${line% *}" -v b="${best% *}" 'BEGIN { exit !(a < b) }'; then
            best=$line
        fi
    done
    echo "$best"
}

awk_program='{print (log($3)-log($1))/(log($2/$1)-log($4/$3))}'
awk_bin=$(readlink -f "$(command -v awk)")

set -- $(measure "$peukert" --csv "$work/large.csv"); p_time=$1; p_mem=$2
p_rows=$(wc -l <"$work/out")
set -- $(measure awk -F, "$awk_program" "$work/large.csv"); a_time=$1; a_mem=$2
set -- $(measure "$peukert" --csv "$work/small.csv"); s_time=$1; s_mem=$2

echo "rows: $rows ($(du -h "$work/large.csv" | cut -f1)), best of $runs runs"
printf '%-34s %8s s  %8s KiB peak\n' "peukert --csv" "$p_time" "$p_mem"
printf '%-34s %8s s  %8s KiB peak\n' "awk one-liner ($(basename "$awk_bin"))" "$a_time" "$a_mem"
printf '%-34s %8s s  %8s KiB peak\n' "peukert --csv, $((rows / 10)) rows" "$s_time" "$s_mem"
[ "$p_rows" -eq "$rows" ] || echo "warning: peukert wrote $p_rows rows, not $rows" >&2
awk -v p="$p_time" -v a="$a_time" 'BEGIN {
    if (p + 0 < a + 0) printf "peukert is %.1fx as fast as awk\n", a / p
    else printf "peukert is SLOWER than awk (%.1fx the time)\n", p / a
}'
