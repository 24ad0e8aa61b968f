#!/bin/bash
# One unattended run of the program, with no display, against a router that
# misbehaves: checks its exit status, its time, what it said, and for the
# floods its peak memory.
#   unattended_fault.sh PROGRAM CASE
# Run by with_hostile_router.sh (cases named after its scenarios; the router
# is 127.0.0.1) or by with_router.sh (cases "real-..."; the router is
# ROUTER_HOST).
set -u
program=$1 case=$2
readonly WAIT_LIMIT_S=30  # the program's own limit for every wait on the router

err=$(mktemp) out=$(mktemp) home=$(mktemp -d)
trap 'rm -rf "$err" "$out" "$home"' EXIT

fail() {
  echo "FAIL [$case]: $*"
  echo "stderr: $(head -c 2000 "$err")"
  [[ -n ${HOSTILE_LINES:-} ]] && echo "router received: $(head -c 2000 "$HOSTILE_LINES" | tr '\n' '|')"
  exit 1
}

# run EXPECTED_STATUS MIN_S MAX_S ARGS...: sets status, elapsed, peak_kb.
run() {
  local expected=$1 min=$2 max=$3
  shift 3
  local start=$EPOCHREALTIME
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$home" XDG_CONFIG_HOME="$home/config" \
    timeout 90 "${within[@]}" "$program" "$@" </dev/null >"$out" 2>"$err" &
  local pid=$! child hwm
  # timeout's child is the program; its high-water mark only grows, so the
  # last reading before it ends is its peak.
  peak_kb=0
  while kill -0 "$pid" 2>/dev/null; do
    child=$(cat "/proc/$pid/task/$pid/children" 2>/dev/null)
    for c in $child; do
      hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$c/status" 2>/dev/null)
      [[ -n $hwm ]] && ((hwm > peak_kb)) && peak_kb=$hwm
    done
    sleep 0.02
  done
  wait "$pid"
  status=$?
  elapsed=$(echo "$EPOCHREALTIME - $start" | bc)
  [[ $status == "$expected" ]] || fail "exit status $status, expected $expected"
  (($(echo "$elapsed >= $min && $elapsed <= $max" | bc))) || fail "took ${elapsed}s, expected ${min}..${max}s"
  # One name on every line, whichever message it is: a log holds many programs.
  local unnamed
  unnamed=$(grep -v -m1 '^Ostrel_CDMA:' "$err") && fail "a line on standard error without the program's name: $unnamed"
  return 0
}

# What the program is started through (a namespace of its own); nothing by default.
within=()
# hosts_file FILE: the program sees FILE as /etc/hosts, in a mount namespace of its own.
hosts_file() {
  # shellcheck disable=SC2016 # expanded by the inner shell
  within=(unshare --mount --propagation private -- sh -c 'mount --bind "$0" /etc/hosts && exec "$@"' "$1")
}

said() { grep -q "$1" "$err" || fail "no message \"$1\""; }
received() { grep -cx "$1" "${HOSTILE_LINES:-/dev/null}" 2>/dev/null || true; }
# The router writes its lines down every few milliseconds: give it a moment.
received_once() {
  for _ in $(seq 50); do [[ $(received "$1") == 1 ]] && return 0; sleep 0.02; done
  return 1
}
# A sanitizer build keeps freed memory back: its figures mean nothing.
sanitized=0
ldd "$program" 2>/dev/null | grep -q libasan && sanitized=1
memory_at_most() {
  ((sanitized || peak_kb <= $1 * 1024)) || fail "peak memory ${peak_kb} kB, expected at most $1 MB"
}

ended="Router ukončil spojení"
no_prompt="Router neposlal výzvu včas"
no_connection="Vypršel čas spojení"
# The real router's login comes from with_router.sh.
if [[ $case == real-* ]]; then
  login=("host.$ROUTER_HOST" "uziv.$ROUTER_USER" "heslo.$ROUTER_PASSWORD")
else
  login=(host.127.0.0.1 uziv.admin heslo.secret)
fi
# The hostile router's pause before "Login incorrect" (HostileRouter::kRefusalPauseMs).
readonly REFUSAL_PAUSE_S=0.2
# Allow the timer and the process start a little slack.
late=$((WAIT_LIMIT_S * 95 / 100 - 1)) bound=$((WAIT_LIMIT_S + 10))

