#!/bin/bash
# Makes a booted Wine prefix in DIR/wine (with DIR/home as its HOME) for the
# Windows program's cases to copy. A program run in a prefix that is still
# new shares Wine's first-time setup (DLL registrations in the background,
# seconds long): its run then takes the setup's time, and if the setup is
# cut, the prefix lacks parts (the crypto providers: the password cannot be
# protected). Booting once, to the end, keeps each case's time its own.
#   boot_prefix.sh DIR
# Runs without network and with the machine's serial ports hidden; the
# copies run their own server, never this one.
set -euo pipefail
dir=$1
[[ $EUID -eq 0 ]] || { echo "boot_prefix: SKIP: needs root for its namespaces" >&2; exit 77; }
if [[ ${OSTREL_BOOT_ISOLATED:-} != 1 ]]; then
  rm -rf "$dir"
  mkdir -p "$dir/home"
  export OSTREL_BOOT_ISOLATED=1
  exec unshare --net --mount --propagation private "$0" "$@"
fi
source "$(dirname "$0")/wine_environment.sh"
hide_serial_ports
wine_environment "$dir"
unset DISPLAY
timeout 120 wineboot -i >"$dir/boot.log" 2>&1
timeout 60 wineserver -w
# Wine writes the registry files when its server ends; they must be there.
[[ -s $WINEPREFIX/system.reg && -s $WINEPREFIX/user.reg ]] || { echo "no registry in $WINEPREFIX" >&2; exit 1; }
timeout 20 wine reg query 'HKLM\Software\Microsoft\Cryptography\Defaults\Provider' >/dev/null ||
  { echo "the prefix has no crypto providers" >&2; exit 1; }
timeout 60 wineserver -k || true
timeout 60 wineserver -w
