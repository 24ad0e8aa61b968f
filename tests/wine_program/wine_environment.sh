# shellcheck shell=bash
# Sourced by the Windows tests' scripts (scripts/wine_run.sh too): one environment for every
# Wine process of a test, and the machine's serial ports out of its reach.

# wine_environment DIR: the prefix DIR/wine, HOME DIR/home (none of the
# user's files), quiet, no Mono or Gecko installers, no menu entries.
wine_environment() {
  export WINEPREFIX=$1/wine HOME=$1/home
  export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
  export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  mkdir -p "$HOME"
}

# Wine maps COM1... to the machine's /dev/ttyS0...: in this (private) mount
# namespace they are /dev/null, so nothing can open a real port.
hide_serial_ports() {
  local device
  for device in /dev/ttyS* /dev/ttyUSB* /dev/ttyACM*; do
    [[ -e $device ]] && mount --bind /dev/null "$device"
  done
  return 0
}

# isolate_case ARGS...: runs the calling script again, with ARGS, in a
# private mount namespace of its own, and there hides the serial ports;
# called before the script makes anything, as it runs twice.
isolate_case() {
  if [[ ${OSTREL_CASE_ISOLATED:-} != 1 ]]; then
    OSTREL_CASE_ISOLATED=1 exec unshare --mount --propagation private "$0" "$@"
  fi
  hide_serial_ports
}
