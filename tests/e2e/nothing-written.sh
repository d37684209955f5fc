#!/bin/sh
# The program writes nothing: a short use of the window under strace, and the
# trace shows no file opened or made for writing and no socket but the local
# ones the program is allowed. Platform libraries' caches are excluded by
# path below, each named with what it is. Then a battery opened, changed and
# saved: the battery file and the recent list are all that is written.
# Usage: nothing-written.sh PROGRAM WORKDIR
set -eu
Program=$1
Work=$2
. "$(dirname "$0")/XSession.sh"
command -v strace >/dev/null || { echo "e2e: strace is missing (scripts/deps test installs it)" >&2; exit 1; }

# LeakSanitizer cannot run under ptrace; in a sanitizer build the addresses
# and undefined behaviour are still checked.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

Trace="$Work/trace"
rm -f "$Trace"
strace -f -qq -e trace=%file,%network -o "$Trace" "$Program" 2>"$Work/voltmere.log" &
Traced=$!
Started="$Traced $Started"
Main=$(WindowNamed "$MainTitle") || Fail "no window titled \"$MainTitle\" under strace"
xdotool windowfocus --sync "$Main"
TypeRow 5 100 20 120
Expect "the worked example under strace gives n" "1.15" "$(FieldText)"
# A failure box as well, then the way out.
Keys shift+Tab shift+Tab shift+Tab ctrl+a; Type 0; Keys Tab
WindowNamed Voltmere >/dev/null || Fail "no failure box under strace"
Keys Return
WindowGone Voltmere || Fail "the failure box stays under strace"
xdotool windowfocus --sync "$Main"
Keys Escape
Status=0
wait "$Traced" || Status=$?
Expect "the traced program ends with status" "0" "$Status"
[ -s "$Trace" ] || Fail "strace wrote no trace"
Pass "trace of $(wc -l <"$Trace") file and network calls: $Trace"

# Paths a platform library may write to, never the program itself:
Excluded() {
    case $1 in
        # fontconfig's font cache, when the system's is out of date
        "$XDG_CACHE_HOME"/fontconfig | "$XDG_CACHE_HOME"/fontconfig/* | "$HOME"/.fontconfig/* | /var/cache/fontconfig/*) return 0 ;;
        # Mesa's shader cache (software OpenGL under Xvfb)
        "$XDG_CACHE_HOME"/mesa_shader_cache* | "$XDG_CACHE_HOME"/mesa_shader_cache*/*) return 0 ;;
        # the XDG cache directory itself, created for the caches above
        "$XDG_CACHE_HOME" | "$HOME"/.cache) return 0 ;;
        # Qt's per-session runtime directory (XDG_RUNTIME_DIR), which Qt
        # makes sure exists; the program puts nothing in it (checked below)
        "$XDG_RUNTIME_DIR") return 0 ;;
        # a device, not a file: libdbus points a child's standard streams
        # there while it looks for a session bus to start
        /dev/null) return 0 ;;
    esac
    return 1
}

Found=0
Report() {
    echo "WRITTEN: $1" >&2
    Found=1
}

# Files opened for writing, creating or truncating, that were opened.
grep -E '^[0-9]+ +(open|openat|openat2|creat)\(' "$Trace" | grep -E 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|creat\(' \
    | grep -vE '\) += -1 ' >"$Work/writes" || true
while IFS= read -r Line; do
    Path=$(printf '%s\n' "$Line" | sed -n 's/^[^"]*"\([^"]*\)".*/\1/p')
    Excluded "$Path" || Report "$Line"
done <"$Work/writes"

# Anything else that changes the file system, when it succeeded.
grep -E '^[0-9]+ +(mkdir|mkdirat|rename|renameat|renameat2|link|linkat|symlink|symlinkat|unlink|unlinkat|rmdir|chmod|fchmodat|chown|lchown|fchownat|truncate|mknod|mknodat|utime|utimes|utimensat|futimesat|setxattr|lsetxattr|removexattr|lremovexattr)\(' "$Trace" \
    | grep -E '\) += 0$' >"$Work/changes" || true
while IFS= read -r Line; do
    Path=$(printf '%s\n' "$Line" | sed -n 's/^[^"]*"\([^"]*\)".*/\1/p')
    Excluded "$Path" || Report "$Line"
done <"$Work/changes"
[ $Found -eq 0 ] && Pass "no file opened for writing or changed, outside the excluded platform caches"

# Sockets: only local (AF_UNIX) ones, and each for a named purpose.
if grep -E '^[0-9]+ +socket(pair)?\(' "$Trace" | grep -v 'AF_UNIX'; then
    Report "a socket other than a local (AF_UNIX) one"
fi
# The X server: the display connection, by its abstract or its file socket.
X11='sun_path=@?"/tmp/\.X11-unix/X[0-9]+"'
# The one-copy guard: a listening socket in the abstract namespace, which
# touches no file.
Guard='sun_path=@"org\.voltmere\.Voltmere/instance/'
while IFS= read -r Line; do
    case $Line in
        *connect\(*) printf '%s\n' "$Line" | grep -qE "AF_UNIX, $X11|AF_UNIX, $Guard" || Report "$Line" ;;
        *bind\(*) printf '%s\n' "$Line" | grep -qE "AF_UNIX, $Guard" || Report "$Line" ;;
    esac
