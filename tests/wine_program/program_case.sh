#!/bin/bash
# One case of the Windows program under Wine, on a virtual X display of its
# own, against the test router (run by with_router.sh, so in the client's
# network namespace). The program is the one from the zip, unpacked into an
# empty folder, or for the installer's cases the one the installer (the .msi
# beside the zip) put in Program Files.
#   program_case.sh ZIP BOOTED_PREFIX_DIR CASE
set -u
zip=$1 booted=$2 case=$3
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=wine_environment.sh
source "$here/wine_environment.sh"
# A private mount namespace: the serial ports hidden, a read-only folder.
isolate_case "$@"

readonly CAPTION="Ostrel CDMA modem"
work=$(mktemp -d /tmp/ostrel-wine-case.XXXXXX)
# shellcheck source=case_frame.sh
source "$here/case_frame.sh"
# own_lines_only FILE: standard error (a scheduled run's log) holds the
# program's own lines only, each after its name; none of the toolkit's, such
# as the DPI awareness it could not set again after the manifest.
# (Wine's own "wine client error:" line, which a thread that ExitProcess
# ends inside a call to the server may print, is the emulator's, not the
# program's: Windows has none.)
own_lines_only() {
  local stray
  stray=$(tr -d '\r' <"$1" | grep -v '^Ostrel_CDMA: ' | grep -v '^wine client error:[0-9a-f]*: *$')
  [[ -z $stray ]] || fail "standard error holds more than the program's lines: $stray"
  ! grep -q 'DpiAwareness' "$1" || fail "standard error holds the toolkit's DPI line: $(cat "$1")"
}

# --- the program, Wine and the display -----------------------------------------------------------

set_up_case
touch "$work/started"  # what the case writes is newer than this

# This prefix's server starts here, in the client's namespace, before any
# other Wine process of it: the program's sockets are made in the server.
start_wine() {
  wineserver -p >/dev/null 2>&1 || fail "wineserver did not start"
  timeout 60 wineboot -i >"$work/boot.log" 2>&1 || fail "wineboot: $(cat "$work/boot.log")"
  # The first program after the server's start also starts Wine's desktop
  # (explorer.exe /desktop: 3 s here); then a run takes the program's own time.
  timeout 60 wine "$program/Ostrel_CDMA.exe" --help >"$work/help" 2>&1 && grep -q "^Pou.*: Ostrel_CDMA" "$work/help" ||
    fail "the program does not start: $(cat "$work/help")"
}
stop_wine() {
  timeout 20 wineserver -k >/dev/null 2>&1
  timeout 20 wineserver -w || fail "the prefix's server did not end"
}
start_wine

# --- driving the program -------------------------------------------------------------------------

