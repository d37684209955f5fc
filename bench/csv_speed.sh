#!/bin/sh
# peukert --csv side by side with the plain C yardstick (bench/yardstick.c)
# and mawk on the bare formula, on the same generated file of realistic
# datasheet rows (bench/generate.sh), all pinned to one core and run in turn,
# many times; the medians and their ratios. Each writes into a pipe, as in
# "peukert --csv FILE | next-tool" (into /dev/null writing would cost
# nothing). First it checks that the yardstick writes exactly peukert's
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
LC_ALL=C taskset -c 0 hyperfine -N --style none --output=pipe --warmup 2 --runs "$runs" -i \
    --export-json "$work/times.json" \
    -n peukert "$peukert --csv $work/rows.csv" \
    -n yardstick "$work/yardstick $work/rows.csv" \
    -n mawk "mawk -F, '$formula' $work/rows.csv" >/dev/null
set -- $(medians "$work/times.json")
echo "rows: $rows, one core (taskset -c 0), median of $runs runs each, load $(cut -d' ' -f1 /proc/loadavg)"
printf '%-32s %8.3f s\n' "peukert --csv" "$1" "C yardstick" "$2" "mawk, bare formula" "$3"
echo "peukert / yardstick: $(ratio "$1" "$2")   (target at most 1.5)"
echo "peukert / mawk:      $(ratio "$1" "$3")   (target at most 0.5)"
