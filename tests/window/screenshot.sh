#!/bin/sh
# Screenshot of the window under a virtual X server, filled by typing and Tab
# the way a user does (t1 5, C1 100, t2 20, C2 120 unless given).
# Usage: tests/window/screenshot.sh BINARY OUTPUT.png [T1 C1 T2 C2]
# Needs the Debian packages xvfb, xdotool and imagemagick.
set -eu
binary=$1
output=$2
shift 2
[ $# -eq 4 ] || set -- 5 100 20 120
display=:$((50 + $$ % 40))
Xvfb "$display" -screen 0 640x560x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $app $xvfb 2>/dev/null || true' EXIT
export DISPLAY="$display"
for _ in 1 2 3 4 5 6 7 8 9 10; do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.5
done
unset QT_QPA_PLATFORM
"$binary" &
app=$!
window=""
for _ in 1 2 3 4 5 6 7 8 9 10; do
    kill -0 "$app" 2>/dev/null || { wait "$app"; echo "screenshot: the program ended (exit code $?)" >&2; exit 1; }
    window=$(xdotool search --onlyvisible --name "Calculate Peukert" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.5
done
[ -n "$window" ] || { echo "screenshot: no window appeared" >&2; exit 1; }
# Without a window manager nothing activates the window; give it the focus.
xdotool windowfocus --sync "$window"
sleep 0.5
for value in "$@"; do
    xdotool type --delay 30 "$value"
    xdotool key Tab
done
# On to "Calculate", so the result field shows its text unselected.
xdotool key Tab
sleep 0.5
import -window "$window" "$output"