program_pid=
launched=
program_locale=()  # the program's regional settings (Wine takes them from the locale)
program_exe=$program/Ostrel_CDMA.exe
launch() {  # launch ARGS...: the program in the background
  launched=$EPOCHREALTIME
  env "${program_locale[@]}" timeout 90 wine "$program_exe" "$@" </dev/null >"$work/out" 2>"$work/err" &
  program_pid=$!
}
finished() {  # finished EXPECTED_STATUS [SECONDS]: the program ends with it in time
  local limit=${2:-20} status
  within "$limit" eval '! kill -0 $program_pid 2>/dev/null' || fail "the program did not end within ${limit}s"
  wait "$program_pid"
  status=$?
  echo "the program ran $(echo "$EPOCHREALTIME - $launched" | bc | cut -c1-5) s, exit status $status"
  [[ $status == "$1" ]] || fail "exit status $status, expected $1"
}
# width_is OUTER_WIDTH: the window is that wide outside, its client area (the
# X window, below) inside Wine's frame of 4 pixels a side.
width_is() { [[ $(($(xwininfo -id "$window" | awk '/Width:/{print $2}') + 8)) == "$1" ]]; }
# The window's client area is the X window (Wine without a window manager).
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
type_into() {  # type_into X Y TEXT: replaces a field's text
  click "$1" "$2"
  xdotool key ctrl+a
  xdotool type --delay 10 "$3"
}
press() {  # press CAPTION KEY: the pointer over the window gives it the keyboard
  shown "$1"
  xdotool mousemove --window "$window" 5 5
  xdotool key "$2"
}
# closed_by CAPTION KEY: the key closes the window. Pressed again when the
# window stays: Wine gives the keyboard back to a window only once it has
# seen the box above it go, and a key sent before that on a loaded machine
# reaches no window at all. Each press again is told in the output.
closed_by() {
  local caption=$1 key=$2 attempt
  for attempt in 1 2 3; do
    press "$caption" "$key"
    within 8 eval '[[ -z $(window_of "$caption") ]]' && return 0
    echo "\"$caption\" still open $((attempt * 8)) s after $key"
  done
  fail "\"$caption\" did not close"
}
gone() { within 10 eval '[[ -z $(window_of "$1") ]]' || fail "\"$1\" did not close"; }
close_window() { closed_by "$1" alt+F4; }
close_box() { closed_by "$1" Return; }  # its default button
# Places in the main window (client coordinates of the buttons' and fields' middles).
readonly UNFOLD_BUTTON=(116 19) ADDRESS_FIELD=(207 28) USER_FIELD=(219 50) PASSWORD_FIELD=(219 72)
readonly CONNECT_BUTTON=(199 97) RESTART_BUTTON=(66 62) USB_OPEN_BUTTON=(328 57)
log_in() {  # log_in ADDRESS: types the login into the window and connects
  shown "$CAPTION"
  type_into "${ADDRESS_FIELD[@]}" "$1"
  type_into "${USER_FIELD[@]}" "$ROUTER_USER"
  type_into "${PASSWORD_FIELD[@]}" "$ROUTER_PASSWORD"
  click "${CONNECT_BUTTON[@]}"
}
login=("host.$ROUTER_HOST" "uziv.$ROUTER_USER" "heslo.$ROUTER_PASSWORD")
# restarted [N]: dial was restarted N times (1)
restarted() {
  local n=${1:-1}
  [[ $(log_of "dial stop") == "$n" && $(log_of "dial start") == $((n + 1)) && $(log_of "pppd stop") == "$n" ]]
}
# relay: the router behind 127.0.0.1 for one connection, what it sends kept
# in $work/sent, what the program sends in $work/typed (neither file there
# before the connection).
relay() {
  rm -f "$work/sent" "$work/typed"
  python3 "$here/router_relay.py" 127.0.0.1 "$ROUTER_HOST" "$work/sent" 60 "$work/typed" >"$work/relay.log" 2>&1 &
  within 10 grep -qs listening "$work/relay.log" || fail "the relay did not start"
}
# typed_first LINE...: the program's first lines to the router (the Telnet
# commands taken out) are these, byte for byte (in ASCII with Python's
# escapes: 'p\xf8').
typed_first() {
  python3 - "$work/typed" "$@" <<'PY'
import re, sys
data = open(sys.argv[1], "rb").read()
data = re.sub(rb"\xff\xfa.*?\xff\xf0|\xff[\xfb-\xfe].|\xff[\xf0-\xf9]", b"", data, flags=re.S)
lines = data.split(b"\r\n")
wanted = [a.encode("ascii").decode("unicode_escape").encode("latin-1") for a in sys.argv[2:]]
if lines[:len(wanted)] != wanted:
    sys.exit(f"sent {lines[:len(wanted)]}, expected {wanted}")
PY
}
logged_in() { grep -q ']\$ ' "$work/sent" 2>/dev/null; }
transcripts() { find "$1" -maxdepth 1 -name '*.txt' -newer "$work/started" ! -name README.txt ! -name LICENSE.txt; }

