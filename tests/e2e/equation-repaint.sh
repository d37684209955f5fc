#!/bin/sh
# The equation is painted afresh when the window is uncovered or restored: a
# text typed into the result field shows after the equals sign once another
# window has covered this one and gone, or once it was unmapped and mapped
# again, or after a failed calculation's box has gone, without any resize. Compared as pixels: the window after the uncover
# must equal the same window repainted from scratch by a resize, and differ
# from what it showed before.
# Usage: equation-repaint.sh PROGRAM WORKDIR
set -eu
Program=$1
Work=$2
. "$(dirname "$0")/XSession.sh"

StartVoltmere

Shot() { import -window "$Main" "$Work/$1.png"; }
# Differing pixels of two screenshots.
Differ() { compare -metric AE "$Work/$1.png" "$Work/$2.png" null: 2>&1 || true; }

# A resize repaints the whole window; back at its own size it shows what a
# paint from the current texts draws.
Fresh() {
    eval "$(xdotool getwindowgeometry --shell "$Main")"
    xdotool windowsize --sync "$Main" $((WIDTH + 40)) "$HEIGHT"
    sleep 0.3
    xdotool windowsize --sync "$Main" "$WIDTH" "$HEIGHT"
    sleep 0.5
    Shot "$1"
}

# The worked example, then free text in the result field; leaving it runs no
# calculation, so nothing repaints the equation, which still ends "= 1.15".
TypeRow 5 100 20 120
Expect "the worked example gives n" "1.15" "$(FieldText)"
Keys ctrl+a; Type "x/y"; Keys Tab
sleep 0.3
Shot stale

# Another window covers this one completely, then goes away.
xmessage -geometry 1024x768+0+0 "covering the window" &
Cover=$!
Started="$Cover $Started"
WindowNamed xmessage >/dev/null || Fail "the covering window did not appear"
sleep 0.3
kill "$Cover"
wait "$Cover" 2>/dev/null || true
WindowGone xmessage || Fail "the covering window stays"
sleep 0.5
Shot uncovered
Fresh fresh-after-uncover
[ "$(Differ stale fresh-after-uncover)" != 0 ] || Fail "'x/y' in the result field changes nothing in a fresh paint"
Expect "pixels that differ between the uncovered window and a fresh paint" 0 "$(Differ uncovered fresh-after-uncover)"

# Unmapped and mapped again, as a minimised window is restored.
Keys shift+Tab ctrl+a; Type "a/b"; Keys Tab
sleep 0.3
Shot stale-before-restore
xdotool windowunmap --sync "$Main"
sleep 0.3
xdotool windowmap --sync "$Main"
sleep 0.5
Shot restored
Fresh fresh-after-restore
[ "$(Differ stale-before-restore fresh-after-restore)" != 0 ] || Fail "'a/b' in the result field changes nothing in a fresh paint"
Expect "pixels that differ between the restored window and a fresh paint" 0 "$(Differ restored fresh-after-restore)"

# Without a window manager nothing gives the mapped window its focus back.
xdotool windowfocus --sync "$Main"

# A calculation that fails repaints nothing; the box it raises covers part
# of the window, and when it goes the equation shows C1 '0' (a current of 0).
# C1 is left with a click on "Calculate", where the focus then stays.
Keys shift+Tab shift+Tab shift+Tab shift+Tab ctrl+a; Type 0
sleep 0.3
Shot stale-before-failure
xdotool mousemove --window "$Main" 263 156 click 1
Box=$(WindowNamed Voltmere) || Fail "no failure box after C1 0"
xdotool windowfocus --sync "$Box" 2>/dev/null || true
Keys Return
WindowGone Voltmere || Fail "the failure box stays after OK"
sleep 0.5
Shot after-failure
Fresh fresh-after-failure
[ "$(Differ stale-before-failure fresh-after-failure)" != 0 ] || Fail "C1 '0' changes nothing in a fresh paint"
Expect "pixels that differ between the window after the failure box and a fresh paint" 0 \
    "$(Differ after-failure fresh-after-failure)"

xdotool windowfocus --sync "$Main"
ExpectEndsOn Escape Esc
