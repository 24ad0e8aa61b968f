#!/bin/bash
# Unattended runs of the program against the test router, with no display
# or one nobody can see: checks their exit status, their time and what they
# said.
#   unattended_case.sh PROGRAM CASE VERSION    (run by with_router.sh)
set -u
program=$1 case=$2 version=$3
log_of() { grep -c "^$1 " "$ROUTER_LOG" 2>/dev/null || true; }
fail() { echo "FAIL [$case, display $display]: $*"; echo "stderr: $(cat "$err")"; echo "router log:"; cat "$ROUTER_LOG"; exit 1; }

home=$(mktemp -d)
out=$(mktemp)
err=$(mktemp)
trap 'kill ${watchers[@]+"${watchers[@]}"} 2>/dev/null; rm -rf "$err" "$out" "$home" "$home".*' EXIT
login=("host.$ROUTER_HOST" "uziv.$ROUTER_USER" "heslo.$ROUTER_PASSWORD")
# Nothing listens there: a connection is refused at once.
refused=(host.127.0.0.1 "uziv.$ROUTER_USER")

# Displays nobody can see, as variables on top of none at all: no display
# (as under cron), platforms that show nothing, displays that cannot be
# opened (nothing at :59, xcb without DISPLAY, Wayland without its plugin).
declare -A displays=(
  [none]=""
  [offscreen]="QT_QPA_PLATFORM=offscreen"
  [minimal]="QT_QPA_PLATFORM=minimal"
  [xcb-without-display]="QT_QPA_PLATFORM=xcb"
  [display-fails]="DISPLAY=:59"
  [wayland-without-plugin]="WAYLAND_DISPLAY=wayland-59"
)
display=none

launch() {  # launch ARGS...: sets status, elapsed (seconds) and ended (the time it ended)
  local start=$EPOCHREALTIME
  # shellcheck disable=SC2086  # the display's variables are words
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ${displays[$display]} \
    HOME="$home" XDG_CONFIG_HOME="$home/config" \
    timeout 90 "$program" "$@" </dev/null >"$out" 2>"$err"
  status=$?
  ended=$EPOCHREALTIME
  elapsed=$(echo "$ended - $start" | bc)
}

within() { (( $(echo "$elapsed >= $1 && $elapsed <= $2" | bc) )) || fail "took ${elapsed}s, expected $1..$2s"; }

run() {  # run EXPECTED_STATUS MIN_S MAX_S ARGS...
  local expected=$1 min=$2 max=$3
  shift 3
  launch "$@"
  [[ $status == "$expected" ]] || fail "exit status $status, expected $expected"
  within "$min" "$max"
}

restarted() { [[ $(log_of "dial stop") == "$1" && $(log_of "dial start") == $(($1 + 1)) && $(log_of "pppd stop") == "$1" ]]; }
# The stand-ins log as they go, each in its own time: wait for all of it.
restarted_times() { for _ in $(seq 100); do restarted "$1" && return 0; sleep 0.1; done; return 1; }
said() { grep -qF -- "$1" "$err" || fail "no message \"$1\""; }
untouched() { sleep 0.3; [[ $(log_of "dial stop") == 0 ]] || fail "it touched the router"; }
stored_nothing() { [[ -z $(ls -A "$home") ]] || fail "an unattended run stored something: $(ls -AR "$home")"; }

