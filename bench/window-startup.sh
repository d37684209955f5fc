#!/bin/sh
# Start-up to the first shown window, the calculator's against a minimal Qt
# window with a few fields, side by side in one hyperfine run under a
# virtual X server of its own. Prints both and their ratio (target: at most
# 1.2). Usage: bench/window-startup.sh MINIMAL VOLTMERE   (the two bench_startup_*
# programs; cmake --build <dir> --target bench_window_startup builds and runs them)
set -eu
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
python3 - "$Results" <<'PY'
import json, sys
runs = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
minimal, voltmere = runs["minimal Qt window"], runs["Voltmere window"]
ratio = voltmere["median"] / minimal["median"]
print(f"median: minimal {minimal['median'] * 1000:.1f} ms, Voltmere {voltmere['median'] * 1000:.1f} ms, "
      f"ratio {ratio:.2f} (target <= 1.20)")
PY
