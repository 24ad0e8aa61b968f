#!/bin/bash
# The mingw-wine build's test command (its CMAKE_CROSSCOMPILING_EMULATOR): runs a test program
# through scripts/wine_run.sh and runs it once more only when Wine ended it without running it -
# a failure with no output at all from the program, as Wine has done here now and then. A run
# that printed anything ran: its failure stands, so an assertion that fails now and then is seen.
#   wine_run_retry_unstarted.sh PREFIX PROGRAM [ARGS...]
#   wine_run_retry_unstarted.sh PREFIX --stop       as wine_run.sh
set -u
wine_run=$(cd "$(dirname "$0")/../scripts" && pwd)/wine_run.sh
prefix=$1
[[ ${2-} == --stop ]] && exec "$wine_run" "$@"

out=$(mktemp) err=$(mktemp) || exit 1
trap 'rm -f -- "$out" "$err"' EXIT

# run: one run, its output passed on as it comes and kept to be looked at. Nothing but the
# program's output goes to Wine: the wineserver it may start outlives the run, and a copy of this
# script's output in it would keep the caller waiting for the end of that output.
run() {
    local status tee_out tee_err
    exec 5> >(exec tee -- "$out")
    tee_out=$!
    exec 6> >(exec tee -- "$err" >&2 5>&-)
    tee_err=$!
    "$wine_run" "$@" >&5 2>&6 5>&- 6>&-
    status=$?
    exec 5>&- 6>&-
    wait "$tee_out" "$tee_err"
    return "$status"
}

# Nothing of the program's own: wine_run.sh's line on how Wine ended it does not count.
nothing_printed() { [[ ! -s $out ]] && ! grep -qv '^wine_run: ' "$err"; }

run "$@"
status=$?
if ((status != 0)) && nothing_printed; then
    echo "wine_run_retry_unstarted: ${2##*/} under Wine ended with status $status and no output" \
        "(in $prefix), as when Wine does not start it: running it once more" >&2
    run "$@"
    status=$?
    echo "wine_run_retry_unstarted: the second run of ${2##*/} ended with status $status" >&2
fi
exit "$status"
