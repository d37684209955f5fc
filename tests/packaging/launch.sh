#!/bin/sh
# Starts the program the way a desktop does: the Exec line of its installed
# desktop entry, run under a virtual X server. Passes when the window
# "Calculate Peukert's Exponent" appears and stays up, and Esc then ends it.
# Usage: tests/packaging/launch.sh DESKTOP_FILE [BINDIR]
#   BINDIR, when given, goes first on PATH (an install tree under a prefix).
set -eu
desktop=$1
[ $# -ge 2 ] && PATH="$2:$PATH" && export PATH
for tool in xvfb-run xdotool unshare; do
    command -v "$tool" >/dev/null || { echo "launch: $tool is missing (scripts/deps packaging)" >&2; exit 2; }
done
exec_line=$(sed -n 's/^Exec=//p' "$desktop" | head -n 1)
[ -n "$exec_line" ] || { echo "launch: no Exec line in $desktop" >&2; exit 1; }
# Field codes (%f, %u, ...) stand for files a launcher passes; there are none.
command=$(printf '%s\n' "$exec_line" | sed 's/ *%[fFuUdDnNickvm]//g')
if [ -z "${LAUNCH_INSIDE:-}" ]; then
    export LAUNCH_INSIDE=1
    exec xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp -noreset" "$0" "$@"
fi
echo "launch: Exec=$exec_line -> $(command -v "${command%% *}")"

unset QT_QPA_PLATFORM
# One copy per file name and user may run, held by a name among the network
# namespace's abstract sockets. Where it may (as root), the check gets a
# namespace of its own, so a copy already running on this machine neither
# stops nor hides ours.
if [ "$(id -u)" -eq 0 ] && unshare -n true 2>/dev/null; then
    unshare -n sh -c "exec $command" &
else
    sh -c "exec $command" &
fi
app=$!
trap 'kill $app 2>/dev/null || true' EXIT
window=$(timeout 20 xdotool search --sync --onlyvisible --name "Calculate Peukert's Exponent" | head -n 1) || true
if [ -z "$window" ]; then
    echo "launch: FAILED, no window appeared" >&2
    exit 1
fi
echo "launch: window $window: $(xdotool getwindowname "$window")"
sleep 1
kill -0 $app 2>/dev/null || { echo "launch: FAILED, the program ended on its own" >&2; exit 1; }
xdotool windowfocus --sync "$window" key Escape
for _ in 1 2 3 4 5 6 7 8 9 10; do
    kill -0 $app 2>/dev/null || break
    sleep 0.5
done
if kill -0 $app 2>/dev/null; then
    echo "launch: FAILED, Esc did not end the program" >&2
    exit 1
fi
wait $app && status=0 || status=$?
echo "launch: ok, started from the desktop entry and ended by Esc (exit status $status)"
[ "$status" -eq 0 ]