case $case in
  close-before-login)
    run 5 0 5 "${login[@]}" pripoj
    said "$ended"
    [[ ! -s $HOSTILE_LINES ]] || fail "it answered a router that never asked" ;;
  close-after-login)
    run 5 0 5 "${login[@]}" pripoj
    said "$ended"
    received_once admin && received_once secret || fail "the login was not answered" ;;
  close-mid-action)
    run 5 0 5 "${login[@]}" pripoj
    grep -q -e "$ended" -e "Not Connected" "$err" || fail "no message" ;;
  silent | real-silent)  # real: with_router.sh --silent
    run 3 "$late" "$bound" "${login[@]}" pripoj
    said "$no_prompt" ;;
  prompt-never-matches)
    run 3 "$late" "$bound" "${login[@]}" odpoj
    said "$no_prompt"
    [[ $(received "killall dial") == 0 ]] || fail "commands went to a shell never seen" ;;
  prompt-stops-matching)
    run 4 "$late" "$bound" "${login[@]}" pripoj
    said "$no_prompt"
    received_once "dial &" || fail "the restart's commands did not go out" ;;
  wrong-password)
    # The router pauses REFUSAL_PAUSE_S after the password, then asks for the
    # login again: that question stands still 1 s before it counts as the
    # refusal, and the refusal comes within 1.5 s of it (the program's start
    # included; a sanitizer build starts slower).
    run 6 "$(echo "$REFUSAL_PAUSE_S + 0.95" | bc)" "$(echo "$REFUSAL_PAUSE_S + 1.5 + $sanitized" | bc)" \
      "${login[@]}" pripoj
    # The message once and the detail line, nothing else.
    printf '%s\n' "Ostrel_CDMA: Router odmítl jméno nebo heslo." \
      'Ostrel_CDMA: 127.0.0.1 naposledy poslal: "router login: "' | cmp -s - "$err" ||
      fail "not the refusal and its detail line alone"
    # The router takes whatever comes as the next try: the password went out
    # once, and the question asked again was never answered.
    if ! received_once admin || ! received_once secret; then fail "the login was not answered once"; fi
    sleep 0.1  # the router writes its lines down every 50 ms
    (($(wc -l <"$HOSTILE_LINES") == 2)) || fail "more than the login went out" ;;
  flood | flood-beyond-the-transcript-limit | negotiation-flood | long-subnegotiation | \
    iac-255-everywhere | nul-and-megabyte-lines)
    run 0 0 "$WAIT_LIMIT_S" "${login[@]}" pripoj
    memory_at_most 40  # a run nobody sees keeps no transcript
    received_once "dial &" || fail "the restart did not finish" ;;
  password-bytes)
    # Windows-1250, no valid UTF-8: decoded and encoded again it would
    # arrive as EF BF BD.
    password=$'t\xe1jn\xe9'
    run 0 0 10 host.127.0.0.1 uziv.admin "heslo.$password" pripoj
    for _ in $(seq 50); do LC_ALL=C grep -qFx "$password" "$HOSTILE_LINES" && break; sleep 0.02; done
    LC_ALL=C grep -qFx "$password" "$HOSTILE_LINES" || fail "the password's bytes were changed" ;;
  unresolvable-name | real-unresolvable-name)
    run 2 0 15 host.no-such-router.invalid "${login[1]}" pripoj
    said "$no_connection"
    # No name server can be reached in the namespace: the resolver says so.
    said "Ostrel_CDMA: no-such-router.invalid: Název routeru se nepodařilo vyhledat (Temporary failure in name resolution)." ;;
  real-proxy-in-the-environment)
    # The router is on the local network: a proxy the user's environment
    # names for the web (nothing listens there) must not stand between.
    http_proxy=http://127.0.0.1:1 https_proxy=http://127.0.0.1:1 all_proxy=socks5://127.0.0.1:1 \
      run 0 0 "$WAIT_LIMIT_S" "${login[@]}" pripoj
    # The router starts with the dial-up running; the stand-in logs in its own time.
    for _ in $(seq 100); do (($(grep -c '^dial start' "$ROUTER_LOG") == 2)) && break; sleep 0.1; done
    (($(grep -c '^dial start' "$ROUTER_LOG") == 2)) || fail "the dial-up was not started again" ;;
  real-name-with-ipv6-and-ipv4)
    # The router's name has an IPv6 address too, and the router listens on
    # IPv4 only. The IPv6 one is the client's own ::1, where nothing listens:
    # a connection there is refused at once, and the resolver lists it first.
    printf '::1 router.home\n%s router.home\n' "$ROUTER_HOST" >"$home/hosts"
    hosts_file "$home/hosts"
    run 0 0 "$WAIT_LIMIT_S" host.router.home "${login[1]}" "${login[2]}" pripoj
    for _ in $(seq 100); do (($(grep -c '^dial start' "$ROUTER_LOG") == 2)) && break; sleep 0.1; done
    (($(grep -c '^dial start' "$ROUTER_LOG") == 2)) || fail "the dial-up was not started again" ;;
  real-prompt-late)  # with_router.sh --prompt-delay beyond the limit
    run 4 "$late" "$bound" "${login[@]}" pripoj
    said "$no_prompt" ;;
  *)
    echo "unknown case $case"; exit 2 ;;
esac
echo "PASS [$case] (exit $status, ${elapsed}s, peak memory ${peak_kb} kB)"
