#!/bin/bash
# Runs a Windows program of the mingw-wine build under Wine, in that build's
# own prefix (never the user's): CMake's emulator for test discovery and for
# ctest. The first run boots the prefix and leaves its wineserver running
# with the services started, their output going to a log: otherwise every
# test's first Wine process would start them again, they would inherit
# ctest's output pipe and ctest would wait for them.
#   wine_run.sh PREFIX PROGRAM [ARGS...]   run PROGRAM in PREFIX
#   wine_run.sh PREFIX --stop              end PREFIX's wineserver
set -euo pipefail
prefix=$1
shift
# shellcheck source=../tests/wine_program/wine_environment.sh
source "$(dirname "$0")/../tests/wine_program/wine_environment.sh"
wine_environment "$prefix"
unset DISPLAY WAYLAND_DISPLAY

if [[ ${1:-} == --stop ]]; then
  [[ -d $WINEPREFIX ]] || exit 0
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  exit 0
fi

mkdir -p "$WINEPREFIX"
{
  flock 9
  # Exit status 2: this prefix's server runs already. What stays running
  # keeps neither the lock nor the caller's output.
  started=0 server_status=0
  wineserver -p >>"$prefix/wineboot.log" 2>&1 9>&- && started=1 || server_status=$?
  if ((!started && server_status != 2)); then
    echo "wine_run: wineserver -p ended with status $server_status, see $prefix/wineboot.log" >&2
    exit 1
  fi
  if ((started)); then
    if ! timeout 120 wineboot -i >>"$prefix/wineboot.log" 2>&1 9>&-; then
      echo "wine_run: wineboot failed, see $prefix/wineboot.log" >&2
      exit 1
    fi
  fi
} 9>"$prefix/.lock"
# Not exec'd, so that a run that fails says how Wine ended it: a failure
# with no output of the program's own is otherwise no clue at all.
status=0
wine "$@" || status=$?
((status == 0)) || echo "wine_run: ${1##*/} under Wine ended with status $status" >&2
exit "$status"
