#!/bin/bash
# The program itself told to end by SIGTERM while its window is open: the
# close sequence stores the login (a first run's initial texts here) and the
# program ends with 128 + 15. A close stuck outside the event loop (a file
# system that stops answering in the store's flush) cannot be ended by the
# loop's own bound: the alarm ends the program, at twice that bound. A
# window an unattended run left open after it failed (its error box
# answered with Enter) ends with 128 + 15 too, not with the run's status.
# Usage: program_terminated.sh PROGRAM STUCK_FLUSH_LIBRARY
set -u
program=$1 stuck_flush=$2
command -v Xvfb >/dev/null || { echo "SKIP: no Xvfb"; exit 77; }
command -v xdotool >/dev/null || { echo "SKIP: no xdotool"; exit 77; }
# shellcheck source=../support/window_session.sh
. "$(dirname "$0")/../support/window_session.sh"
# shellcheck source=../support/checks.sh
. "$(dirname "$0")/../support/checks.sh"
own_network_or_skip "$@"

# case | what is preloaded | status | at most this many seconds after SIGTERM
#      | the program's parameters
cases=(
    "usual||143|7|"
    "close stuck in a flush|$stuck_flush|$((128 + 14))|12|"
    "after a failed unattended run||143|7|host.127.0.0.1 uziv.u heslo.p pripoj"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name preload expected bound parameters <<<"$entry"
    echo "== $name"
    work=$(mktemp -d)
    start_session "$work" || { rm -rf "$work"; exit 1; }
    # A sanitized build refuses a library preloaded ahead of its runtime.
    # shellcheck disable=SC2086  # the parameters are words
    "${session[@]}" LD_PRELOAD="$preload" OSTREL_STUCK_UNDER="$work/config/" \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" "$program" \
        $parameters </dev/null >/dev/null 2>"$work/err" &
    pid=$!
    tries=0
    until handles_sigterm $pid; do
        tries=$((tries + 1))
        if ((tries > 200)); then fail "$name: the program never took SIGTERM"; kill -KILL $pid; break; fi
        # The failed run's error box comes before the window takes signals.
        [[ -n $parameters ]] && ((tries % 10 == 0)) && xdotool key Return 2>/dev/null
        sleep 0.05
    done
    kill -TERM $pid
    started=$SECONDS
    # Bounded whatever the program does.
    (sleep 30; kill -KILL $pid) >/dev/null 2>&1 &
    watchdog=$!
    wait $pid
    status=$?
    took=$((SECONDS - started))
    kill $watchdog 2>/dev/null
    wait $watchdog 2>/dev/null
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    ((status == expected)) || fail "$name: exit status $status, not $expected: $(cat "$work/err")"
    ((took <= bound)) || fail "$name: ended $took s after SIGTERM, more than $bound"
    if [[ -z $preload && -z $parameters ]]; then
        [[ -s $work/config/Ostrel_CDMA/settings ]] || fail "$name: the login was not stored"
    fi
    rm -rf "$work"
done
checks_done "program terminated"
