#!/bin/sh
# A later start that names a file hands it to the running window and ends;
# the running window comes to the front with it. A later start without a
# file ends as it always has, leaving the window where it was.
#
# "To the front" is read from the stacking order of the top-level windows.
# The focus is left out: with no window manager the X server keeps it where
# the last change put it, since the running window asks for it with the
# time of an older event; on a desktop the window manager decides.
# Usage: handover.sh PROGRAM WORKDIR
set -eu
Program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
Work=$2
. "$(dirname "$0")/XSession.sh"

StartVoltmere
Pass "window shown"

# The top-level windows, the top-most first, as decimal ids.
Stacking() {
    xwininfo -root -children | awk '/children?:$/ { on = 1; next } on && $1 ~ /^0x/ { print $1 }' \
        | while read -r Id; do printf '%d\n' "$Id"; done
}
# Whether window $1 lies above window $2.
Above() {
    [ "$(Stacking | grep -xE "$1|$2" | head -1)" = "$1" ]
}
# Whether window $1 comes above window $2 within 10 s.
ComesAbove() {
    for _ in $(seq 50); do
        Above "$1" "$2" && return 0
        sleep 0.2
    done
    return 1
}

# Another program's window comes on top of Voltmere's.
xmessage -name other -center "another program" &
Started="$! $Started"
Other=$(WindowNamed other) || Fail "no other window to lie on top"
ComesAbove "$Other" "$Main" || Fail "the other window is not on top of Voltmere's"
Pass "another program's window lies on top"

# Without a file: ends at once, the windows stay as they were.
Second=0
timeout 5 "$Program" >"$Work/second.out" 2>"$Work/second.err" || Second=$?
Expect "a second start without a file exits with" "0" "$Second"
sleep 1
Above "$Other" "$Main" || Fail "a second start without a file brought the window to the front"
Pass "after it the other window is still on top"

# With a file, from another folder: ends at once, silently, and the
# running window has the focus.
mkdir -p "$Work/elsewhere"
Second=0
(cd "$Work/elsewhere" && timeout 5 "$Program" bank.voltmere) >"$Work/second.out" 2>"$Work/second.err" || Second=$?
Expect "a second start with a file exits with" "0" "$Second"
Expect "it writes to standard output" "" "$(cat "$Work/second.out")"
Expect "it writes to standard error" "" "$(cat "$Work/second.err")"
ComesAbove "$Main" "$Other" || Fail "the running window did not come to the front with the file handed over"
Pass "the running window came to the front with the file"
Windows=$(xdotool search --onlyvisible --name "^$MainTitle\$" | wc -l)
Expect "windows titled \"$MainTitle\"" "1" "$Windows"
kill -0 "$Voltmere" 2>/dev/null || Fail "the first copy ended when the file was handed over"

# The running window goes on as before, and Esc ends it.
xdotool windowfocus --sync "$Main"
ExpectEndsOn Escape Esc

if [ -s "$Work/voltmere.log" ]; then
    echo "program's stderr:"
    sed 's/^/  /' "$Work/voltmere.log"
fi
