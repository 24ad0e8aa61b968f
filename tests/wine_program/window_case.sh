#!/bin/bash
# One case of the Windows program's window under Wine, driven from the
# keyboard as a user does, on a virtual X display of its own, against the
# test router (run by with_router.sh, so in the client's network namespace).
# The program is the one from the zip, unpacked into an empty folder.
#   window_case.sh ZIP BOOTED_PREFIX_DIR CASE
# Cases:
#   enter          Tab to a button and Enter (Return or the keypad's) presses it:
#                  "&Spojit", "&Připojit / restart" twice, "&Odpojit", ">>"
#   czech-buttons  "Zavřít bez uložení?" answers to "a" (&Ano) and "n" (&Ne), not to "y"
#   outer-size     Windows reports the window 274 pixels wide outside, 405 unfolded
set -u
zip=$1 booted=$2 case=$3
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=wine_environment.sh
source "$here/wine_environment.sh"
# A private mount namespace: the serial ports hidden, a read-only folder.
isolate_case "$@"

readonly CAPTION="Ostrel CDMA modem" BOX=Ostrel_cdma
work=$(mktemp -d /tmp/ostrel-wine-window.XXXXXX)
# shellcheck source=case_frame.sh
source "$here/case_frame.sh"

# --- the program, Wine and the display -----------------------------------------------------------

set_up_case

# This prefix's server starts here, in the client's namespace, before any
# other Wine process of it: the program's sockets are made in the server.
wineserver -p >/dev/null 2>&1 || fail "wineserver did not start"
timeout 60 wineboot -i >"$work/boot.log" 2>&1 || fail "wineboot: $(cat "$work/boot.log")"
# The first program after the server's start also starts Wine's desktop.
timeout 60 wine "$program/Ostrel_CDMA.exe" --version >"$work/version" 2>&1 ||
  fail "the program does not start: $(cat "$work/version")"

# --- driving the program -------------------------------------------------------------------------

program_pid=
launch() {  # launch ARGS...: the program in the background
  timeout 120 wine "$program/Ostrel_CDMA.exe" "$@" </dev/null >"$work/out" 2>"$work/err" &
  program_pid=$!
}
finished() {  # finished EXPECTED_STATUS: the program ends with it within 20 s
  local status
  within 20 eval '! kill -0 $program_pid 2>/dev/null' || fail "the program did not end within 20 s"
  wait "$program_pid"
  status=$?
  [[ $status == "$1" ]] || fail "exit status $status, expected $1"
}
x_width() { xwininfo -id "$window" | awk '/Width:/{print $2}'; }
# The window's client area is the X window (Wine without a window manager).
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
type_into() {  # type_into X Y TEXT: replaces a field's text
  click "$1" "$2"
  xdotool key ctrl+a
  xdotool type --delay 10 "$3"
}
keys() {  # keys CAPTION KEY...: the pointer over the window gives it the keyboard
  shown "$1"
  shift
  xdotool mousemove --window "$window" 5 5
  xdotool key --delay 100 "$@"
}
# Places in the main window (client coordinates of the buttons' and fields' middles).
readonly UNFOLD_BUTTON=(116 19) ADDRESS_FIELD=(207 28) USER_FIELD=(219 50) PASSWORD_FIELD=(219 72)
relay() {  # relay: the router behind 127.0.0.1, what it sends kept in $work/sent
  python3 "$here/router_relay.py" 127.0.0.1 "$ROUTER_HOST" "$work/sent" 90 >"$work/relay.log" 2>&1 &
  within 10 grep -qs listening "$work/relay.log" || fail "the relay did not start"
}
logged_in() { grep -q ']\$ ' "$work/sent" 2>/dev/null; }
fill_login() {  # fill_login: the relay's address and the router's login in the fields
  shown "$CAPTION"
  type_into "${ADDRESS_FIELD[@]}" 127.0.0.1
  type_into "${USER_FIELD[@]}" "$ROUTER_USER"
  type_into "${PASSWORD_FIELD[@]}" "$ROUTER_PASSWORD"
}
# counted STOPS STARTS: the router's log holds that many dial stops (each
# with a pppd stop) and dial starts (the router's own first start included).
counted() { [[ $(log_of "dial stop") == "$1" && $(log_of "pppd stop") == "$1" && $(log_of "dial start") == "$2" ]]; }
expect_counts() {  # expect_counts STOPS STARTS WHAT
  within 10 counted "$1" "$2" ||
    fail "$3: dial stopped $(log_of "dial stop") times, started $(log_of "dial start") times, expected $1 and $2"
  sleep 1  # time for a wrong press to show
  counted "$1" "$2" || fail "$3: then dial stopped $(log_of "dial stop") times, started $(log_of "dial start") times"
}
# window_size CAPTION: the window's outer and client size as Windows reports them.
window_size() { timeout 20 wine "$work/window_size.exe" "$1" 2>>"$work/err" | tr -d '\r'; }
outer_width_is() { [[ $(window_size "$CAPTION" | cut -d' ' -f1) == "$1" ]]; }

