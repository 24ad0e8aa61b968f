# shellcheck shell=bash
# Sourced by tests that run the program's window as a person's session has
# it, under a virtual X display of the test's own (xvfb.sh).
#   own_network_or_skip ARGS...  runs the script again in a network namespace
#                                of its own (the program must reach nothing);
#                                exits 77, a skip, where none can be made
#   start_session WORK           starts Xvfb and sets `session`, the env
#                                command with WORK's home, configuration,
#                                data and runtime folders, no Wayland and a
#                                session bus nobody runs; fails with 1
#   launch_in_session WORK SECONDS PROGRAM
#                                starts PROGRAM in the session, standard error
#                                to WORK/err, sets `pid`; kills it after
#                                SECONDS whatever happens, and at exit kills
#                                it and Xvfb and removes WORK
#   window_shown PID             waits at most 10 s for the program's window,
#                                sets `window`; false when none shows or the
#                                process PID ended first
#   type_login HOST USER PASSWORD
#                                types them into the window's three fields as
#                                a person does, from the address field (which
#                                has the focus) on; presses nothing after
#   handles_sigterm PID          true once the process handles SIGTERM itself
own_network_or_skip() {
  [[ -n ${OSTREL_OWN_NETWORK:-} ]] && return 0
  unshare -n true 2>/dev/null || { echo "SKIP: cannot make a network namespace"; exit 77; }
  exec unshare -n env OSTREL_OWN_NETWORK=1 bash "$0" "$@"
}

start_session() {
  local work=$1
  # shellcheck source=xvfb.sh
  . "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
  mkdir -p "$work/home" "$work/config" "$work/data"
  mkdir -m 700 "$work/runtime"
  start_xvfb "$work/xvfb.log" || { echo "Xvfb did not start: $(cat "$work/xvfb.log")"; return 1; }
  session=(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work/home"
    XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
    DBUS_SESSION_BUS_ADDRESS="unix:path=$work/runtime/bus")
}

launch_in_session() {
  local work=$1 seconds=$2 program=$3
  "${session[@]}" "$program" </dev/null >/dev/null 2>"$work/err" &
  pid=$!
  (sleep "$seconds"; kill -KILL "$pid") >/dev/null 2>&1 &
  watchdog=$!
  # shellcheck disable=SC2064  # the values of now
  trap "kill $watchdog 2>/dev/null; kill -KILL $pid $xvfb_pid 2>/dev/null; rm -rf $(printf %q "$work")" EXIT
}

window_shown() {
  local pid=$1
  window=
  for _ in $(seq 100); do
    window=$(xdotool search --name '^Ostrel CDMA modem$' 2>/dev/null | head -1)
    [[ -n $window ]] && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

type_login() {
  local place
  for place in 1 2 3; do
    xdotool key --clearmodifiers ctrl+a BackSpace
    xdotool type --delay 20 "${!place}"
    ((place == 3)) || xdotool key Tab
  done
}

# Bit 15 of SigCgt.
handles_sigterm() {
  local mask
  mask=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$1/status" 2>/dev/null)
  [[ -n $mask ]] && (((0x$mask & 16384) != 0))
}
