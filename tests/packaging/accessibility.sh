#!/bin/sh
# The accessibility check under a virtual X server with its own session bus,
# so the AT-SPI bus it starts is ours alone.
# Usage: tests/packaging/accessibility.sh PROGRAM [CHECK.py]
#   (CHECK defaults to accessibility_check.py, the first page; the workbench
#   pages have accessibility_workbench.py)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
program=$1
check=${2:-accessibility_check.py}
for tool in xvfb-run dbus-run-session xdotool /usr/bin/python3; do
    command -v "$tool" >/dev/null || { echo "accessibility: $tool is missing (scripts/deps packaging)" >&2; exit 2; }
done
# The program lets one copy of each file name run per user; a link under a
# name of our own keeps a copy started elsewhere from ending ours.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
ln -s "$(readlink -f "$program")" "$scratch/voltmere-a11y-$$"
exec xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp -noreset" \
    dbus-run-session -- /usr/bin/python3 "$here/$check" "$scratch/voltmere-a11y-$$"
