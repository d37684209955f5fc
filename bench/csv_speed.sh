#!/bin/sh
# peukert --csv side by side with the plain C yardstick (bench/yardstick.c)
# and mawk on the bare formula, on the same generated file of realistic
# datasheet rows (bench/generate.sh), all pinned to one core and run in turn,
# many times; the medians and their ratios, writing into a pipe and into
# /dev/null. First it checks that the yardstick writes exactly peukert's
# bytes.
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
"$root/bench/generate.sh" "$rows" >"$work/rows.csv"

LC_ALL=C "$peukert" --csv "$work/rows.csv" >"$work/peukert.out" 2>/dev/null || [ $? -eq 1 ]
"$work/yardstick" "$work/rows.csv" >"$work/yardstick.out"
if cmp -s "$work/peukert.out" "$work/yardstick.out"; then
    echo "yardstick output: identical to peukert's ($(wc -l <"$work/peukert.out") lines, checked with cmp)"
else
    echo "csv_speed: the yardstick's output differs from peukert's" >&2
    exit 1
fi

formula='{print (log($3)-log($1))/(log($2/$1)-log($4/$3))}'
echo "rows: $rows, one core (taskset -c 0), median of $runs runs each, load $(cut -d' ' -f1 /proc/loadavg)"
# Into a pipe that hyperfine reads on the same core, as in "peukert --csv FILE
# | next-tool"; then into /dev/null, where writing costs nothing and the
# size of each write no longer counts.
for output in pipe null; do
    LC_ALL=C taskset -c 0 hyperfine -N --style none --output=$output --warmup 2 --runs "$runs" -i \
        --export-json "$work/times.json" \
        -n peukert "$peukert --csv $work/rows.csv" \
        -n yardstick "$work/yardstick $work/rows.csv" \
        -n mawk "mawk -F, '$formula' $work/rows.csv" >/dev/null 2>&1
    set -- $(medians "$work/times.json")
    echo "output into $output:               wall      cpu"
    printf '  %-28s %6.3f s  %6.3f s\n' "peukert --csv" "$1" "$2" "C yardstick" "$3" "$4" "mawk, bare formula" "$5" "$6"
    echo "  peukert / yardstick: wall $(ratio "$1" "$3"), cpu $(ratio "$2" "$4")   (target at most 1.5)"
    echo "  peukert / mawk:      wall $(ratio "$1" "$5"), cpu $(ratio "$2" "$6")   (target at most 0.5)"
done
