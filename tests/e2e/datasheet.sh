#!/bin/sh
# The datasheet page as a user reaches it in a real window: a four-row table
# copied in a spreadsheet (tabs, a header, decimal commas) pasted into the
# table with Ctrl+V, and the fitted n and R² read back through the clipboard.
# Usage: datasheet.sh PROGRAM WORKDIR
set -eu
Program=$1
Work=$2
. "$(dirname "$0")/XSession.sh"

StartVoltmere

# What a spreadsheet puts on the clipboard. (xclip stays behind to serve it
# until the program takes it: it must not hold the caller's output open.)
printf 'Hours\tAh\n1\t60,0\n5\t85\n10\t92\n20\t100\n' | xclip -selection clipboard -i >/dev/null 2>&1
# Alt+D shows "From a datasheet" with the focus in its table.
Keys alt+d
Keys ctrl+v
sleep 0.5
# Alt+N reaches the fitted n; Tab goes on to R².
Keys alt+n
Expect "the pasted four-row datasheet gives n" "1.21" "$(FieldText)"
Keys Tab
Expect "and R²" "0.9989" "$(FieldText)"
import -window root "$Work/datasheet.png"

ExpectEndsOn Escape Esc
echo "screenshot: $Work/datasheet.png"