# A relay between the program and the router keeps what each side sent: the
# program connects to it at relayed_host.
relayed_host=127.0.0.1
start_relay() {
  python3 "$(dirname "$0")/../wine_program/router_relay.py" "$relayed_host" "$ROUTER_HOST" \
    "$home.router-sent" 60 "$home.client-sent" >"$home.relay" 2>&1 &
  relay=$!
  for _ in $(seq 100); do grep -q listening "$home.relay" && return 0; sleep 0.05; done
  fail "the relay did not start: $(cat "$home.relay")"
}
# The relay ends with the connection: its records are complete then.
relay_done() { if [[ -n ${relay-} ]]; then wait "$relay"; relay=; fi; }
# The text the router sent through the relay goes to $home.router-text.
router_text() { python3 "$(dirname "$0")/telnet_lines.py" "$home.router-sent" >"$home.router-text"; }
# answered_as_asked PASSWORD [TIMES [PASSWORD_TIMES]]: the program sent the
# user name at each login prompt and PASSWORD at each password prompt, and
# nothing else as either; the router asked for the user name TIMES times and
# for the password PASSWORD_TIMES (or TIMES) times, when given.
answered_as_asked() {
  relay_done
  local asked_user asked_password sent_user sent_password
  router_text
  asked_user=$(grep -ao "router login: " "$home.router-text" | wc -l)
  asked_password=$(grep -ao "Password: " "$home.router-text" | wc -l)
  read -r sent_user sent_password < <(python3 "$(dirname "$0")/telnet_lines.py" \
    "$home.client-sent" "$ROUTER_USER" "$1")
  [[ $sent_user == "$asked_user" && $sent_password == "$asked_password" ]] ||
    fail "asked for the user name $asked_user and the password $asked_password times, sent them $sent_user and $sent_password times"
  [[ -z ${2-} || ($asked_user == "$2" && $asked_password == "${3-$2}") ]] ||
    fail "the router asked $asked_user and $asked_password times, expected $2 and ${3-$2}"
}
# The lines the program sent through the relay, one a line (once relay_done).
sent_lines() { python3 "$(dirname "$0")/telnet_lines.py" "$home.client-sent" --lines; }
# never_sent TEXT...: no byte sequence the program sent holds any TEXT.
never_sent() {
  relay_done
  local text
  for text; do ! grep -aqF -- "$text" "$home.client-sent" || fail "it sent \"$text\""; done
}
# stamp_when FILE TEXT COUNT NAME: in the background, the time at which FILE
# (a relay's record, written as it comes) first holds TEXT COUNT times goes
# to $home.NAME; at most 60 s.
watchers=()
stamp_when() {
  local file=$1 text=$2 count=$3 stamp=$home.$4
  for _ in $(seq 3000); do
    (($(grep -aoF -- "$text" "$file" 2>/dev/null | wc -l) >= count)) && { echo "$EPOCHREALTIME" >"$stamp"; break; }
    sleep 0.02
  done &
  watchers+=($!)
}
# stamp NAME: the time stamp_when took (waiting up to 1 s for its next look).
stamp() {
  for _ in $(seq 50); do [[ -s $home.$1 ]] && break; sleep 0.02; done
  [[ -s $home.$1 ]] || fail "the relay's record never showed the $1"
  cat "$home.$1"
}
seconds_between() { echo "$2 - $1" | bc; }

