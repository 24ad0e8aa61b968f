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

# A private mount namespace: the serial ports hidden, a read-only folder.
if [[ ${OSTREL_CASE_ISOLATED:-} != 1 ]]; then
  OSTREL_CASE_ISOLATED=1 exec unshare --mount --propagation private "$0" "$@"
fi
source "$here/wine_environment.sh"
hide_serial_ports

readonly CAPTION="Ostrel CDMA modem"
work=$(mktemp -d /tmp/ostrel-wine-case.XXXXXX)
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

# --- the program, Wine and the display -----------------------------------------------------------

program=$work/program
mkdir -p "$program"
unzip -q "$zip" -d "$program" || fail "cannot unpack $zip"
cp -a "$booted/wine" "$work/wine"
wine_environment "$work"
local_app_data=$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local  # Wine's user is the Unix user

# shellcheck source=../support/xvfb.sh
. "$here/../support/xvfb.sh"
start_xvfb "$work/xvfb.log" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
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
window=  # the X window of the last caption waited for
window_of() { xdotool search --name "^$1\$" 2>/dev/null | head -1; }
shown() {  # shown CAPTION: waits for its window; sets window
  local caption=$1
  # Generous: Wine's first window after its server starts is slow on a loaded machine.
  within 45 eval 'window=$(window_of "$caption"); [[ -n $window ]]' || fail "no window \"$caption\""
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
relay() {  # relay: the router behind 127.0.0.1, what it sends kept in $work/sent
  python3 "$here/router_relay.py" 127.0.0.1 "$ROUTER_HOST" "$work/sent" 60 >"$work/relay.log" 2>&1 &
  within 10 grep -qs listening "$work/relay.log" || fail "the relay did not start"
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
    [[ -z $(window_of "$CAPTION") ]] || fail "a window stayed" ;;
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
    finished 2 ;;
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
    hidden_run() {
      timeout 90 wine "$work/hidden_station_run.exe" "$program/Ostrel_CDMA.exe" "$@" </dev/null >"$work/out" 2>"$work/err"
    }
    hidden_run host.127.0.0.1 "uziv.$ROUTER_USER" "heslo.$ROUTER_PASSWORD" pripoj
    status=$?
    [[ $status == 2 ]] || fail "exit status $status, expected 2 (254: it waited)"
    # (in the system's code page: the words without accents are compared)
    grep -q "^Ostrel_CDMA: Vypr" "$work/err" && grep -q "^Ostrel_CDMA: Provedte kontrolu parametru" "$work/err" ||
      fail "no message on standard error"
    hidden_run "${login[@]}" pripoj
    status=$?
    [[ $status == 0 ]] || fail "exit status $status, expected 0"
    within 10 restarted || fail "dial was not restarted" ;;
  installed)
    msiexec /i "$msi"
    installed_whole
    [[ $(entries) == "$version" ]] || fail "Apps & Features: \"$(entries)\", expected one entry $version"
    publisher_is "Ostrel CDMA developers" || fail "no publisher in the entry"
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
    launch "${login[@]}" pripoj
    finished 0
    within 10 restarted || fail "the installed program did not restart dial" ;;
  upgrade-remove)
    msiexec /i "$msi"
    # What the user keeps: the stored login and a transcript.
    timeout 20 wine reg add 'HKCU\Software\Ostrel_CDMA' /v Host /d 10.9.8.7 /f >/dev/null || fail "cannot store a setting"
    mkdir -p "$local_app_data/Ostrel_CDMA" && echo kept >"$local_app_data/Ostrel_CDMA/kept.txt"
    # A newer build: the same files, the next version, the same source.
    IFS=. read -r major minor patch <<<"$version"
    newer=$major.$minor.$((patch + 1))
    mkdir "$work/newer" && unzip -q "$zip" -d "$work/newer" && cp "$here/../../app/windows/ostrel_cdma.ico" "$work/newer/" ||
      fail "cannot stage the newer build"
    (cd "$work/newer" && wixl -a x64 -D "Version=$newer" -D SourceDir=. -o "$work/newer.msi" \
      "$here/../../packaging/windows/ostrel_cdma.wxs") >"$work/wixl.log" 2>&1 || fail "wixl: $(cat "$work/wixl.log")"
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
  console)
    # Typed at a prompt: "Ostrel_CDMA" is Ostrel_CDMA.com, which waits for the
    # program, shows its lines and gives its status; no box waits for a
    # click although the desktop is visible.
    at_prompt() {  # at_prompt COMMAND: one cmd line in the program's folder, its output in $work/out
      (cd "$program" && timeout 60 wine cmd /c "$1") </dev/null >"$work/out" 2>&1
      tr -d '\r' <"$work/out" >"$work/lines"
      echo "> $1"
      sed "s/^/  /" "$work/lines"
    }
    at_prompt "Ostrel_CDMA host.127.0.0.1 uziv.$ROUTER_USER heslo.$ROUTER_PASSWORD pripoj & echo status %ERRORLEVEL%"
    [[ $(tail -1 "$work/lines") == "status 2" ]] || fail "not the refused run's status: $(cat "$work/lines")"
    # (in the system's code page: the words without accents are compared)
    grep -aq "^Ostrel_CDMA: Vypr" "$work/lines" || fail "the message is not on the console: $(cat "$work/lines")"
    [[ -z $(window_of Error) && -z $(window_of "$CAPTION") ]] || fail "a window showed"
    # The lines in the order the program wrote them: the ignored parameter
    # first, then where the usage is; the action beside it does not run.
    at_prompt "Ostrel_CDMA pripojit host.127.0.0.1 pripoj & echo status %ERRORLEVEL%"
    [[ $(grep -an . "$work/lines" | grep -am1 -i "pripojit" | cut -d: -f1) == 1 &&
       $(grep -an . "$work/lines" | grep -am1 "Ostrel_CDMA --help" | cut -d: -f1) == 2 &&
       $(tail -1 "$work/lines") == "status 1" ]] ||
      fail "not in order: $(cat "$work/lines")"
    # At a real console (Wine's, on a terminal) rather than redirected: the
    # program writes to the console handles it was handed.
    (cd "$program" && timeout 60 script -qfec "wine cmd /c \"Ostrel_CDMA host.127.0.0.1 pripoj & echo status %ERRORLEVEL%\"" /dev/null) \
      </dev/null >"$work/out" 2>&1
    # The console draws a blank as a cursor move: compared without blanks.
    tr -d '\r' <"$work/out" | sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g; s/ //g' >"$work/lines"
    echo "> on a console:"
    sed "s/^/  /" "$work/lines"
    grep -aq "^Ostrel_CDMA:Vypr" "$work/lines" && [[ $(tail -1 "$work/lines") == status2 ]] ||
      fail "not on the console: $(cat "$work/lines")"
    at_prompt "Ostrel_CDMA ${login[*]} pripoj & echo status %ERRORLEVEL%"
    [[ $(tail -1 "$work/lines") == "status 0" ]] || fail "not the restart's status: $(cat "$work/lines")"
    within 10 restarted || fail "dial was not restarted"
    at_prompt "Ostrel_CDMA --help"
    for word in Ostrel_CDMA.com registru HKEY_CURRENT_USER %LOCALAPPDATA% %ERRORLEVEL%; do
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
