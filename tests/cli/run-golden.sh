#!/bin/sh
# The command-line tool's behaviour as data: each case under the golden
# directory is a set of files sharing a name, run through the real program.
#
#   NAME.args      the arguments, one per line (an empty line is an empty
#                  argument); or NAME.args.sh, a script that prints them
#   NAME.in        standard input; or NAME.in.sh, a script that prints it;
#                  /dev/null when neither is there
#   NAME.out       the expected standard output (or NAME.out.sh printing it);
#                  empty when neither is there
#   NAME.err       the expected standard error; empty when missing
#   NAME.status    the expected exit status; 0 when missing
#   NAME.redirect  stdout-closed, stdout-full or stdin-closed: run with that
#                  descriptor closed or on /dev/full
#
# The locale is C unless NAME.locale names another.
# Usage: run-golden.sh PEUKERT GOLDEN_DIR [CASE...]
set -u
peukert=$1
dir=$2
shift 2
only="$*"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

produce() { # produce FILE-WITHOUT-SUFFIX SUFFIX DEFAULT-FILE TARGET
    if [ -f "$1.$2" ]; then
        cp "$1.$2" "$4"
    elif [ -f "$1.$2.sh" ]; then
        sh "$1.$2.sh" >"$4"
    else
        cp "$3" "$4"
    fi
}

cases=0
failed=0
for spec in "$dir"/*.args "$dir"/*.args.sh; do
    [ -e "$spec" ] || continue
    name=${spec%.sh}
    name=${name%.args}
    case=$(basename "$name")
    if [ -n "$only" ] && ! echo " $only " | grep -q " $case "; then
        continue
    fi
    cases=$((cases + 1))
    produce "$name" args /dev/null "$work/args"
    produce "$name" in /dev/null "$work/in"
    produce "$name" out /dev/null "$work/expected-out"
    produce "$name" err /dev/null "$work/expected-err"
    expected_status=$(cat "$name.status" 2>/dev/null || echo 0)
    redirect=$(cat "$name.redirect" 2>/dev/null || echo none)
    locale=$(cat "$name.locale" 2>/dev/null || echo C)

    set --
    while IFS= read -r argument; do
        set -- "$@" "$argument"
    done <"$work/args"
    : >"$work/out"
    case $redirect in
        none) LC_ALL=$locale "$peukert" "$@" <"$work/in" >"$work/out" 2>"$work/err" ;;
        stdout-closed) LC_ALL=$locale "$peukert" "$@" <"$work/in" >&- 2>"$work/err" ;;
        stdout-full) LC_ALL=$locale "$peukert" "$@" <"$work/in" >/dev/full 2>"$work/err" ;;
        stdin-closed) LC_ALL=$locale "$peukert" "$@" <&- >"$work/out" 2>"$work/err" ;;
        *) echo "$case: unknown redirect '$redirect'" >&2; exit 2 ;;
    esac
    status=$?

    problems=""
    [ "$status" = "$expected_status" ] || problems="$problems exit status $status, expected $expected_status;"
    cmp -s "$work/out" "$work/expected-out" || problems="$problems standard output differs;"
    cmp -s "$work/err" "$work/expected-err" || problems="$problems standard error differs;"
    if [ -n "$problems" ]; then
        failed=$((failed + 1))
        echo "FAIL $case:$problems"
        for stream in out err; do
            if ! cmp -s "$work/$stream" "$work/expected-$stream"; then
                diff "$work/expected-$stream" "$work/$stream" | cut -c1-200 | head -20 | sed "s/^/  $stream: /"
            fi
        done
    else
        echo "ok   $case"
    fi
done
echo "$cases cases, $failed failed"
[ "$cases" -gt 0 ] && [ "$failed" -eq 0 ]