case $case in
  windowless-*)
    # A run nobody can see ends by itself with its status, its messages on
    # standard error, whether it succeeds or fails.
    display=${case#windowless-}
    [[ -v "displays[$display]" ]] || { echo "unknown display $display"; exit 2; }
    # In a folder of its own, where a window's transcript would land.
    bin=$(mktemp -d)
    trap 'rm -rf "$err" "$out" "$home" "$bin"' EXIT
    cp "$program" "$bin/Ostrel_CDMA"
    program=$bin/Ostrel_CDMA
    run 0 0 15 "${login[@]}" pripoj
    restarted_times 1 || fail "dial was not restarted"
    [[ ! -s $err ]] || fail "unexpected message"
    run 2 0 5 "${refused[@]}" pripoj
    said "Vypršel čas spojení"
    ! grep -q "qt\.qpa" "$err" || fail "the toolkit's messages came through"
    [[ $(ls -A "$bin") == Ostrel_CDMA ]] || fail "a transcript was kept: $(ls -A "$bin")"
    stored_nothing ;;
  help-among-others)
    # Help among others is an ignored parameter: nothing runs beside it.
    run 1 0 3 "${login[@]}" pripoj -h
    [[ ! -s $out ]] || fail "printed the usage on standard output"
    # The ignored line and where the usage is: nothing more.
    [[ $(cat "$err") == 'Ostrel_CDMA: přeskočený parametr "-h" (nápověda jen jako jediný parametr)'$'\n''Ostrel_CDMA: nápověda: Ostrel_CDMA --help' ]] ||
      fail "expected the one ignored line and the hint"
    untouched ;;
  ignored-with-action)
    # A typo beside an action: the action must not run on any router.
    run 1 0 3 "${login[@]}" hsl.tajne pripoj
    [[ $(grep -c "^Ostrel_CDMA: přeskočený parametr" "$err") == 1 ]] || fail "expected one ignored line"
    said 'neznámým klíčem "hsl"'
    said "nápověda: Ostrel_CDMA --help"
    [[ $(wc -l <"$err") == 2 ]] || fail "more than the ignored line and the hint"
    ! grep -q tajne "$err" || fail "the ignored value was written out"
    untouched ;;
  typos)
    # One line for each parameter, then where the usage is; nothing done is no
    # success.
    for typo in pripojit restart "--host 10.0.0.1" "--version --help" "/? -h"; do
      read -ra words <<<"$typo"
      run 1 0 3 "${words[@]}"
      [[ $(grep -c "^Ostrel_CDMA: přeskočený parametr" "$err") == "${#words[@]}" ]] ||
        fail "$typo: expected ${#words[@]} ignored lines"
      [[ $(wc -l <"$err") == $((${#words[@]} + 1)) ]] || fail "$typo: more than the lines and the hint"
      [[ $(tail -1 "$err") == "Ostrel_CDMA: nápověda: Ostrel_CDMA --help" ]] || fail "$typo: no hint"
      [[ ! -s $out ]] || fail "$typo: wrote to standard output"
    done
    untouched ;;
  with-display)
    # A display a person could see: a run that works ends by itself; one that
    # fails shows its box, then the window stays open for that person.
    if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
      echo "SKIP: no Xvfb or xdotool"
      exit 77
    fi
    # shellcheck source=../support/xvfb.sh
    . "$(dirname "$0")/../support/xvfb.sh"
    start_xvfb "$err.xvfb" || fail "Xvfb did not start: $(cat "$err.xvfb")"
    xvfb=$xvfb_pid number=${DISPLAY#:}
    # As a person's session has them; the session bus is one nobody runs.
    mkdir -m 700 "$home/runtime"
    displays[xvfb]="DISPLAY=:$number XDG_RUNTIME_DIR=$home/runtime DBUS_SESSION_BUS_ADDRESS=unix:path=$home/runtime/bus"
    display=xvfb
    trap 'kill "$xvfb"; rm -rf "$err" "$err.xvfb" "$out" "$home"' EXIT
    # (What the toolkit says on standard error with a display is its own.)
    run 0 0 15 "${login[@]}" pripoj
    restarted_times 1 || fail "dial was not restarted"
    # shellcheck disable=SC2086
    env ${displays[xvfb]} HOME="$home" XDG_CONFIG_HOME="$home/config" \
      "$program" "${refused[@]}" pripoj </dev/null >"$out" 2>"$err" &
    pid=$!
    shown() {  # shown TITLE: the window's id, once it is there (at most 10 s)
      for _ in $(seq 100); do
        DISPLAY=":$number" xdotool search --name "^$1\$" 2>/dev/null | head -1 | grep . && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
      done
      return 1
    }
    box=$(shown Error) || fail "no connection box"
    DISPLAY=":$number" xdotool key --window "$box" Return
    shown "Ostrel CDMA modem" >/dev/null || fail "the window did not stay open"
    kill "$pid"
    wait "$pid"
    status=$? ;;
  version)
    run 0 0 3 --version
    [[ $(cat "$out") == "Ostrel_CDMA $version" ]] || fail "printed \"$(cat "$out")\""
    [[ ! -s $err ]] || fail "unexpected message" ;;
  greeting | motd)
    # Prompt marks before the login, "login" and "password" in lines after
    # it: each answer goes where the router asks for it, the restart happens.
    start_relay
    run 0 0 15 "host.$relayed_host" "uziv.$ROUTER_USER" "heslo.$ROUTER_PASSWORD" pripoj
    restarted_times 1 || fail "dial was not restarted"
    [[ ! -s $err ]] || fail "unexpected message"
    answered_as_asked "$ROUTER_PASSWORD" 1
    # The router did show them.
    shown_text=("Welcome to <router>" "Press Enter -> router login: ")
    [[ $case == motd ]] && shown_text=("Last login: Fri Dec 25" "the default password is still")
    router_text
    for text in "${shown_text[@]}"; do
      grep -aqF "$text" "$home.router-text" || fail "the router did not show \"$text\""
    done ;;
  restart | restart-slow-prompts)
    # Slow prompts: each of the three lines is taken 2 s after the one before,
    # and the run must not hang up before the last.
    if [[ $case == restart ]]; then run 0 0 15 "${login[@]}" pripoj; else run 0 5 20 "${login[@]}" pripoj; fi
    restarted_times 1 || fail "dial was not restarted"
    [[ ! -s $err ]] || fail "unexpected message"
    stored_nothing ;;
  stop)
    run 0 0 15 "${login[@]}" odpoj
    for _ in $(seq 100); do [[ $(log_of "dial stop") == 1 ]] && break; sleep 0.1; done
    sleep 0.5  # time for a wrong restart to show
    [[ $(log_of "dial stop") == 1 && $(log_of "dial start") == 1 ]] || fail "dial was not stopped" ;;
  first-run-address)
    # Nothing stored and no host given: the address and the user a first run
    # shows are the ones the action takes.
    [[ $ROUTER_HOST == 192.168.1.1 && $ROUTER_USER == admin ]] ||
      { echo "the router is not at the first-run address and user"; exit 2; }
    run 0 0 15 "heslo.$ROUTER_PASSWORD" pripoj
    restarted_times 1 || fail "dial was not restarted"
    [[ ! -s $err ]] || fail "unexpected message"
    stored_nothing ;;
  fields-only)
    run 0 0 3 host.10.0.0.1
    [[ $(log_of "dial stop") == 0 ]] || fail "it touched the router" ;;
  nothing-listening)
    run 2 0 5 "${login[@]}" pripoj
    grep -q "Vypršel čas spojení" "$err" || fail "no connection message"
    grep -qF "Ostrel_CDMA: Router spojení odmítl: na portu 23 nic nenaslouchá." "$err" || fail "no third line"
    grep -qF "Ostrel_CDMA: $ROUTER_HOST: Router spojení odmítl: na portu 23 nic nenaslouchá." "$err" ||
      fail "no reason" ;;
  never-answers)
    run 2 9 16 "host.$ROUTER_BLACKHOLE" "uziv.$ROUTER_USER" pripoj
    grep -q "Vypršel čas spojení" "$err" || fail "no connection message"
    grep -qF "Ostrel_CDMA: $ROUTER_BLACKHOLE: Router neodpověděl do 10 s." "$err" || fail "no reason" ;;
  prompt-never-matches)
    # A shell prompt without any mark ("router% "): never the shell.
    run 3 29 40 "${login[@]}" pripoj
    grep -q "Router neposlal výzvu včas" "$err" || fail "no timeout message"
    grep -qF "Ostrel_CDMA: $ROUTER_HOST naposledy poslal: \"router% " "$err" || fail "not the router's last line"
    [[ $(log_of "dial stop") == 0 ]] || fail "commands went to a shell it did not recognise" ;;
  root-prompt)
    # "[router /]# ": a root shell's prompt is the shell.
    run 0 0 15 "${login[@]}" pripoj
    restarted_times 1 || fail "dial was not restarted"
    [[ ! -s $err ]] || fail "unexpected message" ;;
  no-login)
    # The shell at once, no question ever: its prompt is the shell once it
    # has stood still a while (ready within 1.5 s of it), and neither
    # credential is ever sent, not even in part.
    start_relay
    stamp_when "$home.router-sent" ']$ ' 1 prompt
    stamp_when "$home.client-sent" "killall dial" 1 commands
    run 0 0 3 "host.$relayed_host" "uziv.$ROUTER_USER" "heslo.$ROUTER_PASSWORD" pripoj
    restarted_times 1 || fail "dial was not restarted"
    [[ ! -s $err ]] || fail "unexpected message"
    never_sent "$ROUTER_USER" "$ROUTER_PASSWORD"
    [[ $(sent_lines | head -1) == "killall dial" ]] || fail "typed \"$(sent_lines | head -1)\" before the commands"
    ready_after=$(seconds_between "$(stamp prompt)" "$(stamp commands)")
    (($(echo "$ready_after >= 0.5 && $ready_after <= 1.5" | bc))) ||
      fail "the commands went out ${ready_after}s after the prompt, expected once it had stood still (0.5..1.5s)"
    note="; commands ${ready_after}s after the prompt" ;;
  no-password)
    # The shell right after the user name: the password is never sent.
    start_relay
    run 0 0 15 "host.$relayed_host" "uziv.$ROUTER_USER" "heslo.$ROUTER_PASSWORD" pripoj
    restarted_times 1 || fail "dial was not restarted"
    [[ ! -s $err ]] || fail "unexpected message"
    answered_as_asked "$ROUTER_PASSWORD" 1 0
    never_sent "$ROUTER_PASSWORD" ;;
  reminder-inline)
    # "Please change the default password! [router /]$ " after the password
    # is the shell, not a question: the password goes out once, and never
    # into the shell (the router's password is one that leaves a file in the
    # router's home when a shell runs it).
    files_before=$(ls -A "$ROUTER_HOME")
    start_relay
    run 0 0 15 "host.$relayed_host" "uziv.$ROUTER_USER" "heslo.$ROUTER_PASSWORD" pripoj
    restarted_times 1 || fail "dial was not restarted"
    [[ ! -s $err ]] || fail "unexpected message"
    answered_as_asked "$ROUTER_PASSWORD" 1
    [[ $(ls -A "$ROUTER_HOME") == "$files_before" ]] ||
      fail "the shell ran the password: the router's home holds $(ls -A "$ROUTER_HOME" | tr '\n' ' ')"
    router_text
    grep -aqF 'Please change the default password! [router /]$ ' "$home.router-text" ||
      fail "the router did not show the reminder on the prompt's line" ;;
  pauses)
    # "Last login: " stands alone for 0.4 s after the password, as does the
    # reminder's "Please change the default ": neither is a question.
    start_relay
    run 0 0 15 "host.$relayed_host" "uziv.$ROUTER_USER" "heslo.$ROUTER_PASSWORD" pripoj
    restarted_times 1 || fail "dial was not restarted"
    [[ ! -s $err ]] || fail "unexpected message"
    answered_as_asked "$ROUTER_PASSWORD" 1
    router_text
    for text in "Last login: Fri Dec 25 04:00:01 2026" "Please change the default password!"; do
      grep -aqF "$text" "$home.router-text" || fail "the router did not show \"$text\""
    done ;;
  closes-after-login)
    run 5 0 10 "${login[@]}" pripoj
    grep -q "Router ukončil spojení" "$err" || fail "no message" ;;
  wrong-password)
    # busybox login says "Login incorrect" about 3 s after the password and
    # asks for the user name again: that is the refusal, status 6 within
    # 1.5 s of it, and the question is never answered.
    start_relay
    stamp_when "$home.router-sent" "login: " 2 login-asked-again
    launch "host.$relayed_host" "uziv.$ROUTER_USER" "heslo.wrong" pripoj
    [[ $status == 6 ]] || fail "exit status $status, expected 6"
    within 0 15
    said "Ostrel_CDMA: Router odmítl jméno nebo heslo"
    # The router's words, never the password nor its echo at a login prompt.
    grep -qxF "Ostrel_CDMA: $relayed_host naposledy poslal: \"router login: \"" "$err" ||
      fail "not the router's last line"
    ! grep -qF "wrong" "$err" || fail "the password was shown"
    relay_done
    ended_after=$(seconds_between "$(stamp login-asked-again)" "$ended")
    (($(echo "$ended_after <= 1.5" | bc))) || fail "ended ${ended_after}s after the router asked again"
    note="; ended ${ended_after}s after the router asked again"
    router_text
    [[ $(grep -ao "router login: " "$home.router-text" | wc -l) == 2 ]] || fail "the router did not ask again"
    [[ $(sent_lines) == "$ROUTER_USER"$'\n'wrong ]] ||
      fail "sent more than the user name and the password once: $(sent_lines | tr '\n' '|')"
    [[ $(log_of "dial stop") == 0 ]] || fail "commands went to a router that refused the login" ;;
  help)
    for switch in --help -h /?; do
      run 0 0 3 "$switch"
      grep -q "Návratový kód" "$out" || fail "$switch: no usage"
      [[ ! -s $err ]] || fail "$switch: unexpected message"
    done ;;
  no-display)
    # Without parameters: one line and status 1, never the toolkit's abort.
    for display in "${!displays[@]}"; do
      run 1 0 3
      [[ $(wc -l <"$err") == 1 ]] || fail "expected one line"
    done ;;
  *)
    echo "unknown case $case"; exit 2 ;;
esac
echo "PASS [$case] (exit $status, ${elapsed:-?}s${note-})"
