#!/bin/sh
# A save that cannot be done leaves the old battery file byte for byte and
# nothing beside it, says why, prints no report and exits 1: a read-only
# folder, a full disk, a file size limit, a device in the file's place.
#
# Root writes through permissions, so as root the read-only folder and the
# full disk are small tmpfs mounts of the test's own (one remounted
# read-only, one of 64 KiB); as another user the folder is made read-only
# with chmod, and the full disk, which needs a mount, is skipped (and said
# so). The file size limit (ulimit -f) holds for every user.
# Usage: save-failures.sh PEUKERT
set -eu
Peukert=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
Work=$(mktemp -d)
Mounts=""
Cleanup() {
    for Mount in $Mounts; do
        umount "$Mount" 2>/dev/null || true
    done
    chmod -R u+w "$Work" 2>/dev/null || true
    rm -rf "$Work"
}
trap Cleanup EXIT
trap 'exit 1' INT TERM
Failed=0

Old='{"format": "voltmere-battery", "version": 1, "name": "Old bank", "law": "tests",
 "tests": [{"amperes": 10, "hours": 9.5}, {"amperes": 2, "hours": 60}]}'
printf '%s\n' "$Old" >"$Work/old.voltmere"

# A datasheet of 3000 ratings: its battery file is about 100 KB, more than
# the small disk and the size limit allow.
awk 'BEGIN { for (i = 1; i <= 3000; i++) printf "%d,%d.5\n", i, 100 + i }' >"$Work/table.csv"

Pass() { echo "ok      $1"; }
Fail() {
    echo "FAILED  $1"
    shift
    for Line in "$@"; do echo "        $Line"; done
    Failed=1
}

# Folder holds the old file as bank.voltmere; the save runs there, under
# Limit (a shell command, or ":") and must fail with Message.
ExpectFailedSave() { # WHAT FOLDER MESSAGE LIMIT
    What=$1 Folder=$2 Message=$3 Limit=$4
    Status=0
    (cd "$Folder" && eval "$Limit" && exec "$Peukert" --fit-csv "$Work/table.csv" --save bank.voltmere) \
        >"$Work/out" 2>"$Work/err" || Status=$?
    Problems=""
    [ "$Status" = 1 ] || Problems="exit status $Status, expected 1;"
    [ "$(cat "$Work/err")" = "$Message" ] || Problems="$Problems standard error: $(cat "$Work/err");"
    [ ! -s "$Work/out" ] || Problems="$Problems a report was printed;"
    cmp -s "$Folder/bank.voltmere" "$Work/old.voltmere" || Problems="$Problems the old file changed;"
    Left=$(ls -A "$Folder")
    [ "$Left" = bank.voltmere ] || Problems="$Problems the folder holds: $(echo $Left);"
    if [ -z "$Problems" ]; then
        Pass "$What: '$Message', the old file as it was"
    else
        Fail "$What" "$Problems"
    fi
}

# A small file system of the test's own at Folder, or false.
MountSmall() { # FOLDER SIZE
    mkdir -p "$1"
    mount -t tmpfs -o "size=$2,mode=0755" tmpfs "$1" 2>/dev/null || return 1
    Mounts="$1 $Mounts"
}

# ---- A read-only folder
Folder="$Work/read-only"
if [ "$(id -u)" = 0 ]; then
    if MountSmall "$Folder" 1M; then
        cp "$Work/old.voltmere" "$Folder/bank.voltmere"
        mount -o remount,ro "$Folder"
        ExpectFailedSave "a read-only file system" "$Folder" \
            "peukert: Cannot save 'bank.voltmere': Read-only file system." :
    else
        echo "skipped a read-only folder: running as root, and no tmpfs could be mounted"
    fi
else
    mkdir -p "$Folder"
    cp "$Work/old.voltmere" "$Folder/bank.voltmere"
    chmod a-w "$Folder"
    ExpectFailedSave "a read-only folder" "$Folder" "peukert: Cannot save 'bank.voltmere': Permission denied." :
fi

# ---- A full disk
Folder="$Work/full"
if [ "$(id -u)" = 0 ] && MountSmall "$Folder" 64K; then
    cp "$Work/old.voltmere" "$Folder/bank.voltmere"
    ExpectFailedSave "a full disk (a tmpfs of 64 KiB)" "$Folder" \
        "peukert: Cannot save 'bank.voltmere': No space left on device." :
else
    echo "skipped a full disk: it needs a tmpfs mount, which needs root"
fi

# ---- A file size limit: a write fails part way, as on a full disk
Folder="$Work/limited"
mkdir -p "$Folder"
cp "$Work/old.voltmere" "$Folder/bank.voltmere"
ExpectFailedSave "a file size limit of one block" "$Folder" \
    "peukert: Cannot save 'bank.voltmere': File too large." "ulimit -f 1"

# ---- A device where the file would be: never replaced
Status=0
"$Peukert" --tests 10 9.5 2 60 --save /dev/full >"$Work/out" 2>"$Work/err" || Status=$?
if [ "$Status" = 1 ] && [ "$(cat "$Work/err")" = "peukert: Cannot save '/dev/full': not a regular file." ] \
    && [ -c /dev/full ] && [ -z "$(ls -A /dev | grep '^\.full\.')" ] && [ ! -s "$Work/out" ]; then
    Pass "/dev/full: 'not a regular file', the device as it was"
else
    Fail "/dev/full" "exit status $Status, standard error: $(cat "$Work/err")"
fi

# ---- And the same save where it can be done: the failures above are the
# places', not the save's.
Folder="$Work/writable"
mkdir -p "$Folder"
cp "$Work/old.voltmere" "$Folder/bank.voltmere"
chmod 640 "$Folder/bank.voltmere"
Status=0
(cd "$Folder" && exec "$Peukert" --fit-csv "$Work/table.csv" --save bank.voltmere) >"$Work/out" 2>"$Work/err" || Status=$?
if [ "$Status" = 0 ] && [ ! -s "$Work/err" ] && grep -q '"name": "Old bank"' "$Folder/bank.voltmere" \
    && [ "$(grep -c '"capacity"' "$Folder/bank.voltmere")" = 3000 ] && [ "$(ls -A "$Folder")" = bank.voltmere ] \
    && [ "$(stat -c %a "$Folder/bank.voltmere")" = 640 ]; then
    Pass "a writable folder: saved, the old name kept, 3000 rows, the old file's permissions"
else
    Fail "a writable folder" "exit status $Status, standard error: $(cat "$Work/err")" "$(ls -lA "$Folder")"
fi

exit $Failed
