#!/bin/sh
# peukert --csv side by side with three yardsticks, on the same generated
# file of realistic datasheet rows (bench/generate.sh), all pinned to one
# core (taskset -c 0) and run in turn by hyperfine, many times; the medians
# and their ratios, writing into a pipe and into /dev/null:
#   - yardstick_double.c, a plain C program with the same parsing and output
#     and its four logarithms in double: the machine's speed for this job
#     (target: peukert at most 1.0 times its time);
#   - mawk on the bare formula (target: at most 0.35 times);
#   - yardstick.c, the same C program in extended precision with log10l,
#     the arithmetic whose digits peukert writes (no target; for scale).
# First it checks with cmp that both C programs write exactly peukert's
# bytes for this file. (yardstick_double does not on every file: on rows
# whose exponent lies within a few units of the last bit of a rounding step
# its double arithmetic can differ by a hundredth; bench/hard-rows.py makes
# such rows.)
#
# Usage: bench/csv_speed.sh [PEUKERT] [ROWS]
#   PEUKERT  the executable (default build/cli/peukert)
#   ROWS     rows in the file (default 1000000); RUNS=n runs each (default 15)
# Needs: a C compiler (cc), hyperfine, taskset (util-linux), mawk, python3.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/median.sh"
peukert=$(readlink -f "${1:-$root/build/cli/peukert}")
rows=${2:-1000000}
runs=${RUNS:-15}
[ -x "$peukert" ] || { echo "csv_speed: no peukert at $peukert" >&2; exit 2; }
for tool in cc hyperfine taskset mawk python3; do
    command -v $tool >/dev/null || { echo "csv_speed: $tool is missing" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
cc -O2 -o "$work/yardstick" "$root/bench/yardstick.c" -lm
cc -O2 -o "$work/yardstick_double" "$root/bench/yardstick_double.c" -lm
"$root/bench/generate.sh" "$rows" >"$work/rows.csv"

LC_ALL=C "$peukert" --csv "$work/rows.csv" >"$work/peukert.out" 2>/dev/null || [ $? -eq 1 ]
for yardstick in yardstick_double yardstick; do
    "$work/$yardstick" "$work/rows.csv" >"$work/$yardstick.out"
    if cmp -s "$work/peukert.out" "$work/$yardstick.out"; then
        echo "$yardstick output: identical to peukert's ($(wc -l <"$work/peukert.out") lines, checked with cmp)"
    else
        echo "csv_speed: the output of $yardstick differs from peukert's" >&2
        exit 1
    fi
done

formula='{print (log($3)-log($1))/(log($2/$1)-log($4/$3))}'
echo "rows: $rows, one core (taskset -c 0), median of $runs runs each, load $(cut -d' ' -f1 /proc/loadavg)"
# Into a pipe that hyperfine reads on the same core, as in "peukert --csv FILE
# | next-tool"; then into /dev/null, where writing costs nothing and the
# size of each write no longer counts.
for output in pipe null; do
    LC_ALL=C taskset -c 0 hyperfine -N --style none --output=$output --warmup 2 --runs "$runs" -i \
        --export-json "$work/times.json" \
        -n peukert "$peukert --csv $work/rows.csv" \
        -n yardstick_double "$work/yardstick_double $work/rows.csv" \
        -n yardstick "$work/yardstick $work/rows.csv" \
        -n mawk "mawk -F, '$formula' $work/rows.csv" >/dev/null 2>&1
    set -- $(medians "$work/times.json")
    echo "output into $output:                    wall      cpu"
    printf '  %-33s %6.3f s  %6.3f s\n' "peukert --csv" "$1" "$2" "C, logarithms in double" "$3" "$4" \
        "C, extended precision (log10l)" "$5" "$6" "mawk, bare formula" "$7" "$8"
    echo "  peukert / C in double:    wall $(ratio "$1" "$3"), cpu $(ratio "$2" "$4")   (target at most 1.0)"
    echo "  peukert / mawk:           wall $(ratio "$1" "$7"), cpu $(ratio "$2" "$8")   (target at most 0.35)"
    echo "  peukert / C in extended:  wall $(ratio "$1" "$5"), cpu $(ratio "$2" "$6")"
done
echo "load after: $(cut -d' ' -f1 /proc/loadavg)"
