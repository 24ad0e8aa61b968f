# shellcheck shell=bash
# Sourced by the cases of the Windows program (program_case.sh, window_case.sh)
# once they have set `work` (their folder), `zip`, `booted` and `case`: the
# clean-up at exit, the failure report, the router's log, the bounded wait
# they all use, the wait for a window by its caption (shown), and their
# program, prefix and display (set_up_case).

xvfb_pid=
cleanup() {
  local status=$?
  if [[ -n ${WINEPREFIX:-} && -d $WINEPREFIX ]]; then
    timeout 20 wineserver -k >/dev/null 2>&1
    timeout 20 wineserver -w >/dev/null 2>&1
  fi
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  mountpoint -q "$work/program" && umount "$work/program"
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
fail() {
  echo "FAIL [$case]: $*"
  for f in "$work"/out "$work"/err; do [[ -s $f ]] && echo "${f##*/}: $(cat "$f")"; done
  echo "router log:"
  cat "$ROUTER_LOG"
  exit 1
}
log_of() { grep -c "^$1 " "$ROUTER_LOG" 2>/dev/null || true; }
# within SECONDS COMMAND...: COMMAND comes true within SECONDS.
within() {
  local tries=$(($1 * 10))
  shift
  until "$@"; do
    ((tries-- > 0)) || return 1
    sleep 0.1
  done
}

window=  # the X window of the last caption waited for
window_of() { xdotool search --name "^$1\$" 2>/dev/null | head -1; }
shown() {  # shown CAPTION: waits for its window; sets window
  local caption=$1
  # Generous: Wine's first window after its server starts is slow on a loaded machine.
  within 45 eval 'window=$(window_of "$caption"); [[ -n $window ]]' || fail "no window \"$caption\""
}

# set_up_case: the zip unpacked into `program` (work/program), a copy of the
# booted prefix with Wine's environment, `local_app_data` in it, and Xvfb.
set_up_case() {
  program=$work/program
  mkdir -p "$program"
  unzip -q "$zip" -d "$program" || fail "cannot unpack $zip"
  cp -a "$booted/wine" "$work/wine"
  wine_environment "$work"
  local_app_data=$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local  # Wine's user is the Unix user
  # shellcheck source=../support/xvfb.sh
  . "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
  start_xvfb "$work/xvfb.log" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
}
