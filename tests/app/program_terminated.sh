#!/bin/bash
# The program itself told to end by SIGTERM while its window is open: the
# close sequence stores the login (a first run's initial texts here) and the
# program ends with 128 + 15.
# Usage: program_terminated.sh PROGRAM
set -u
program=$1
command -v Xvfb >/dev/null || { echo "SKIP: no Xvfb"; exit 77; }
home=$(mktemp -d)
# A window is made only where a person could see it: a display of its own.
# shellcheck source=../support/xvfb.sh
. "$(dirname "$0")/../support/xvfb.sh"
trap 'rm -rf "$home"' EXIT
start_xvfb "$home/xvfb.log" || { echo "Xvfb did not start: $(cat "$home/xvfb.log")"; exit 1; }
trap 'kill $xvfb_pid 2>/dev/null; rm -rf "$home"' EXIT
mkdir -m 700 "$home/runtime"
# The session bus is one nobody runs: no D-Bus auto-launch.
XDG_RUNTIME_DIR=$home/runtime \
  DBUS_SESSION_BUS_ADDRESS=unix:path=$home/runtime/bus \
  HOME=$home/home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data "$program" &
pid=$!
# Sent once the program handles SIGTERM itself (bit 15 of SigCgt).
tries=0
caught() {
  mask=$(sed -n 's/^SigCgt:[[:space:]]*//p' /proc/$pid/status 2>/dev/null)
  [ -n "$mask" ] && [ $((0x$mask & 16384)) -ne 0 ]
}
until caught; do
  tries=$((tries + 1))
  if [ $tries -gt 200 ]; then echo "the program never took SIGTERM"; kill -KILL $pid; exit 1; fi
  sleep 0.05
done
kill -TERM $pid
# Bounded: the program's own bound is 5 s.
( sleep 15; kill -KILL $pid ) >/dev/null 2>&1 &
watchdog=$!
wait $pid
status=$?
kill $watchdog 2>/dev/null
[ $status -eq 143 ] || { echo "exit status $status, not 143"; exit 1; }
[ -s "$home/config/Ostrel_CDMA/settings" ] || { echo "the login was not stored"; exit 1; }
echo "ended with 143, login stored"
