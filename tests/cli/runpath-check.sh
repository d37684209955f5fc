#!/bin/sh
# No built program may carry an empty RPATH or RUNPATH entry: the dynamic
# loader reads an empty entry as the current directory, so the program would
# load libraries from whatever folder it is started in.
# Usage: runpath-check.sh PROGRAM...
set -u
status=0
for program in "$@"; do
    readelf -d "$program" >/dev/null || { status=1; continue; }
    found=$(readelf -d "$program" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]$/[\2]/p')
    echo "$program: ${found:-no RPATH/RUNPATH}"
    if echo "$found" | grep -q -e '\[\]' -e '\[:' -e '::' -e ':\]'; then
        echo "$program: empty entry in its RPATH/RUNPATH" >&2
        status=1
    fi
done
exit $status
