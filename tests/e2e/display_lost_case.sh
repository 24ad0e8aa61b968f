#!/bin/bash
# The X server dies under a window connected to the test router: the close
# sequence still runs without a box (the login typed in the window stored,
# the transcript written, the connection ended), the program says why on
# standard error and ends with status 1.
#   display_lost_case.sh PROGRAM    (run by with_router.sh)
set -u
program=$1
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
    echo "SKIP: no Xvfb or xdotool"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=../support/checks.sh
. "$(dirname "$0")/../support/checks.sh"
# shellcheck source=../support/window_session.sh
. "$(dirname "$0")/../support/window_session.sh"
give_up() { echo "FAIL: $*"; [[ -s $work/err ]] && echo "stderr: $(cat "$work/err")"; exit 1; }

# In a folder of its own, where the window's transcript goes.
mkdir -p "$work/bin"
cp "$program" "$work/bin/Ostrel_CDMA"
start_session "$work" || give_up "no session"
trap 'kill -KILL "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
# The program never ends by itself here: whatever happens, not for long.
launch_in_session "$work" 60 "$work/bin/Ostrel_CDMA"

window_shown "$pid" || give_up "no window (or the program ended before it showed)"

# A login typed into the window's fields (the address field has the focus),
# then Enter: connect.
xdotool windowfocus --sync "$window" || give_up "the window took no focus"
type_login "$ROUTER_HOST" "$ROUTER_USER" "$ROUTER_PASSWORD"
xdotool key Return

# Connected and logged in: the router's shell counts the window's session.
connected() { ss -Htn state established "dst $ROUTER_HOST:23" | grep -q .; }
for _ in $(seq 100); do connected && break; sleep 0.1; done
connected || give_up "the window did not connect"
sleep 1  # the router's greeting and the login's dialogue

kill -KILL "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
wait "$pid"
status=$?

[[ $status == 1 ]] || fail "ended with $status, not 1"
grep -q "^Ostrel_CDMA: The X11 connection broke" "$work/err" || fail "no word of the display: $(cat "$work/err")"
[[ -s $work/config/Ostrel_CDMA/settings ]] || fail "the login was not stored"
transcripts=("$work/bin/"*.txt)
if [[ -f ${transcripts[0]} ]]; then
    grep -qi "login" "${transcripts[0]}" || fail "the transcript lacks the router's login: $(cat "${transcripts[0]}")"
else
    fail "no transcript beside the program: $(ls -A "$work/bin")"
fi
for _ in $(seq 50); do connected || break; sleep 0.1; done
connected && fail "the connection outlived the program"

# The stored login is the one typed: an unattended run with it alone
# restarts the router.
before=$(grep -c '^dial start' "$ROUTER_LOG")
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
    XDG_DATA_HOME="$work/data" timeout 30 "$work/bin/Ostrel_CDMA" pripoj </dev/null 2>>"$work/err"
status=$?
[[ $status == 0 ]] || fail "the stored login did not restart the router: status $status"
for _ in $(seq 50); do (($(grep -c '^dial start' "$ROUTER_LOG") > before)) && break; sleep 0.1; done
(($(grep -c '^dial start' "$ROUTER_LOG") > before)) || fail "dial was not started with the stored login"

checks_done "display lost"
