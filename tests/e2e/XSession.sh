# Sourced by the end-to-end tests: a virtual X server of the test's own on a
# free display, torn down with everything the test started, however it ends.
# Needs: Work (a directory for logs and screenshots).

for tool in Xvfb xdotool xclip import xwininfo compare xmessage; do
    command -v "$tool" >/dev/null || { echo "e2e: $tool is missing (scripts/deps test installs it)" >&2; exit 1; }
done

mkdir -p "$Work"
# The program's standard error, of this run only (StartVoltmere adds to it).
: >"$Work/voltmere.log"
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

# Types each of its arguments into the focused field and leaves it with Tab.
TypeRow() {
    for text in "$@"; do
        Type "$text"; Keys Tab
    done
}

# Starts the program, its standard error added to $Work/voltmere.log, and
# waits for its window: Voltmere is the process, Main the window, which gets
# the focus (nothing else gives it one without a window manager). A program
# that ended without a window most likely met another copy of itself.
# $1: the failure when no window shows, if not the default one.
StartVoltmere() {
    "$Program" 2>>"$Work/voltmere.log" &
    Voltmere=$!
    Started="$Voltmere $Started"
    Main=$(WindowNamed "$MainTitle") || {
        kill -0 "$Voltmere" 2>/dev/null || Fail "the program ended without a window (is another copy of $(basename "$Program") running for this user?)"
        Fail "${1:-no window titled \"$MainTitle\"}"
    }
    xdotool windowfocus --sync "$Main"
}

# Presses the keys $1 in the window and expects the program to end within
# 10 s with status 0; $2 names the keys in what is reported.
ExpectEndsOn() {
    Keys "$1"
    for _ in $(seq 50); do kill -0 "$Voltmere" 2>/dev/null || break; sleep 0.2; done
    kill -0 "$Voltmere" 2>/dev/null && Fail "the program still runs after $2"
    Status=0
    wait "$Voltmere" || Status=$?
    Expect "$2 ends the program with status" "0" "$Status"
}
