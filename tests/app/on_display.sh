#!/bin/bash
# Runs a test program on a virtual X display of its own through Qt's xcb
# platform; with --window-manager under openbox, which frames the windows as
# a desktop does (OSTREL_WINDOW_FRAMED=1 tells the program so).
#   on_display.sh [--window-manager] PROGRAM [ARGS...]
set -u
manager=
if [[ ${1:-} == --window-manager ]]; then
  manager=openbox
  shift
fi
for tool in Xvfb xdotool xprop $manager; do
  command -v "$tool" >/dev/null || { echo "SKIP: no $tool"; exit 77; }
done
work=$(mktemp -d)
xvfb_pid= manager_pid=
cleanup() {
  [[ -n $manager_pid ]] && kill "$manager_pid" 2>/dev/null && wait "$manager_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=../support/xvfb.sh
. "$(dirname "$0")/../support/xvfb.sh"
start_xvfb "$work/xvfb.log" || { echo "Xvfb did not start: $(cat "$work/xvfb.log")"; exit 1; }
mkdir -m 700 "$work/runtime" "$work/home"
# Nobody's session bus: no D-Bus auto-launch, for the manager and the program.
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/runtime/bus XDG_RUNTIME_DIR=$work/runtime
framed=0
if [[ -n $manager ]]; then
  # Its own home: no configuration but its built-in one.
  HOME=$work/home XDG_CONFIG_HOME=$work/home/.config openbox --sm-disable >"$work/manager.log" 2>&1 &
  manager_pid=$!
  # Ready once it names itself on the root window (at most 10 s).
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    kill -0 "$manager_pid" 2>/dev/null || break
    sleep 0.1
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    { echo "openbox did not start: $(cat "$work/manager.log")"; exit 1; }
  framed=1
fi
QT_QPA_PLATFORM=xcb OSTREL_WINDOW_FRAMED=$framed "$@"
