#!/bin/sh
# A later start that names a file hands it to the running window and ends;
# the running window comes to the front with it and opens it: the title
# names the file, and the load page shows the n of its law. A file that
# cannot be opened is refused in a box, the battery open kept. A later
# start without a file ends as silently, and brings the running window to
# the front.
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

# Without a file: ends at once, silently, and the running window comes to
# the front.
Second=0
timeout 5 "$Program" >"$Work/second.out" 2>"$Work/second.err" || Second=$?
Expect "a second start without a file exits with" "0" "$Second"
Expect "it writes to standard output" "" "$(cat "$Work/second.out")"
Expect "it writes to standard error" "" "$(cat "$Work/second.err")"
ComesAbove "$Main" "$Other" || Fail "a second start without a file left the window behind another"
Pass "a second start without a file brought the window to the front"
kill -0 "$Voltmere" 2>/dev/null || Fail "the first copy ended when a second start asked for it"

# The other program's window on top again.
xdotool windowraise "$Other"
ComesAbove "$Other" "$Main" || Fail "the other window did not come back on top"

# With a file, from another folder: ends at once, silently, and the
# running window has the focus. The battery's tests, 10 A for 9.5 h and 2 A
# for 60 h, give n = 1.1452, which the load page takes as a person reads it,
# 1.15.
mkdir -p "$Work/elsewhere"
cat >"$Work/elsewhere/bank.voltmere" <<'BATTERY'
{
  "format": "voltmere-battery",
  "version": 1,
  "law": "tests",
  "tests": [{"amperes": 10, "hours": 9.5}, {"amperes": 2, "hours": 60}]
}
BATTERY
Second=0
(cd "$Work/elsewhere" && timeout 5 "$Program" bank.voltmere) >"$Work/second.out" 2>"$Work/second.err" || Second=$?
Expect "a second start with a file exits with" "0" "$Second"
Expect "it writes to standard output" "" "$(cat "$Work/second.out")"
Expect "it writes to standard error" "" "$(cat "$Work/second.err")"
ComesAbove "$Main" "$Other" || Fail "the running window did not come to the front with the file handed over"
Pass "the running window came to the front with the file"
kill -0 "$Voltmere" 2>/dev/null || Fail "the first copy ended when the file was handed over"

# The window holds the battery: its title names the file, and the load
# page's n is the one its tests give.
BankTitle="bank.voltmere — Voltmere"
for _ in $(seq 50); do
    [ "$(xdotool getwindowname "$Main")" = "$BankTitle" ] && break
    sleep 0.2
done
Expect "the running window's title" "$BankTitle" "$(xdotool getwindowname "$Main")"
Windows=$(xdotool search --onlyvisible --name "^bank\.voltmere" | wc -l)
Expect "windows titled \"$BankTitle\"" "1" "$Windows"
xdotool windowfocus --sync "$Main"
Keys alt+l
Expect "the load page's n, from the battery's tests" "1.15" "$(FieldText)"

# A file that is no battery: refused in a box, the battery kept.
printf 'Hours,Ah\n20,226\n' >"$Work/elsewhere/table.csv"
(cd "$Work/elsewhere" && timeout 5 "$Program" table.csv) >"$Work/second.out" 2>"$Work/second.err" || Fail "a second start with a table did not end"
Box=$(WindowNamed Voltmere) || Fail "no box says why the table cannot be opened"
xdotool windowfocus --sync "$Box"
Keys Return
WindowGone Voltmere || Fail "the box stays"
Expect "the title after the refused file" "$BankTitle" "$(xdotool getwindowname "$Main")"

# The running window goes on as before, and Esc ends it.
xdotool windowfocus --sync "$Main"
ExpectEndsOn Escape Esc

if [ -s "$Work/voltmere.log" ]; then
    echo "program's stderr:"
    sed 's/^/  /' "$Work/voltmere.log"
fi
