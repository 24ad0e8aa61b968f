# shellcheck shell=bash
# Sourced by the cases of the Windows program (program_case.sh, window_case.sh)
# once they have set `work` (their folder) and `case`: the clean-up at exit, the
# failure report, the router's log and the bounded wait they all use.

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