done <<TRACE
$(grep -E '^[0-9]+ +(connect|bind)\(' "$Trace")
TRACE
if grep -E '^[0-9]+ +(sendto|sendmsg|sendmmsg)\(' "$Trace" | grep -E 'AF_INET|AF_INET6|AF_PACKET'; then
    Report "data sent to a network address"
fi
[ $Found -eq 0 ] && Pass "sockets: the X display connection and the abstract one-copy guard only"

# And what a write would have left behind: the test's own home and runtime
# directory hold nothing but the excluded caches.
find "$HOME" "$XDG_RUNTIME_DIR" -mindepth 1 >"$Work/left" || true
while IFS= read -r Path; do
    Excluded "$Path" || Report "left behind: $Path"
done <"$Work/left"
[ $Found -eq 0 ] && Pass "home and runtime directory left empty"

[ $Found -eq 0 ] || Fail "the program wrote something (see above; trace in $Trace)"

# A battery opened from the command line, a current changed, Ctrl+S, Esc.
# What may be written: the battery (through a temporary file beside it,
# named or unnamed, renamed or linked over it) and the recent list in the
# settings folder (with QSettings' lock and temporary files there).
Bank="$Work/bank.voltmere"
cat >"$Bank" <<'BATTERY'
{
  "format": "voltmere-battery",
  "version": 1,
  "law": "tests",
  "tests": [{"amperes": 10, "hours": 9.5}, {"amperes": 2, "hours": 60}]
}
BATTERY
Settings="$XDG_CONFIG_HOME/Voltmere"
SaveTrace="$Work/trace-save"
rm -f "$SaveTrace"
strace -f -qq -e trace=%file,%network -o "$SaveTrace" "$Program" "$Bank" 2>>"$Work/voltmere.log" &
Traced=$!
Started="$Traced $Started"
BankTitle="bank.voltmere — Voltmere"
Main=$(WindowNamed "bank\.voltmere — Voltmere") || Fail "no window titled \"$BankTitle\" under strace"
xdotool windowfocus --sync "$Main"
# The battery's law is its tests: their page shows, the first current in focus.
Expect "the first test's current" "10" "$(FieldText)"
Keys ctrl+a; Type 12
Expect "the window's title once changed" "bank.voltmere* — Voltmere" "$(xdotool getwindowname "$Main")"
Keys ctrl+s
Expect "the window's title once saved" "$BankTitle" "$(xdotool getwindowname "$Main")"
grep -q '"amperes": 12' "$Bank" || Fail "the saved battery does not hold the current typed: $(cat "$Bank")"
Pass "the battery holds the current typed"
Keys Escape
Status=0
wait "$Traced" || Status=$?
Expect "the traced program ends with status" "0" "$Status"
[ -s "$SaveTrace" ] || Fail "strace wrote no trace of the save"

# The paths a save may write: the battery, its folder (where an unnamed
# temporary file is made), a temporary file beside it; the settings folder
# and what is in it; an open descriptor's name, through which an unnamed
# file is linked where it goes (the target is checked as its own path).
Saving() {
    case $1 in
        "$Bank" | "$Bank".* | "$Work" | "$Work"/.bank.voltmere*) return 0 ;;
        "$XDG_CONFIG_HOME" | "$Settings" | "$Settings"/*) return 0 ;;
        /proc/self/fd/[0-9]*) return 0 ;;
    esac
    Excluded "$1"
}
# Every path a line names.
Paths() { printf '%s\n' "$1" | grep -oE '"[^"]*"' | sed 's/^"//; s/"$//'; }

grep -E '^[0-9]+ +(open|openat|openat2|creat)\(' "$SaveTrace" | grep -E 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|creat\(' \
    | grep -vE '\) += -1 ' >"$Work/save-writes" || true
grep -E '^[0-9]+ +(mkdir|mkdirat|rename|renameat|renameat2|link|linkat|symlink|symlinkat|unlink|unlinkat|rmdir|chmod|fchmodat|chown|lchown|fchownat|truncate|mknod|mknodat|utime|utimes|utimensat|futimesat|setxattr|lsetxattr|removexattr|lremovexattr)\(' "$SaveTrace" \
    | grep -E '\) += 0$' >>"$Work/save-writes" || true
while IFS= read -r Line; do
    for Path in $(Paths "$Line"); do
        Saving "$Path" || Report "$Line"
    done
done <"$Work/save-writes"
grep -qE "\"$Bank\"" "$Work/save-writes" || Fail "the trace shows no write of the battery"
grep -qE "\"$Settings/Voltmere.conf\"" "$Work/save-writes" || Fail "the trace shows no write of the recent list"
[ $Found -eq 0 ] && Pass "a save writes the battery and the recent list, nothing else"
find "$HOME" "$XDG_RUNTIME_DIR" -mindepth 1 >"$Work/left" || true
while IFS= read -r Path; do
    case $Path in
        "$XDG_CONFIG_HOME" | "$Settings" | "$Settings/Voltmere.conf") ;;
        *) Excluded "$Path" || Report "left behind: $Path" ;;
    esac
done <"$Work/left"
Left=$(cd "$Work" && ls -A | grep -E '^\.?bank\.voltmere.' || true)
[ -z "$Left" ] || Report "left beside the battery: $Left"
grep -q "bank.voltmere" "$Settings/Voltmere.conf" || Report "the recent list does not name the battery"
[ $Found -eq 0 ] && Pass "left behind: the battery and the settings file with the recent list"
[ $Found -eq 0 ] || Fail "a save wrote something else (see above; trace in $SaveTrace)"
