#!/bin/sh
# A run of the window program as a user has it: a real X window, keystrokes
# from xdotool, results read back through the clipboard, the failure box, the
# one-copy rule, and the ways out.
# Usage: window.sh PROGRAM WORKDIR
set -eu
Program=$1
Work=$2
. "$(dirname "$0")/XSession.sh"

# The focus starts in t1 (the program puts it there); StartVoltmere makes
# sure X delivers the keys to this window even without a window manager.
StartVoltmere
Pass "window shown"

# The worked example, typed in the order of the tab ring: t1, C1, t2, C2, then n.
TypeRow 5 100 20 120
Expect "t1 5, C1 100, t2 20, C2 120 gives n" "1.15" "$(FieldText)"
import -window root "$Work/worked-example.png"

# Shift+Tab runs the ring backwards: n, C2, t2, C1, t1.
Keys shift+Tab shift+Tab shift+Tab shift+Tab
Keys ctrl+a; Type "7,25"; Keys Tab
Keys shift+Tab
Expect "a typed '7,25' in t1 becomes" "7.3" "$(FieldText)"

# Another worked row: t1 10, C1 100, t2 20, C2 110.
Keys ctrl+a; Type 10; Keys Tab Tab Tab
Keys ctrl+a; Type 110; Keys Tab
Expect "t1 10, C1 100, t2 20, C2 110 gives n" "1.16" "$(FieldText)"

# A zero capacity: leaving C1 fails with the logarithm fault, in a box
# captioned with the application title.
Keys shift+Tab shift+Tab shift+Tab
Keys ctrl+a; Type 0; Keys Tab
Box=$(WindowNamed Voltmere) || Fail "no failure box titled \"Voltmere\" after C1 0"
Pass "failure box \"Voltmere\" shown for C1 0"
import -window root "$Work/failure-box.png"
xdotool windowfocus --sync "$Box" 2>/dev/null || true
Keys Return
WindowGone Voltmere || Fail "the failure box is still there after OK (Return)"
Pass "OK dismisses the box"

# The program goes on. The focus is back in the window: in C1 (still '0'),
# or in t2 when the move there went through before the box; leaving t2 then
# recomputes with C1 '0' and reports the same failure once more.
xdotool windowfocus --sync "$Main"
Focused=$(FieldText)
case $Focused in
    0) ;;
    20)
        Keys shift+Tab
        WindowNamed Voltmere >/dev/null || Fail "leaving t2 with C1 '0' shows no failure box"
        Keys Return
        WindowGone Voltmere || Fail "the second failure box is still there after OK"
        xdotool windowfocus --sync "$Main"
        Expect "after the second box the focus is in C1, holding" "0" "$(FieldText)"
        ;;
    *) Fail "after the box the focus is in a field holding '$Focused', neither C1 nor t2" ;;
esac
Keys ctrl+a; Type 100; Keys Tab Tab Tab
Expect "after the failure, C1 100 again gives n" "1.16" "$(FieldText)"

# A second start of the same program ends at once, without a window.
Second=0
timeout 5 "$Program" 2>"$Work/second.log" || Second=$?
Expect "a second start while the first runs exits with" "0" "$Second"
Windows=$(xdotool search --onlyvisible --name "^$MainTitle\$" | wc -l)
Expect "windows titled \"$MainTitle\"" "1" "$Windows"
kill -0 "$Voltmere" 2>/dev/null || Fail "the first copy ended when the second started"

# Esc ends the program with status 0.
xdotool windowfocus --sync "$Main"
ExpectEndsOn Escape Esc

# Its guard went with it: a new start runs, and Alt+C ("&Close") ends it.
StartVoltmere "no window on a start after the first copy ended"
ExpectEndsOn alt+c "Alt+C (\"&Close\")"

if [ -s "$Work/voltmere.log" ]; then
    echo "program's stderr:"
    sed 's/^/  /' "$Work/voltmere.log"
fi
echo "screenshots: $Work/worked-example.png $Work/failure-box.png"
