#!/bin/bash
# One unattended run of the program against the test router, with no
# display: checks its exit status, its time and what it said.
#   unattended_case.sh PROGRAM CASE    (run by with_router.sh)
set -u
program=$1 case=$2
log_of() { grep -c "^$1 " "$ROUTER_LOG" 2>/dev/null || true; }
fail() { echo "FAIL [$case]: $*"; echo "stderr: $(cat "$err")"; echo "router log:"; cat "$ROUTER_LOG"; exit 1; }

home=$(mktemp -d)
out=$(mktemp)
err=$(mktemp)
trap 'rm -rf "$err" "$out" "$home"' EXIT
login=("host.$ROUTER_HOST" "uziv.$ROUTER_USER" "heslo.$ROUTER_PASSWORD")

launch() {  # launch ARGS...: sets status and elapsed (seconds)
  local start=$EPOCHREALTIME
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$home" XDG_CONFIG_HOME="$home/config" \
    timeout 90 "$program" "$@" </dev/null >"$out" 2>"$err"
  status=$?
  elapsed=$(echo "$EPOCHREALTIME - $start" | bc)
}

within() { (( $(echo "$elapsed >= $1 && $elapsed <= $2" | bc) )) || fail "took ${elapsed}s, expected $1..$2s"; }

run() {  # run EXPECTED_STATUS MIN_S MAX_S ARGS...
  local expected=$1 min=$2 max=$3
  shift 3
  launch "$@"
  [[ $status == "$expected" ]] || fail "exit status $status, expected $expected"
  within "$min" "$max"
}

case $case in
  restart | restart-slow-prompts)
    # Slow prompts: each of the three lines is taken 2 s after the one before,
    # and the run must not hang up before the last.
    if [[ $case == restart ]]; then run 0 0 15 "${login[@]}" pripoj; else run 0 5 20 "${login[@]}" pripoj; fi
    # The stand-ins log as they go, each in its own time: wait for all of it.
    restarted() { [[ $(log_of "dial stop") == 1 && $(log_of "dial start") == 2 && $(log_of "pppd stop") == 1 ]]; }
    for _ in $(seq 100); do restarted && break; sleep 0.1; done
    restarted || fail "dial was not restarted"
    [[ ! -s $err ]] || fail "unexpected message"
    [[ -z $(ls -A "$home") ]] || fail "an unattended run stored something: $(ls -AR "$home")" ;;
  stop)
    run 0 0 15 "${login[@]}" odpoj
    for _ in $(seq 100); do [[ $(log_of "dial stop") == 1 ]] && break; sleep 0.1; done
    sleep 0.5  # time for a wrong restart to show
    [[ $(log_of "dial stop") == 1 && $(log_of "dial start") == 1 ]] || fail "dial was not stopped" ;;
  fields-only)
    run 0 0 3 host.10.0.0.1
    [[ $(log_of "dial stop") == 0 ]] || fail "it touched the router" ;;
  nothing-listening)
    run 2 0 5 "${login[@]}" pripoj
    grep -q "Vypršel čas spojení" "$err" || fail "no connection message"
    grep -qF "Ostrel_CDMA: $ROUTER_HOST: Connection refused" "$err" || fail "no reason" ;;
  never-answers)
    run 2 9 16 "host.$ROUTER_BLACKHOLE" "uziv.$ROUTER_USER" pripoj
    grep -q "Vypršel čas spojení" "$err" || fail "no connection message"
    grep -qF "Ostrel_CDMA: $ROUTER_BLACKHOLE: Connection timed out" "$err" || fail "no reason" ;;
  prompt-never-matches)
    run 3 29 40 "${login[@]}" pripoj
    grep -q "Router neposlal výzvu včas" "$err" || fail "no timeout message"
    grep -qF "Ostrel_CDMA: $ROUTER_HOST sent last: \"router# " "$err" || fail "not the router's last line" ;;
  closes-after-login)
    run 5 0 10 "${login[@]}" pripoj
    grep -q "Router ukončil spojení" "$err" || fail "no message" ;;
  wrong-password)
    # busybox login asks again and finally hangs up: whichever comes
    # first, the run ends within its bound with a message.
    launch "host.$ROUTER_HOST" "uziv.$ROUTER_USER" "heslo.wrong" pripoj
    [[ $status == 3 || $status == 5 ]] || fail "exit status $status"
    within 0 40
    [[ -s $err ]] || fail "no message"
    # The router's words, never the password.
    grep -qF "Ostrel_CDMA: $ROUTER_HOST sent last: \"" "$err" || fail "not the router's last line"
    ! grep -qF "wrong" "$err" || fail "the password was shown"
    [[ $(log_of "dial stop") == 0 ]] || fail "commands went to a router that refused the login" ;;
  help)
    run 0 0 3 --help
    grep -q "Exit status" "$out" || fail "no usage" ;;
  no-display)
    run 1 0 3
    [[ $(wc -l <"$err") == 1 ]] || fail "expected one line" ;;
  *)
    echo "unknown case $case"; exit 2 ;;
esac
echo "PASS [$case] (exit $status, ${elapsed:-?}s)"
