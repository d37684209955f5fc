#!/bin/sh
# Start-up to the first shown window, the calculator's against a minimal Qt
# window with a few fields, side by side in one hyperfine run under a
# virtual X server of its own. Prints both and their ratio (target: at most
# 1.2). Usage: bench/window-startup.sh MINIMAL VOLTMERE   (the two bench_startup_*
# programs; cmake --build <dir> --target bench_window_startup builds and runs them)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/median.sh"
Minimal=$1
Voltmere=$2
if [ -z "${STARTUP_INSIDE:-}" ]; then
    for tool in hyperfine xvfb-run python3; do
        command -v "$tool" >/dev/null || { echo "startup: $tool is missing" >&2; exit 1; }
    done
    export STARTUP_INSIDE=1
    exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp -noreset" "$0" "$@"
fi
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
Results=$(mktemp)
trap 'rm -f "$Results"' EXIT
hyperfine -N --warmup 5 --runs "${STARTUP_RUNS:-40}" --export-json "$Results" \
    -n "minimal Qt window" "$Minimal" -n "Voltmere window" "$Voltmere"
set -- $(medians "$Results")
echo "median: minimal $(ms "$1" 1) ms, Voltmere $(ms "$3" 1) ms, ratio $(ratio "$3" "$1") (target <= 1.20)"