# One transcript in FOLDER: named after today's short Czech date and the time,
# holding what the router sent.
check_transcript() {
  local folder=$1 files name pattern
  files=$(transcripts "$folder")
  [[ $(wc -l <<<"$files") == 1 && -n $files ]] || fail "expected one transcript in $folder: $(ls -A "$folder")"
  name=${files##*/}
  # Wine's Czech short date: "22. 12. 2026"; the time's ":" become ".".
  pattern="^$(date +'%-d\. %-m\. %Y') [0-9]{1,2}\.[0-9]{2}\.[0-9]{2}\.txt$"
  [[ $name =~ $pattern ]] ||
    fail "transcript name \"$name\" is not the Czech date and time"
  python3 "$here/transcript_matches.py" "$files" "$work/sent" || fail "transcript \"$name\" is not what the router sent"
  echo "transcript: ${files#"$WINEPREFIX"/}"
}

# --- at a command prompt ------------------------------------------------------------------------

# batch NAME LINES...: a batch file in the program's folder (cmd wants CR LF).
batch() {
  local name=$1 line
  shift
  { printf '@echo off\r\n'; for line in "$@"; do printf '%s\r\n' "$line"; done; } >"$program/$name"
}
# at_prompt COMMAND: COMMAND and its status from a batch file, the
# status on a line of its own: cmd expands %ERRORLEVEL% as it reads a
# line, so "COMMAND & echo %ERRORLEVEL%" would show the status from before.
# Its output, redirected, in $work/lines.
at_prompt() {
  batch at_prompt.cmd "$1" "echo status %ERRORLEVEL%"
  (cd "$program" && env "${program_locale[@]}" timeout 60 wine cmd /c at_prompt.cmd) </dev/null >"$work/out" 2>&1
  tr -d '\r' <"$work/out" >"$work/lines"
  echo "> $1"
  sed "s/^/  /" "$work/lines"
}
# on_console BATCH: the batch file on Wine's console on a terminal
# (script); what the terminal received in $work/lines, without blanks
# (the console draws a blank as a cursor move).
on_console() {
  (cd "$program" && env "${program_locale[@]}" timeout 60 script -qfec "wine cmd /c $1" /dev/null) \
    </dev/null >"$work/out" 2>&1
  tr -d '\r' <"$work/out" | sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g; s/ //g' >"$work/lines"
  echo "> $1 on a console:"
  sed "s/^/  /" "$work/lines"
}

# --- the installer -------------------------------------------------------------------------------

msi=${zip%.zip}.msi
version=${msi##*/Ostrel_CDMA-}
version=${version%-win64.msi}
installed='C:\Program Files\Ostrel CDMA'
installed_unix="$WINEPREFIX/drive_c/Program Files/Ostrel CDMA"
# The Start-menu shortcut: in the menu of all users on Windows; Wine's
# installer puts a per-machine package's there too into the user's menu.
shortcuts=("$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Ostrel CDMA.lnk"
  "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Ostrel CDMA.lnk")
shortcut_made() {  # one shortcut, to the installed program
  local made=() link
  for link in "${shortcuts[@]}"; do [[ -f $link ]] && made+=("$link"); done
  ((${#made[@]} == 1)) && { strings -a "${made[0]}"; strings -a -el "${made[0]}"; } | grep -q 'Program Files\\Ostrel CDMA\\Ostrel_CDMA.exe'
}
no_shortcut() { [[ ! -e ${shortcuts[0]} && ! -e ${shortcuts[1]} ]]; }
readonly INSTALLED_FILES=(Ostrel_CDMA.exe Ostrel_CDMA.com LICENSE.txt README.txt)
msiexec() {  # msiexec /i|/x UNIX_PATH: silently, as a deployment tool runs it
  local path
  path="Z:$(tr / '\\' <<<"$2")"
  timeout 120 wine msiexec "$1" "$path" /qn >"$work/msiexec.log" 2>&1 ||
    fail "msiexec $1 ${2##*/}: status $?: $(cat "$work/msiexec.log")"
}
# The DisplayVersion of every entry named "Ostrel CDMA" in Apps & Features, one a line.
entries() {
  timeout 20 wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null |
    tr -d '\r' | awk '
      /^HKEY_/ { if (name == "Ostrel CDMA") print shown; name = ""; shown = "" }
      $1 == "DisplayName" { name = substr($0, index($0, "REG_SZ") + 10) }
      $1 == "DisplayVersion" { shown = $3 }
      END { if (name == "Ostrel CDMA") print shown }'
}
publisher_is() {
  timeout 20 wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null |
    tr -d '\r' | grep -q "Publisher *REG_SZ *$1\$"
}
entry_value() {  # entry_value NAME: the value NAME of the entry "Ostrel CDMA"
  timeout 20 wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null |
    tr -d '\r' | awk -v wanted="$1" '
      /^HKEY_/ { if (ours) exit; ours = 0; value = "" }
      $1 == "DisplayName" && substr($0, index($0, "REG_SZ") + 10) == "Ostrel CDMA" { ours = 1 }
      $1 == wanted { value = $2 == "REG_DWORD" ? $3 : substr($0, index($0, $2) + length($2) + 4) }
      END { if (ours) print value }'
}
installed_whole() {
  local file
  for file in "${INSTALLED_FILES[@]}"; do
    [[ -f $installed_unix/$file ]] || fail "no $file in $installed: $(ls -A "$installed_unix" 2>&1)"
  done
  shortcut_made || fail "no Start-menu shortcut to the program: $(find "$WINEPREFIX/drive_c" -iname "Ostrel*.lnk")"
}

# --- the cases -----------------------------------------------------------------------------------

start=$EPOCHREALTIME
case $case in
  window)
    launch
    shown "$CAPTION"
    width_is 274 || fail "folded width $(xwininfo -id "$window" | awk '/Width:/{print $2}'), expected 274"
    click "${UNFOLD_BUTTON[@]}"
    within 10 width_is 405 || fail "unfolded width $(xwininfo -id "$window" | awk '/Width:/{print $2}'), expected 405"
    close_window "$CAPTION"
    finished 0 ;;
  restart)
    launch "${login[@]}" pripoj
    finished 0
    within 10 restarted || fail "dial was not restarted"
    [[ -z $(window_of "$CAPTION") ]] || fail "a window stayed"
    # As a task's log: the toolkit started (a display is there) and said nothing.
    [[ ! -s $work/err ]] || fail "a run that went well wrote on standard error: $(cat "$work/err")" ;;
  stop)
    launch "${login[@]}" odpoj
    finished 0
    within 10 eval '[[ $(log_of "dial stop") == 1 ]]' || fail "dial was not stopped"
    sleep 0.5  # time for a wrong restart to show
    [[ $(log_of "dial start") == 1 ]] || fail "dial was started again" ;;
  nothing-listening)
    launch host.127.0.0.1 "uziv.$ROUTER_USER" "heslo.$ROUTER_PASSWORD" pripoj
    close_box Error
    close_window "$CAPTION"
    finished 2
    grep -q '^Ostrel_CDMA: 127.0.0.1: ' "$work/err" || fail "no reason on standard error: $(cat "$work/err")"
    own_lines_only "$work/err" ;;
  stored-login)
    launch
    log_in "$ROUTER_HOST"
    within 20 eval 'ss -Htn state established "dport = :23" | grep -q .' || fail "no connection to the router"
    sleep 1  # the login dialogue
    click "${RESTART_BUTTON[@]}"
    within 10 restarted || fail "the window's restart button did not restart dial"
    close_window "$CAPTION"
    finished 0
    timeout 20 wine reg query 'HKCU\Software\Ostrel_CDMA' >"$work/reg" 2>&1 || fail "no key: $(cat "$work/reg")"
    for value in "Host *REG_SZ *$ROUTER_HOST" "Jmeno *REG_SZ *$ROUTER_USER" "Heslo *REG_BINARY *[0-9A-F]+"; do
      grep -Eq "^ +$value\\s*$" "$work/reg" || fail "no \"$value\" in: $(cat "$work/reg")"
    done
    # Nor the password's bytes as the stored value (the registry files keep it as hex).
    stored=$(awk '$1 == "Heslo" {print $3}' "$work/reg")
    for encoding in UTF-8 UTF-16LE; do
      clear_hex=$(printf %s "$ROUTER_PASSWORD" | iconv -t "$encoding" | od -An -tx1 | tr -d ' \n' | tr a-f A-F)
      [[ $stored != *"$clear_hex"* ]] || fail "Heslo holds the password in $encoding"
    done
    stop_wine  # the registry's files are written now
    python3 - "$WINEPREFIX" "$ROUTER_PASSWORD" <<'PY' || fail "the password is in the prefix in clear"
