#!/bin/bash
# The program itself told to end by SIGTERM while its window is open: the
# close sequence stores the login (a first run's initial texts here) and the
# program ends with 128 + 15. The same for a window an unattended run left
# open after it failed: 128 + 15, not the run's own status.
# Usage: program_terminated.sh PROGRAM
set -u
program=$1
command -v Xvfb >/dev/null || { echo "SKIP: no Xvfb"; exit 77; }
command -v xdotool >/dev/null || { echo "SKIP: no xdotool"; exit 77; }
# The failed run must not reach any network: a namespace with none.
unshare -n true 2>/dev/null || { echo "SKIP: cannot make a network namespace"; exit 77; }
home=$(mktemp -d)
# A window is made only where a person could see it: a display of its own.
# shellcheck source=../support/xvfb.sh
. "$(dirname "$0")/../support/xvfb.sh"
trap 'rm -rf "$home"' EXIT
start_xvfb "$home/xvfb.log" || { echo "Xvfb did not start: $(cat "$home/xvfb.log")"; exit 1; }
trap 'kill $xvfb_pid 2>/dev/null; rm -rf "$home"' EXIT
mkdir -m 700 "$home/runtime"

# Bit 15 of SigCgt: the program handles SIGTERM itself.
caught() {
  mask=$(sed -n 's/^SigCgt:[[:space:]]*//p' /proc/$pid/status 2>/dev/null)
  [ -n "$mask" ] && [ $((0x$mask & 16384)) -ne 0 ]
}

# terminated NAME [PARAMETER...]: starts the program, waits until it handles
# SIGTERM (pressing Enter meanwhile, for the failed run's error box), sends
# it and expects 143.
terminated() {
  local name=$1 tries=0 status watchdog
  shift
  # The session bus is one nobody runs: no D-Bus auto-launch.
  XDG_RUNTIME_DIR=$home/runtime \
    DBUS_SESSION_BUS_ADDRESS=unix:path=$home/runtime/bus \
    HOME=$home/home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data \
    unshare -n "$program" "$@" 2>"$home/stderr" &
  pid=$!
  until caught; do
    tries=$((tries + 1))
    if [ $tries -gt 200 ]; then echo "$name: the program never took SIGTERM"; kill -KILL $pid; exit 1; fi
    [ $# -gt 0 ] && [ $((tries % 10)) -eq 0 ] && xdotool key Return 2>/dev/null
    sleep 0.05
  done
  kill -TERM $pid
  # Bounded: the program's own bound is 5 s.
  ( sleep 15; kill -KILL $pid ) >/dev/null 2>&1 &
  watchdog=$!
  wait $pid
  status=$?
  kill $watchdog 2>/dev/null
  [ $status -eq 143 ] || { echo "$name: exit status $status, not 143"; cat "$home/stderr"; exit 1; }
  echo "$name: ended with 143"
}

terminated "window"
[ -s "$home/config/Ostrel_CDMA/settings" ] || { echo "the login was not stored"; exit 1; }
echo "window: login stored"
terminated "window after a failed unattended run" host.127.0.0.1 uziv.u heslo.p pripoj
