#!/bin/bash
# The X server dies under the window while the login cannot be stored (a
# file put where the settings folder goes once the window shows): nobody is left to read a box, so the
# store's error goes to standard error after the program's name, and the
# program ends with status 1 within the close sequence's bound.
# Usage: display_lost_close_fails.sh PROGRAM
set -u
program=$1
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
    echo "SKIP: no Xvfb or xdotool"
    exit 77
fi
# shellcheck source=../support/window_session.sh
. "$(dirname "$0")/../support/window_session.sh"
# shellcheck source=../support/checks.sh
. "$(dirname "$0")/../support/checks.sh"
own_network_or_skip "$@"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
start_session "$work" || exit 1
trap 'kill -KILL "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT

launch_in_session "$work" 30 "$program"

# Shown: the program follows its display from now on.
window_shown "$pid" || { echo "FAIL: no window; stderr: $(cat "$work/err")"; exit 1; }
echo "not a folder" >"$work/config/Ostrel_CDMA"

kill -KILL "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
lost=$SECONDS
wait "$pid"
status=$?
took=$((SECONDS - lost))

[[ $status == 1 ]] || fail "ended with $status, not 1"
# The close sequence's bound is 5 s (app/window/termination.h).
((took <= 5)) || fail "ended $took s after the display was lost"
grep -q "^Ostrel_CDMA: The X11 connection broke" "$work/err" || fail "no word of the display"
grep -q "^Ostrel_CDMA: .*$work/config/Ostrel_CDMA" "$work/err" ||
    fail "the failed store was not said on standard error"
[[ -f $work/config/Ostrel_CDMA ]] || fail "the file in the settings folder's place changed"
echo "stderr:"
cat "$work/err"
checks_done "display lost, close failed"