import os, sys
prefix, password = sys.argv[1], sys.argv[2]
needles = [password.encode(), password.encode("utf-16-le")]
found = [os.path.join(d, f) for d, _, files in os.walk(prefix) for f in files
         if not os.path.islink(os.path.join(d, f))
         and any(n in open(os.path.join(d, f), "rb").read() for n in needles)]
if found:
    sys.exit("\n".join(found))
PY
    start_wine
    launch pripoj
    finished 0
    within 10 restarted 2 || fail "the stored login did not restart dial" ;;
  transcript | transcript-unwritable-folder)
    program_locale=(LANG=cs_CZ.UTF-8 LC_ALL=cs_CZ.UTF-8)
    folder=$program
    if [[ $case == transcript-unwritable-folder ]]; then
      mount --bind "$program" "$program" && mount -o remount,bind,ro "$program" || fail "cannot make $program read-only"
      folder=$local_app_data/Ostrel_CDMA
    fi
    relay
    launch
    log_in 127.0.0.1
    within 20 logged_in || fail "the router's prompt did not come"
    sleep 0.5  # the prompt's piece reaches the transcript as it is scanned
    if [[ $case == transcript ]]; then
      close_window "$CAPTION"
    else
      press "$CAPTION" alt+F4
      close_box Ostrel_cdma  # where the transcript went, told in a box
      gone "$CAPTION"
    fi
    finished 0
    check_transcript "$folder"
    [[ $case == transcript || -z $(transcripts "$program") ]] || fail "a transcript in the read-only folder" ;;
  usb)
    python3 "$here/pty_modem.py" "$work/pty" "$work/modem" 60 &
    within 10 test -s "$work/pty" || fail "no pseudo-terminal"
    timeout 20 wine reg add 'HKLM\Software\Wine\Ports' /v COM1 /d "$(cat "$work/pty")" /f >/dev/null ||
      fail "cannot map COM1"
    stop_wine && start_wine  # the ports are made when the prefix boots
    relay
    launch
    log_in 127.0.0.1
    within 20 logged_in || fail "the router's prompt did not come"
    click "${UNFOLD_BUTTON[@]}"
    within 10 width_is 405 || fail "the panel did not unfold"
    click "${USB_OPEN_BUTTON[@]}"
    within 10 eval '[[ $(od -An -c "$work/modem") == *"A   T   E   0  \r"* ]]' ||
      fail "the modem got $(od -An -c "$work/modem"), not ATE0 CR"
    [[ $(od -An -tx1 "$work/modem" | tr -d ' \n') == 415445300d ]] || fail "the modem got more: $(od -An -c "$work/modem")"
    click "${RESTART_BUTTON[@]}"
    sleep 2  # time for a wrong restart to show
    [[ $(log_of "dial stop") == 0 ]] || fail "the router button acted after the port was used"
    close_window "$CAPTION"
    finished 0 ;;
  hidden-station)
    # As a task run "whether the user is logged on or not": no box can be
    # seen, so none may wait; the message goes to standard error.
    x86_64-w64-mingw32-gcc -municode -O2 -o "$work/hidden_station_run.exe" "$here/hidden_station_run.c" -luser32 ||
      fail "cannot build the launcher"
    hidden_run() {  # an English system: code page 1252
      LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 timeout 90 wine "$work/hidden_station_run.exe" "$program/Ostrel_CDMA.exe" "$@" \
        </dev/null >"$work/out" 2>"$work/err"
    }
    hidden_run host.127.0.0.1 "uziv.$ROUTER_USER" "heslo.$ROUTER_PASSWORD" pripoj
    status=$?
    [[ $status == 2 ]] || fail "exit status $status, expected 2 (254: it waited)"
    # A log file: UTF-8, whatever the system's code page (1252 here has no "š" or "č").
    tr -d '\r' <"$work/err" | grep -qx "Ostrel_CDMA: Vypršel čas spojení" &&
      grep -q "^Ostrel_CDMA: Provedte kontrolu parametru" "$work/err" ||
      fail "no message on standard error, in UTF-8: $(od -c "$work/err" | head -5)"
    own_lines_only "$work/err"
    hidden_run "${login[@]}" pripoj
    status=$?
    [[ $status == 0 ]] || fail "exit status $status, expected 0"
    within 10 restarted || fail "dial was not restarted" ;;
  installed)
    msiexec /i "$msi"
    installed_whole
    [[ $(entries) == "$version" ]] || fail "Apps & Features: \"$(entries)\", expected one entry $version"
    publisher_is "Ostrel CDMA developers" || fail "no publisher in the entry"
    # The entry's folder, and its size: the installed files' in KiB, rounded up.
    entry_value InstallLocation | grep -qx 'C:\\Program Files\\Ostrel CDMA\\\?' ||
      fail "InstallLocation is \"$(entry_value InstallLocation)\""
    size=$(cd "$installed_unix" && cat "${INSTALLED_FILES[@]}" | wc -c)
    [[ $(entry_value EstimatedSize) == $(printf '0x%x' $(((size + 1023) / 1024))) ]] ||
      fail "EstimatedSize is $(entry_value EstimatedSize), the files take $size bytes"
    # File properties: the publisher and the licence in the version resource.
    x86_64-w64-mingw32-gcc -municode -O2 -o "$work/version_strings.exe" "$here/version_strings.c" -lversion ||
      fail "cannot build the version reader"
    timeout 20 wine "$work/version_strings.exe" "$installed\\Ostrel_CDMA.exe" >"$work/version" 2>&1 ||
      fail "no version resource: $(cat "$work/version")"
    tr -d '\r' <"$work/version" >"$work/version_lines"
    grep -qx "CompanyName=Ostrel CDMA developers" "$work/version_lines" &&
      grep -qx "LegalCopyright=Copyright (C) [0-9]* Ostrel CDMA developers. GPL-3.0-or-later." "$work/version_lines" &&
      grep -qx "FileVersion=$version" "$work/version_lines" ||
      fail "version resource: $(cat "$work/version_lines")"
    program_exe="$installed\\Ostrel_CDMA.exe"
    # A user's folder there is not the program's to write: the transcript
    # goes to the user's data folder without a box.
    program_locale=(LANG=cs_CZ.UTF-8 LC_ALL=cs_CZ.UTF-8)
    relay
    launch
    log_in 127.0.0.1
    within 20 logged_in || fail "the router's prompt did not come"
    sleep 0.5  # the prompt's piece reaches the transcript as it is scanned
    close_window "$CAPTION"
    finished 0
    check_transcript "$local_app_data/Ostrel_CDMA"
    [[ -z $(transcripts "$installed_unix") ]] || fail "a transcript in $installed"
    program_locale=()
    # The commands docs/windows.md gives for a prompt, as a batch file on
    # another drive (Z:, the program's zip folder), with the login the
    # window stored.
    mapfile -t commands < <(awk '/^### From a command prompt/ { section = 1 }
      section && /^```bat/ { block = 1; next } block && /^```/ { exit } block' "$here/../../docs/windows.md")
    [[ ${commands[0]:-} == 'cd /d "'"$installed"'"' ]] || fail "the docs do not change to $installed first: ${commands[*]}"
    batch docs.cmd "${commands[@]}"
    relay
    (cd "$program" && timeout 60 wine cmd /c docs.cmd) </dev/null >"$work/out" 2>&1
    [[ $(tr -d '\r' <"$work/out" | tail -1) == 0 ]] || fail "the docs' commands: $(cat "$work/out")"
    within 10 restarted || fail "the docs' commands did not restart dial"
    launch "${login[@]}" pripoj
    finished 0
    within 10 restarted 2 || fail "the installed program did not restart dial" ;;
  upgrade-remove)
    msiexec /i "$msi"
    # What the user keeps: the stored login and a transcript.
    timeout 20 wine reg add 'HKCU\Software\Ostrel_CDMA' /v Host /d 10.9.8.7 /f >/dev/null || fail "cannot store a setting"
    mkdir -p "$local_app_data/Ostrel_CDMA" && echo kept >"$local_app_data/Ostrel_CDMA/kept.txt"
    # A newer build: the same files, the next version, the same source.
    IFS=. read -r major minor patch <<<"$version"
    newer=$major.$minor.$((patch + 1))
    mkdir "$work/newer" && unzip -q "$zip" -d "$work/newer" && cp "$here/../../app/resources/ostrel_cdma.ico" "$work/newer/" ||
      fail "cannot stage the newer build"
    cmake -D WIXL=wixl -D WXS="$here/../../packaging/windows/ostrel_cdma.wxs" -D "VERSION=$newer" \
      -D SOURCE_DIR="$work/newer" -D OUTPUT="$work/newer.msi" -P "$here/../../packaging/windows/make_msi.cmake" \
      >"$work/wixl.log" 2>&1 || fail "wixl: $(cat "$work/wixl.log")"
    echo "older" >"$installed_unix/README.txt"  # the newer one's own file must replace it
    msiexec /i "$work/newer.msi"
    installed_whole
    [[ $(entries) == "$newer" ]] || fail "after the upgrade Apps & Features holds \"$(entries)\", expected one entry $newer"
    cmp -s "$installed_unix/README.txt" "$work/newer/README.txt" || fail "the upgrade left the older files"
    timeout 60 wine "$installed\\Ostrel_CDMA.exe" --version >"$work/out" 2>&1 && grep -q "$version" "$work/out" ||
      fail "the upgraded program does not run: $(cat "$work/out")"
    msiexec /x "$work/newer.msi"
    [[ ! -e $installed_unix ]] || fail "left in $installed: $(find "$installed_unix")"
    no_shortcut || fail "the Start-menu shortcut stayed"
    [[ -z $(entries) ]] || fail "Apps & Features still holds \"$(entries)\""
    timeout 20 wine reg query 'HKCU\Software\Ostrel_CDMA' /v Host 2>/dev/null | grep -q 10.9.8.7 ||
      fail "the removal took the user's settings"
    [[ $(cat "$local_app_data/Ostrel_CDMA/kept.txt" 2>/dev/null) == kept ]] || fail "the removal took the user's transcripts" ;;
  parameters)
    # Parameters come as UTF-16 and become the bytes the router is sent by
    # the window's rule: the system's code page, 1250 on a Czech system.
    # (Run as from the console companion: no box waits.)
    program_locale=(LANG=cs_CZ.UTF-8 LC_ALL=cs_CZ.UTF-8 OSTREL_CDMA_CONSOLE=1)
    relay
    launch host.127.0.0.1 uziv.správce heslo.příliš€ pripoj
    finished 6 30  # the router has no such login
    typed_first 'spr\xe1vce' 'p\xf8\xedli\x9a\x80' || fail "not the code page's bytes"
    # A character the rule cannot carry: one line, status 1, nothing sent
    # (nothing listens on 127.0.0.1 now: a connection would end with 2).
    for entry in "en_US.UTF-8 1252 3 heslo heslo.příliš€" "cs_CZ.UTF-8 1250 3 heslo heslo.жук" \
      "cs_CZ.UTF-8 1250 3 heslo heslo.a😀b" "cs_CZ.UTF-8 1250 2 uziv uziv.жук"; do
      read -r locale code_page place key parameter <<<"$entry"
      program_locale=(LANG=$locale LC_ALL=$locale OSTREL_CDMA_CONSOLE=1)
      if [[ $key == heslo ]]; then launch host.127.0.0.1 uziv.admin "$parameter" pripoj; else launch host.127.0.0.1 "$parameter" pripoj; fi
      finished 1
      [[ $(tr -d '\r' <"$work/err") == "Ostrel_CDMA: parametr $place ($key) obsahuje znak, který kódování systému (kódová stránka $code_page) nezná: router by dostal jiné bajty, než byly zadány; nic se nespustilo" ]] ||
        fail "$parameter under $locale: $(cat "$work/err")"
    done
    # Typed into the window's password: the same rule; a box says so and
    # nothing is sent, until the password is one the rule carries.
    program_locale=(LANG=cs_CZ.UTF-8 LC_ALL=cs_CZ.UTF-8)
    relay
    launch
    shown "$CAPTION"
    type_into "${ADDRESS_FIELD[@]}" 127.0.0.1
    type_into "${USER_FIELD[@]}" "$ROUTER_USER"
    type_into "${PASSWORD_FIELD[@]}" "жук"
    click "${CONNECT_BUTTON[@]}"
    shown Ostrel_cdma
    sleep 1  # time for a wrong connection to show
    [[ ! -e $work/typed ]] || fail "the window connected with a password it cannot send"
    close_box Ostrel_cdma
    shown "$CAPTION"
    type_into "${PASSWORD_FIELD[@]}" "$ROUTER_PASSWORD"
    click "${CONNECT_BUTTON[@]}"
    within 20 logged_in || fail "the router's prompt did not come with the password corrected"
    typed_first "$ROUTER_USER" "$ROUTER_PASSWORD" || fail "the corrected login went out other than typed"
    close_window "$CAPTION"
    finished 0 ;;
  registry-values)
    # The login as other tools write it: strings as REG_EXPAND_SZ, the
    # password cleared to an empty REG_BINARY.
    stored() {  # stored NAME TYPE [DATA]
      timeout 20 wine reg add 'HKCU\Software\Ostrel_CDMA' /v "$1" /t "$2" ${3+/d "$3"} /f >/dev/null ||
        fail "cannot store $1"
    }
    stored Host REG_EXPAND_SZ 127.0.0.1
    stored Jmeno REG_EXPAND_SZ '%USERNAME%'
    stored Heslo REG_BINARY
    program_locale=(OSTREL_CDMA_CONSOLE=1)  # no box waits
    relay
    launch pripoj
    finished 6 30  # the router has no such login
    own_lines_only "$work/err"
    # The name as stored, "%USERNAME%" not this user's name; an empty password.
    typed_first '%USERNAME%' '' || fail "not the stored login"
    stored Host REG_EXPAND_SZ "$ROUTER_HOST"
    stored Jmeno REG_EXPAND_SZ "$ROUTER_USER"
    launch "heslo.$ROUTER_PASSWORD" pripoj
    finished 0
    within 10 restarted || fail "the stored REG_EXPAND_SZ login did not restart dial" ;;
  logoff)
    # At a logoff Windows asks (WM_QUERYENDSESSION), then says whether the
    # session ends (WM_ENDSESSION): a logoff another program cancels leaves
    # the program as it was; the close runs when the session ends.
    x86_64-w64-mingw32-gcc -municode -O2 -o "$work/logoff_messages.exe" "$here/logoff_messages.c" -luser32 ||
      fail "cannot build the logoff sender"
    logoff() {
      timeout 60 wine "$work/logoff_messages.exe" "$CAPTION" "$1" >"$work/logoff" 2>&1 ||
        fail "the logoff's messages ($1): $(cat "$work/logoff")"
      grep -q "may end: yes" "$work/logoff" || fail "the window refused the logoff: $(cat "$work/logoff")"
    }
    stored_host() { timeout 20 wine reg query 'HKCU\Software\Ostrel_CDMA' /v Host 2>/dev/null | grep -q "REG_SZ *$1"; }
    launch
    shown "$CAPTION"
    type_into "${ADDRESS_FIELD[@]}" 10.9.8.7
    logoff cancelled
    sleep 1  # time for a wrong close to show
    [[ -n $(window_of "$CAPTION") ]] && kill -0 "$program_pid" 2>/dev/null || fail "a cancelled logoff ended the program"
    ! stored_host 10.9.8.7 || fail "a cancelled logoff ran the close (the login is stored)"
    logoff ended
    finished 0 10
    stored_host 10.9.8.7 || fail "the session's end did not run the close: the login is not stored" ;;
  console)
    # Typed at a prompt, as the docs show it: "Ostrel_CDMA" is
    # Ostrel_CDMA.com, which waits for the program, shows its lines and gives
    # its status; no box waits for a click although the desktop is visible.
    # On a Czech system: code page 1250, the console's 852.
    program_locale=(LANG=cs_CZ.UTF-8 LC_ALL=cs_CZ.UTF-8)
    refused="Ostrel_CDMA host.127.0.0.1 uziv.$ROUTER_USER heslo.$ROUTER_PASSWORD pripoj"
    at_prompt "$refused"
    [[ $(tail -1 "$work/lines") == "status 2" ]] || fail "not the refused run's status: $(cat "$work/lines")"
    # Redirected: UTF-8, the letters as they are.
    grep -qx "Ostrel_CDMA: Vypršel čas spojení" "$work/lines" ||
      fail "the message is not there in UTF-8: $(od -c "$work/lines" | head -5)"
    [[ -z $(window_of Error) && -z $(window_of "$CAPTION") ]] || fail "a window showed"
    # The lines in the order the program wrote them: the ignored parameter
    # first, then where the usage is; the action beside it does not run.
    at_prompt "Ostrel_CDMA pripojit host.127.0.0.1 pripoj"
    [[ $(sed -n 1p "$work/lines") == 'Ostrel_CDMA: přeskočený parametr "pripojit" (není pripoj ani odpoj)' &&
       $(sed -n 2p "$work/lines") == "Ostrel_CDMA: nápověda: Ostrel_CDMA --help" &&
       $(tail -1 "$work/lines") == "status 1" ]] ||
      fail "not in order: $(cat "$work/lines")"
    # At a real console (Wine's, on a terminal): written as UTF-16, so the
    # terminal gets the letters whatever the console's code page.
    batch console.cmd "Ostrel_CDMA host.127.0.0.1 pripoj" "echo status %ERRORLEVEL%"
    on_console console.cmd
    grep -aqx "Ostrel_CDMA:Vypršelčasspojení" "$work/lines" && [[ $(tail -1 "$work/lines") == status2 ]] ||
      fail "not on the console with its letters: $(cat "$work/lines")"
    # A log, as the docs' batch file keeps one: UTF-8 whole; `type` shows it
    # once the console's code page is UTF-8 (chcp 65001).
    batch log.cmd "$refused >> ostrel.log 2>&1" "echo exit status %ERRORLEVEL% >> ostrel.log"
    (cd "$program" && env "${program_locale[@]}" timeout 60 wine cmd /c log.cmd) </dev/null >/dev/null 2>&1
    tr -d '\r' <"$program/ostrel.log" | grep -qx "Ostrel_CDMA: Vypršel čas spojení" &&
      [[ $(tr -d '\r' <"$program/ostrel.log" | tail -1) == "exit status 2 " ]] ||  # echo keeps the blank before >>
      fail "the log is not the run's lines in UTF-8: $(od -c "$program/ostrel.log" | head -5)"
    batch show_log.cmd "chcp 65001 >nul" "type ostrel.log"
    on_console show_log.cmd
    grep -aqx "Ostrel_CDMA:Vypršelčasspojení" "$work/lines" || fail "type does not show the log's letters"
    at_prompt "Ostrel_CDMA ${login[*]} pripoj"
    [[ $(tail -1 "$work/lines") == "status 0" ]] || fail "not the restart's status: $(cat "$work/lines")"
    within 10 restarted || fail "dial was not restarted"
    at_prompt "Ostrel_CDMA --help"
    for word in Ostrel_CDMA.com registru HKEY_CURRENT_USER %LOCALAPPDATA% %ERRORLEVEL% Plánovače; do
      grep -aqF "$word" "$work/lines" || fail "the help does not name $word: $(cat "$work/lines")"
    done
    for word in DISPLAY /usr/bin XDG_DATA_HOME; do
      ! grep -aqF "$word" "$work/lines" || fail "the Windows help names $word"
    done ;;
  *)
    echo "unknown case $case"
    exit 2 ;;
esac
echo "PASS [$case] ($(echo "$EPOCHREALTIME - $start" | bc | cut -c1-5) s after the prefix's boot)"
