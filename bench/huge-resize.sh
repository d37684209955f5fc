#!/bin/sh
# The window told to become 32767 x 32767 pixels, as a script or a window
# manager that ignores the size hints can do: how long the program stays busy
# and how much memory it peaks at. The window keeps to the screen's available
# area, so both stay near those of a normal resize. Runs under a virtual X
# server of its own, without a window manager, so nothing else bounds the size.
#
# Usage: bench/huge-resize.sh [VOLTMERE]
#   VOLTMERE  the window program (default: build/app/voltmere)
# Target: under 0.5 s of CPU and under 50 MB of memory beyond the peak before.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
Program=${1:-$root/build/app/voltmere}
[ -x "$Program" ] || { echo "huge-resize: no window program at $Program; pass its path" >&2; exit 2; }
Work=$(mktemp -d)
. "$root/tests/e2e/XSession.sh"
trap 'Cleanup; rm -rf "$Work"' EXIT

"$Program" 2>"$Work/voltmere.log" &
Voltmere=$!
Started="$Voltmere $Started"
Main=$(WindowNamed "$MainTitle") || Fail "no window titled \"$MainTitle\""
sleep 1

# CPU time of the program in clock ticks, and its peak resident memory in kB.
Ticks() { awk '{ print $14 + $15 }' "/proc/$Voltmere/stat"; }
Peak() { awk '/^VmHWM:/ { print $2 }' "/proc/$Voltmere/status"; }
Hz=$(getconf CLK_TCK)

PeakBefore=$(Peak)
TicksBefore=$(Ticks)
Start=$(date +%s.%N)
xdotool windowsize "$Main" 32767 32767
# Busy until its CPU time has stood still for a second (60 s at most).
Last=$TicksBefore
Still=0
Settled=$Start
for _ in $(seq 600); do
    sleep 0.1
    kill -0 "$Voltmere" 2>/dev/null || Fail "the program ended during the resize (killed for its memory?)"
    Now=$(Ticks)
    if [ "$Now" = "$Last" ]; then
        Still=$((Still + 1))
        [ $Still -ge 10 ] && break
    else
        Still=0
        Last=$Now
        Settled=$(date +%s.%N)
    fi
done
PeakAfter=$(Peak)
Cpu=$(echo "$Last $TicksBefore $Hz" | awk '{ printf "%.2f", ($1 - $2) / $3 }')
Busy=$(echo "$Settled $Start" | awk '{ printf "%.2f", $1 - $2 }')
Grown=$(( (PeakAfter - PeakBefore) / 1024 ))
eval "$(xdotool getwindowgeometry --shell "$Main")"

echo "resize to 32767 x 32767:"
echo "  busy for          ${Busy} s (last CPU tick after the request)"
echo "  CPU time          ${Cpu} s"
echo "  peak memory       $((PeakBefore / 1024)) MB before, $((PeakAfter / 1024)) MB after (+${Grown} MB)"
echo "  window now        ${WIDTH} x ${HEIGHT} on a 1024 x 768 screen"
Over=0
awk "BEGIN { exit !($Cpu >= 0.5) }" && { echo "  over target: CPU time"; Over=1; }
[ "$Grown" -ge 50 ] && { echo "  over target: memory"; Over=1; }
exit $Over