# --- the cases -----------------------------------------------------------------------------------

start=$EPOCHREALTIME
case $case in
  enter)
    relay
    launch
    fill_login
    # Back in "IP:"; Jméno:, Heslo:, then "&Spojit".
    click "${ADDRESS_FIELD[@]}"
    keys "$CAPTION" Tab Tab Tab Return
    within 20 logged_in || fail "Enter on \"&Spojit\" did not log in"
    sleep 1  # the prompt reaches the window: the actions come on
    # The folded panel's controls are passed over: next is the restart.
    keys "$CAPTION" Tab Return
    expect_counts 1 2 "Enter on \"&Připojit / restart\""
    # The focus came back to the restart with the router's prompt.
    keys "$CAPTION" KP_Enter
    expect_counts 2 3 "the keypad's Enter on \"&Připojit / restart\" again"
    keys "$CAPTION" Tab KP_Enter
    expect_counts 3 3 "the keypad's Enter on \"&Odpojit\""
    folded=$(x_width)
    keys "$CAPTION" Tab Return
    within 10 eval '(($(x_width) > folded))' || fail "Enter on \">>\" did not unfold the panel: $(x_width) wide"
    keys "$CAPTION" alt+F4
    finished 0 ;;
  czech-buttons)
    # No transcript can be written (the program's folder read-only, a file
    # where the data folder would be): every close fails, and the next one asks.
    mount --bind "$program" "$program" && mount -o remount,bind,ro "$program" || fail "cannot make $program read-only"
    mkdir -p "$local_app_data" && echo blocked >"$local_app_data/Ostrel_CDMA"
    relay
    launch
    fill_login
    keys "$CAPTION" Return
    within 20 logged_in || fail "the router's prompt did not come"
    sleep 0.5  # the prompt's piece reaches the transcript as it is scanned
    keys "$CAPTION" alt+F4
    shown "$BOX"  # the failed close's error
    keys "$BOX" Return
    within 10 eval '[[ -z $(window_of "$BOX") ]]' || fail "the error box did not close on Enter"
    keys "$CAPTION" alt+F4
    shown "$BOX"
    question=$window
    # "y" would answer an English "&Yes".
    keys "$BOX" y
    sleep 2
    [[ $(window_of "$BOX") == "$question" && -n $(window_of "$CAPTION") ]] || fail "\"y\" answered \"Zavřít bez uložení?\""
    # "n": No, the close runs again and fails again.
    keys "$BOX" n
    within 10 eval 'box=$(window_of "$BOX"); [[ -n $box && $box != "$question" ]]' ||
      fail "\"n\" did not answer No (no new error box)"
    keys "$BOX" Return
    within 10 eval '[[ -z $(window_of "$BOX") ]]' || fail "the second error box did not close"
    keys "$CAPTION" alt+F4
    shown "$BOX"
    # "a": Yes, the window closes without storing.
    keys "$BOX" a
    within 10 eval '[[ -z $(window_of "$CAPTION") ]]' || fail "\"a\" did not close the window"
    finished 0 ;;
  outer-size)
    x86_64-w64-mingw32-gcc -municode -O2 -o "$work/window_size.exe" "$here/window_size.c" -luser32 ||
      fail "cannot build the size reader"
    launch
    shown "$CAPTION"
    within 10 outer_width_is 274 || fail "folded: outer and client size $(window_size "$CAPTION"), expected 274 wide outside"
    echo "folded: $(window_size "$CAPTION") (outer, client)"
    click "${UNFOLD_BUTTON[@]}"
    within 10 outer_width_is 405 || fail "unfolded: $(window_size "$CAPTION"), expected 405 wide outside"
    echo "unfolded: $(window_size "$CAPTION")"
    click "${UNFOLD_BUTTON[@]}"
    within 10 outer_width_is 274 || fail "folded again: $(window_size "$CAPTION"), expected 274 wide outside"
    keys "$CAPTION" alt+F4
    finished 0 ;;
  *)
    echo "unknown case $case"
    exit 2 ;;
esac
echo "PASS [$case] ($(echo "$EPOCHREALTIME - $start" | bc | cut -c1-5) s after the prefix's boot)"
