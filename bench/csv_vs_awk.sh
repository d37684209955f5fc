#!/bin/sh
# peukert --csv against the awk one-liner a user would reach for, on the same
# generated file, side by side: wall time (best of RUNS), CPU time and peak
# memory. The main file is a sweep, as a datasheet table or a generated
# parameter study is: each column cycles through a modest set of values,
# though rows hardly repeat. A second file of the same length has values
# drawn at random over the whole field ranges, so almost nothing repeats: the
# worst case for peukert, whose memo then never hits. A third, ten times
# shorter file shows that memory does not grow with the file's length.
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
# Times 0.1 to 200 h, capacities 0.1 to 9999.9 Ah, each to one decimal.
awk -v n="$rows" 'BEGIN {
    srand(1)
    for (i = 0; i < n; i++)
        printf "%.1f,%.1f,%.1f,%.1f\n", 0.1 + int(rand() * 1999) / 10, 0.1 + int(rand() * 99999) / 10,
                                      0.1 + int(rand() * 1999) / 10, 0.1 + int(rand() * 99999) / 10
}' >"$work/random.csv"

# Prints "seconds cpu-seconds peak-KiB" of the fastest of $runs runs.
measure() {
    best=""
    for _ in $(seq "$runs"); do
        /usr/bin/time -f "%e %U+%S %M" -o "$work/time" "$@" >"$work/out" || [ $? -eq 1 ]
        line=$(tail -n 1 "$work/time")
        if [ -z "$best" ] || awk -v a="${line%% *}" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'; then
            best=$line
        fi
    done
    echo "$best"
}

awk_program='{print (log($3)-log($1))/(log($2/$1)-log($4/$3))}'
awk_bin=$(readlink -f "$(command -v awk)")

cpu() { awk -v t="$1" 'BEGIN { split(t, p, "+"); printf "%.2f", p[1] + p[2] }'; }

set -- $(measure "$peukert" --csv "$work/large.csv"); p_time=$1; p_cpu=$(cpu "$2"); p_mem=$3
p_rows=$(wc -l <"$work/out")
set -- $(measure awk -F, "$awk_program" "$work/large.csv"); a_time=$1; a_cpu=$(cpu "$2"); a_mem=$3
set -- $(measure "$peukert" --csv "$work/random.csv"); r_time=$1; r_cpu=$(cpu "$2"); r_mem=$3
set -- $(measure awk -F, "$awk_program" "$work/random.csv"); ra_time=$1; ra_cpu=$(cpu "$2"); ra_mem=$3
set -- $(measure "$peukert" --csv "$work/small.csv"); s_time=$1; s_cpu=$(cpu "$2"); s_mem=$3

line() { printf '%-40s %6s s wall %6s s cpu %8s KiB peak\n' "$@"; }
echo "rows: $rows ($(du -h "$work/large.csv" | cut -f1)), fastest of $runs runs, $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg)"
line "peukert --csv, sweep" "$p_time" "$p_cpu" "$p_mem"
line "awk one-liner ($(basename "$awk_bin")), sweep" "$a_time" "$a_cpu" "$a_mem"
line "peukert --csv, random values" "$r_time" "$r_cpu" "$r_mem"
line "awk one-liner, random values" "$ra_time" "$ra_cpu" "$ra_mem"
line "peukert --csv, sweep, $((rows / 10)) rows" "$s_time" "$s_cpu" "$s_mem"
[ "$p_rows" -eq "$rows" ] || echo "warning: peukert wrote $p_rows rows, not $rows" >&2
ratio() {
    awk -v p="$1" -v a="$2" -v what="$3" 'BEGIN {
        if (p + 0 < a + 0) printf "%s: peukert takes %.2fx the time of awk (faster)\n", what, p / a
        else printf "%s: peukert takes %.2fx the time of awk (SLOWER)\n", what, p / a
    }'
}
ratio "$p_time" "$a_time" "sweep"
ratio "$r_time" "$ra_time" "random values"
