#!/bin/bash
# The program's window half is a module it loads only when a window may show:
# a run nobody sees maps no Qt Gui or Widgets; the module is found beside the
# program or in its installed private folder; without it the program says so
# in one line and ends with status 1.
# Usage: window_module.sh PROGRAM MODULE INSTALLED_FOLDER (relative to the program's)
set -u
program=$1 module=$2 installed=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=../support/checks.sh
. "$(dirname "$0")/../support/checks.sh"
mkdir -p "$work/bin" "$work/home"
cp "$program" "$work/bin/Ostrel_CDMA"
# A display nobody serves: the module, once loaded, falls back to a platform
# that shows nothing and says so.
display=:$((RANDOM % 1000 + 5000))
[[ ! -e /tmp/.X11-unix/X${display#:} ]] || { echo "display $display exists"; exit 1; }
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME=$work/home XDG_CONFIG_HOME=$work/home \
        XDG_DATA_HOME=$work/home "$@"
}

echo "== headless: no window toolkit mapped"
# Refused at once on loopback: the run ends by itself.
loaded=$(run LD_DEBUG=libs "$work/bin/Ostrel_CDMA" host.127.0.0.1 odpoj 2>&1 |
    sed -n 's/.*calling init: //p')
grep -q 'libQt6Network' <<<"$loaded" || fail "the run did not get as far as the network: $loaded"
if grep -E 'libQt6(Gui|Widgets)' <<<"$loaded"; then fail "a run nobody sees loaded the window toolkit"; fi

echo "== no module"
errors=$(run DISPLAY=$display "$work/bin/Ostrel_CDMA" 2>&1 >/dev/null)
status=$?
[[ $status == 1 ]] || fail "without the module it ended with $status, not 1"
[[ $(wc -l <<<"$errors") == 1 && $errors == "Ostrel_CDMA: the window cannot be shown: "* ]] ||
    fail "without the module it said: $errors"

echo "== module in the installed folder"
mkdir -p "$work/bin/$installed"
cp "$module" "$work/bin/$installed/"
errors=$(run DISPLAY=$display "$work/bin/Ostrel_CDMA" 2>&1 >/dev/null)
status=$?
[[ $status == 1 && $errors == *"the display cannot be opened"* ]] ||
    fail "with the module installed it ended with $status and said: $errors"

echo "== a module that cannot be loaded"
echo "not a library" >"$work/bin/${module##*/}"
errors=$(run DISPLAY=$display "$work/bin/Ostrel_CDMA" 2>&1 >/dev/null)
status=$?
[[ $status == 1 && $(wc -l <<<"$errors") == 1 && $errors == *"${module##*/}"* ]] ||
    fail "a broken module beside it: status $status, said: $errors"

checks_done "window module"
