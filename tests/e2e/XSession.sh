# Sourced by the end-to-end tests: a virtual X server of the test's own on a
# free display, torn down with everything the test started, however it ends.
# Needs: Work (a directory for logs and screenshots).

for tool in Xvfb xdotool xclip import xwininfo; do
    command -v "$tool" >/dev/null || { echo "e2e: $tool is missing (scripts/deps test installs it)" >&2; exit 1; }
done

mkdir -p "$Work"
Started=""
Cleanup() {
    for pid in $Started; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in $Started; do
        wait "$pid" 2>/dev/null || true
    done
}
trap Cleanup EXIT
trap 'exit 1' INT TERM

Fail() {
    echo "FAIL: $*" >&2
    [ -n "${DISPLAY:-}" ] && import -window root "$Work/failure.png" 2>/dev/null && echo "  screen: $Work/failure.png" >&2
    exit 1
}

Pass() { echo "ok: $*"; }

# Xvfb picks the first free display number itself and tells it through -displayfd.
# -noreset: by default the server resets when its last client disconnects, and
# a program started in that moment (the next start after one that ended)
# cannot connect.
rm -f "$Work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$Work/display" 2>"$Work/xvfb.log" &
Started="$!"
for _ in $(seq 100); do
    [ -s "$Work/display" ] && break
    sleep 0.1
done
[ -s "$Work/display" ] || { cat "$Work/xvfb.log" >&2; echo "e2e: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$Work/display")"
# The window, not the offscreen platform the unit tests use.
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
# A home of the test's own, so nothing of the developer's settings is read
# and anything written would show.
export HOME="$Work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
export XDG_RUNTIME_DIR="$Work/runtime"
rm -rf "$HOME" "$XDG_RUNTIME_DIR"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS

MainTitle="Calculate Peukert's Exponent"

# The id of the visible window whose title is exactly $1, waiting up to 10 s.
WindowNamed() {
    for _ in $(seq 50); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.2
    done
    return 1
}

WindowGone() {
    for _ in $(seq 50); do
        [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ] && return 0
        sleep 0.2
    done
    return 1
}

Keys() { xdotool key --delay 60 "$@"; sleep 0.3; }
Type() { xdotool type --delay 40 -- "$1"; sleep 0.2; }

# The text of the focused field, as a user gets it: select all, copy, and
# read the clipboard. The clipboard is emptied first, so a copy that did not
# happen cannot pass for the old text. (xclip stays behind to serve the
# empty text until the program takes the clipboard: it must not hold the
# caller's output open.)
FieldText() {
    printf '' | xclip -selection clipboard -i >/dev/null 2>&1
    Keys ctrl+a ctrl+c
    for _ in $(seq 25); do
        text=$(xclip -selection clipboard -o 2>/dev/null || true)
        [ -n "$text" ] && { printf '%s' "$text"; return 0; }
        sleep 0.2
    done
    return 0
}

Expect() { # what, expected, got
    [ "$2" = "$3" ] || Fail "$1: expected '$2', got '$3'"
    Pass "$1: '$3'"
}
