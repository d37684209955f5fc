#!/bin/sh
# Start-up of one plain calculation against awk computing the same formula
# in a BEGIN block: both pinned to one core, run in turn many times; the
# medians and their ratio.
#
# Usage: bench/startup.sh [PEUKERT]     (default build/cli/peukert)
#   RUNS=n runs each (default 300)
# Needs: hyperfine, taskset (util-linux), python3.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/median.sh"
peukert=$(readlink -f "${1:-$root/build/cli/peukert}")
runs=${RUNS:-300}
[ -x "$peukert" ] || { echo "startup: no peukert at $peukert" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

LC_ALL=C taskset -c 0 hyperfine -N --style none --warmup 20 --runs "$runs" \
    --export-json "$work/times.json" \
    -n peukert "$peukert 5 100 20 120" \
    -n awk "awk 'BEGIN{print (log(20)-log(5))/(log(20)-log(6))}'" >/dev/null
set -- $(medians "$work/times.json")
echo "one calculation, one core (taskset -c 0), median of $runs runs each"
echo "                             wall       cpu"
printf '%-28s %6s ms  %6s ms\n' "peukert 5 100 20 120" "$(ms "$1")" "$(ms "$2")" \
    "awk 'BEGIN{...}' ($(basename "$(readlink -f "$(command -v awk)")"))" "$(ms "$3")" "$(ms "$4")"
echo "peukert / awk: wall $(ratio "$1" "$3"), cpu $(ratio "$2" "$4")   (target at most 1.5)"
