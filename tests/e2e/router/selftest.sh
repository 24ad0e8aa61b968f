#!/bin/bash
# Checks the test router of with_router.sh end to end: a scripted Telnet client in the client
# namespace logs in, restarts and stops the stand-in dial-up, and meets every failure variant;
# the router must also vanish without a trace on exit, on TERM and after a KILL.
# Exit 0 when all holds, 1 on a fault, 77 when the machine cannot run it (not root, no namespaces).
#
#   selftest.sh               run every check (needs root)
#   selftest.sh --client CASE the client side of one check; with_router.sh runs it
set -u
export LC_ALL=C

here=$(cd "$(dirname "$0")" && pwd)
wr=$here/with_router.sh

# --- a small Telnet client on bash's /dev/tcp ---------------------------------------------------
# It answers no negotiation: busybox telnetd works without, and the text is what is checked. With
# negotiate=1 it answers as a terminal would (inetutils telnetd holds its login back until every
# option it asked about has an answer, the terminal type among them).

buf=
fail() { echo "FAIL: $*"; echo "  received so far: $(printf '%s' "$buf" | cat -v | tail -c 600)"; exit 1; }
# What the router is given to answer: generous, since the cases run side by
# side with the rest of the suite; an answer that comes ends the wait at once.
LIMIT_MS=10000
now_ms() { local t=${EPOCHREALTIME/./}; echo $((t / 1000)); }

open_router() {
    exec 3<>"/dev/tcp/$ROUTER_HOST/23" || fail "cannot connect to $ROUTER_HOST:23"
    buf=
}
send() { printf '%s\r\n' "$@" >&3; }

negotiate=${NEGOTIATE:-0}
read_byte() { IFS= read -r -d '' -n 1 -t 1 -u 3 "$1"; }  # a NUL reads as ""
# telnet_command: the rest of a Telnet command whose IAC has been read. The terminal type is
# VT100; no other option of ours is on, every one of the server's is welcome.
telnet_command() {
    local verb opt sub='' c
    read_byte verb || return 2
    case $verb in
        $'\xfd') read_byte opt || return 2
                 if [[ $opt == $'\x18' ]]; then printf '\xff\xfb\x18' >&3
                 elif [[ -z $opt ]]; then printf '\xff\xfc\0' >&3
                 else printf '\xff\xfc%s' "$opt" >&3
                 fi ;;
        $'\xfb') read_byte opt || return 2
                 if [[ -z $opt ]]; then printf '\xff\xfd\0' >&3; else printf '\xff\xfd%s' "$opt" >&3; fi ;;
        $'\xfc' | $'\xfe') read_byte opt || return 2 ;;
        $'\xfa') while read_byte c; do
                     if [[ $c == $'\xff' ]]; then
                         read_byte c || return 2
                         [[ $c == $'\xf0' ]] && break
                     fi
                     sub+=${c:-.}
                 done
                 # TERMINAL-TYPE SEND
                 [[ $sub == $'\x18\x01' ]] && printf '\xff\xfa\x18\0VT100\xff\xf0' >&3 ;;
        $'\xff') buf+=$verb ;;
    esac
    return 0
}

# read_for MS: adds what arrives within MS milliseconds to buf; status 2 at the end of the
# connection. Stops early once the text in $want (if set) has arrived.
read_for() {
    # The clock read without a subshell: a fork for each byte would make the reads lag far
    # behind the router on a busy machine.
    local until=$((${EPOCHREALTIME/./} / 1000 + $1)) c rc t
    while t=${EPOCHREALTIME/./}; ((t / 1000 < until)); do
        [[ -n ${want-} && $buf == *"$want"* ]] && return 0
        IFS= read -r -d '' -n 1 -t 0.1 -u 3 c
        rc=$?
        if ((rc == 0)); then
            if ((negotiate)) && [[ $c == $'\xff' ]]; then telnet_command || return 2
            else buf+=$c
            fi
        elif ((rc <= 128)); then return 2
        fi
    done
    return 1
}

# expect TEXT MS: waits for TEXT; the part of buf up to it is moved to $seen.
expect() {
    local want=$1 rc
    read_for "$2"
    rc=$?
    [[ $buf == *"$1"* ]] || { ((rc == 2)) && fail "connection ended before '$1'"; fail "no '$1' within $2 ms"; }
    seen=${buf%%"$1"*}$1
    buf=${buf#*"$1"}
}

login() {
    expect "router login: " $LIMIT_MS
    send "$1"
    expect "Password: " $LIMIT_MS
    send "$2"
}

# Marks a line of shell output; the echoed command holds "$((6*7))", the answer "42".
run_marked() {
    send "echo \"<$1:\$((6*7))\" $2 \"/\$((6*7))>\""
    expect "/42>" $LIMIT_MS
    [[ $seen =~ "<$1:42"(.*)"/42>"$ ]] || { buf=$seen$buf; fail "no answer to '$2'"; }
    answer=${BASH_REMATCH[1]# }
    answer=${answer% }
}

last_pid() { grep "^$1 start " "$ROUTER_LOG" | tail -n 1 | cut -d' ' -f3; }

# wait_log LINE MS: the stand-ins log asynchronously.
wait_log() {
    local until=$(($(now_ms) + $2))
    until grep -qx "$1" "$ROUTER_LOG"; do
        (($(now_ms) < until)) || { echo "router log:"; cat "$ROUTER_LOG"; fail "no '$1' in the log"; }
        sleep 0.05
    done
}

client_restart() {
    # The client reaches the router and nothing else.
    [[ -z $(ip -4 route show default) ]] || fail "the client has a default route"
    [[ $(ip -o link show 2>/dev/null | awk -F': ' '{print $2}' | cut -d@ -f1 | sort | tr '\n' ' ') == "lo veth-c " ]] ||
        fail "the client has other links: $(ip -o link show)"

    local dial0 pppd0 dial1 pppd1
    dial0=$(last_pid dial) pppd0=$(last_pid pppd)
    [[ -n $dial0 && -n $pppd0 ]] || fail "dial and pppd were not running at the start"

    open_router
    login "$ROUTER_USER" "$ROUTER_PASSWORD"
    expect "[router /]\$ " $LIMIT_MS
    [[ $seen == *"]\$ "* ]] || fail "no prompt"

    # The restart as the program types it: three lines in one go.
    printf 'killall dial\r\nkillall pppd\r\ndial &\r\n' >&3
    wait_log "dial stop $dial0" $LIMIT_MS
    wait_log "pppd stop $pppd0" $LIMIT_MS
    local until=$(($(now_ms) + LIMIT_MS))
    while dial1=$(last_pid dial); [[ $dial1 == "$dial0" ]]; do
        (($(now_ms) < until)) || fail "dial was not started again"
        sleep 0.05
    done
    until pppd1=$(last_pid pppd); [[ $pppd1 != "$pppd0" ]]; do
        (($(now_ms) < until)) || fail "the new dial started no pppd"
        sleep 0.05
    done
    run_marked run '$(pidof dial) $(pidof pppd)'
    [[ $answer == "$dial1 $pppd1" ]] || fail "running dial/pppd are '$answer', the log says '$dial1 $pppd1'"

    # The stop.
    printf 'killall dial\r\nkillall pppd\r\n' >&3
    wait_log "dial stop $dial1" $LIMIT_MS
    wait_log "pppd stop $pppd1" $LIMIT_MS
    # Each logs its stop just before it exits: give it a moment to be gone.
    local tries
    for ((tries = 0; tries < 20; tries++)); do
        run_marked gone '$(pidof dial) $(pidof pppd)'
        [[ -z $answer ]] && break
        sleep 0.05
    done
    [[ -z $answer ]] || fail "dial/pppd still run after the stop: '$answer'"

    send exit
    want='' read_for $LIMIT_MS
    (($? == 2)) || fail "the router did not end the connection after 'exit'"
    echo "restart: ok (dial $dial0 -> $dial1, pppd $pppd0 -> $pppd1, then stopped)"
}

client_credentials() {
    # A wrong password first: the login refuses and asks again, then the right one is let in.
    open_router
    local start
    start=$(now_ms)
    login "$ROUTER_USER" "not-$ROUTER_PASSWORD"
    expect "Login incorrect" $((LIMIT_MS + 5000))
    echo "credentials: wrong password refused after $(($(now_ms) - start)) ms"
    login "$ROUTER_USER" "$ROUTER_PASSWORD"
    expect "[router /]\$ " $LIMIT_MS
    run_marked who '$(id -u) $(id -un)'
    [[ $answer == "4242 $ROUTER_USER" ]] || fail "logged in as '$answer'"
    echo "credentials: ok (user '$ROUTER_USER')"
}

# The open line of $seen: what follows its last line end.
open_line() { local line=${seen##*$'\n'}; printf '%s' "${line##*$'\r'}"; }

client_never_matches() {
    open_router
    login "$ROUTER_USER" "$ROUTER_PASSWORD"
    expect "router% " $LIMIT_MS
    [[ $seen != *[\]\$\>#]* ]] || fail "the text after the login holds a prompt mark"
    run_marked never '$PWD'
    expect "router% " $LIMIT_MS
    echo "prompt-never-matches: ok"
}

client_root() {
    open_router
    login "$ROUTER_USER" "$ROUTER_PASSWORD"
    expect "[router /]# " $LIMIT_MS
    run_marked root '$(id -u)'
    [[ $answer == 4242 ]] || fail "the shell runs as '$answer'"
    expect "[router /]# " $LIMIT_MS
    echo "root-prompt: ok"
}

# The shell as the router's user, its profile read: what a login would have given.
shell_is_the_users() {
    run_marked who '$(id -u) $(id -un) $HOME $PATH'
    [[ $answer == "4242 $ROUTER_USER $ROUTER_HOME ${ROUTER_HOME%/home}/bin" ]] ||
        fail "the shell runs as '$answer'"
}

client_nologin() {
    open_router
    expect "[router /]\$ " $LIMIT_MS
    [[ $seen != *login* && $seen != *assword* ]] || fail "asked for a login"
    shell_is_the_users
    echo "no-login: ok (the shell at once)"
}

client_nopassword() {
    open_router
    expect "router login: " $LIMIT_MS
    send "$ROUTER_USER"
    expect "[router /]\$ " $LIMIT_MS
    [[ $seen != *assword* ]] || fail "asked for a password"
    shell_is_the_users
    echo "no-password: ok (the shell after the user name)"
}

client_reminder() {
    open_router
    login "$ROUTER_USER" "$ROUTER_PASSWORD"
    expect "[router /]\$ " $LIMIT_MS
    [[ $(open_line) == "Please change the default password! [router /]\$ " ]] ||
        fail "the first prompt's line is '$(open_line)'"
    # The password the program's check uses: typed into the shell, it leaves a file.
    send "$ROUTER_PASSWORD"
    expect "[router /]\$ " $LIMIT_MS
    [[ $(open_line) == "[router /]\$ " ]] || fail "a later prompt's line is '$(open_line)'"
    [[ -e $ROUTER_HOME/typed-into-the-shell ]] || fail "the password run by the shell left no file"
    echo "reminder-inline: ok (the password run by the shell left its file)"
}

# after TEXT MS: waits for TEXT as expect does; $waited is how long it took.
after() { local t0; t0=$(now_ms); expect "$1" "$2"; waited=$(($(now_ms) - t0)); }

client_pauses() {
    local date_after reminder_after
    open_router
    login "$ROUTER_USER" "$ROUTER_PASSWORD"
    expect "Last login: " $LIMIT_MS
    [[ -z $buf ]] || fail "more came with 'Last login: '"
    after "Fri Dec 25 04:00:01 2026 from 10.0.0.2"$'\r\n' $LIMIT_MS
    date_after=$waited
    expect "Please change the default " $LIMIT_MS
    [[ -z $buf ]] || fail "more came with the reminder's start"
    after "password!"$'\r\n' $LIMIT_MS
    reminder_after=$waited
    ((date_after >= 200 && reminder_after >= 200)) ||
        fail "the pauses were $date_after and $reminder_after ms, not 400"
    expect "[router /]\$ " $LIMIT_MS
    echo "pauses: ok (the date $date_after ms after 'Last login: ', 'password!' $reminder_after ms after its start)"
}

client_close() {
    open_router
    login "$ROUTER_USER" "$ROUTER_PASSWORD"
    want='' read_for $LIMIT_MS
    (($? == 2)) || fail "the router kept the connection open after the login"
    [[ $buf != *']$'* && $buf != *'# '* ]] || fail "a prompt came before the close"
    echo "close-after-login: ok"
}

client_delay() {
    local delay_ms=$1 t0 first later
    open_router
    login "$ROUTER_USER" "$ROUTER_PASSWORD"
    t0=$(now_ms)
    expect "[router /]\$ " $LIMIT_MS
    first=$(($(now_ms) - t0))
    send "true"
    t0=$(now_ms)
    expect "[router /]\$ " $((delay_ms + LIMIT_MS))
    later=$(($(now_ms) - t0))
    ((first < delay_ms)) || fail "the first prompt took $first ms"
    ((later >= delay_ms)) || fail "the prompt after a command came after $later ms, not $delay_ms"
    echo "prompt-delay: ok (first prompt $first ms, after a command $later ms)"
}

client_silent() {
    open_router
    exec 4<>"/dev/tcp/$ROUTER_HOST/23" || fail "a second connection was not accepted"
    want='' read_for 1500
    (($? == 1)) || fail "the silent router ended the connection"
    [[ -z $buf ]] || fail "the silent router sent something"
    echo "silent: ok (two connections accepted, nothing sent in 1.5 s)"
}

client_inetutils() {
    # This client answers no negotiation: inetutils telnetd must hold its login back for it, or
    # the program's tests against it would not show that the program's answers go out.
    open_router
    want='login: ' read_for 2000
    [[ -n $buf ]] || fail "the router sent nothing"
    [[ $buf != *'login: '* ]] || fail "the login came without the terminal type"
    [[ $buf == *$'\xff\xfd\x18'* ]] || fail "no DO TERMINAL-TYPE"
    echo "inetutils: ok (asks for the terminal type, no login without it in 2 s)"
}

client_nolistener() {
    local t0 err
    t0=$(now_ms)
    err=$( { exec 3<>"/dev/tcp/$ROUTER_HOST/23"; } 2>&1) && fail "something listens on port 23"
    [[ $err == *refused* ]] || fail "expected a refusal, got: $err"
    echo "no-listener: ok (refused after $(($(now_ms) - t0)) ms)"
}

client_blackhole() {
    timeout 2 bash -c 'exec 3<>"/dev/tcp/$ROUTER_BLACKHOLE/23"' 2>/dev/null
    local rc=$?
    ((rc == 124)) || fail "a connection to $ROUTER_BLACKHOLE did not just hang (status $rc)"
    echo "blackhole: ok (still connecting after 2 s)"
}

if [[ ${1-} == --client ]]; then
    case=$2
    shift 2
    "client_$case" "$@"
    exit
fi

# --- the checks around the fixture itself -------------------------------------------------------

[[ $EUID -eq 0 ]] || { echo "selftest: SKIP: needs root"; exit 77; }

work=$(mktemp -d /tmp/ostrel-router-selftest.XXXXXX)
trap 'rm -rf -- "$work"' EXIT
failures=0
note_fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

leftovers() {  # PID of a with_router.sh run: what of it is still there
    ip netns list | awk '{print $1}' | grep -E "^ostrel-[rc]-$1\$"
    ls -d /tmp/ostrel-router-"$1".* 2>/dev/null
}

"$wr" -- true
rc=$?
((rc == 77)) && { echo "selftest: SKIP: the router cannot run here"; exit 77; }
((rc == 0)) || { echo "FAIL: a plain run exited $rc"; exit 1; }

# Killed without a chance to clean up: the router's processes die with it, and the next run
# removes the namespaces and folder that are left.
"$wr" -- sh -c "echo \$\$ >$work/killed-started.tmp; mv $work/killed-started.tmp $work/killed-started; exec sleep 30" &
killed=$!
for ((i = 0; i < 100; i++)); do [[ -e $work/killed-started ]] && break; sleep 0.05; done
kill -KILL "$killed"
wait "$killed" 2>/dev/null
for ((i = 0; i < 200; i++)); do
    [[ -z $(ip netns pids "ostrel-r-$killed" 2>/dev/null) ]] && break
    sleep 0.05
done
[[ -z $(ip netns pids "ostrel-r-$killed" 2>/dev/null) ]] || note_fail "the router outlived a killed run"

# Cases run side by side, which also shows that routers running at once do not meet.
declare -A pids
run_case() {
    local name=$1
    shift
    "$wr" "$@" >"$work/$name.out" 2>&1 &
    pids[$name]=$!
}
run_case restart -- "$0" --client restart
run_case credentials --user ops --password "p@ss w0rd \$x'\"" -- "$0" --client credentials
run_case never-matches --prompt-never-matches -- "$0" --client never_matches
run_case root --root-prompt -- "$0" --client root
run_case nologin --no-login -- "$0" --client nologin
run_case nologin-inetutils --inetutils --no-login -- env NEGOTIATE=1 "$0" --client nologin
run_case nopassword --no-password -- "$0" --client nopassword
run_case nopassword-inetutils --inetutils --no-password -- env NEGOTIATE=1 "$0" --client nopassword
run_case reminder --reminder-inline --password 'pw;:>$HOME/typed-into-the-shell' -- "$0" --client reminder
run_case pauses --pauses -- "$0" --client pauses
run_case pauses-inetutils --inetutils --pauses -- env NEGOTIATE=1 "$0" --client pauses
run_case restart-inetutils --inetutils -- env NEGOTIATE=1 "$0" --client restart
run_case close --close-after-login -- "$0" --client close
run_case delay --prompt-delay 3 -- "$0" --client delay 3000
run_case inetutils --inetutils -- "$0" --client inetutils
run_case silent --silent -- "$0" --client silent
run_case nolistener --no-listener -- "$0" --client nolistener
run_case blackhole -- "$0" --client blackhole
run_case address --address 192.168.1.1 -- bash -c '[[ $ROUTER_HOST == 192.168.1.1 ]] && exec "$0" --client restart' "$0"
run_case status -- sh -c 'test "$ROUTER_HOST" = 10.0.0.138 && test -r "$ROUTER_LOG" && exit 7'
run_case term -- sh -c "touch $work/term-started; exec sleep 30"

for ((i = 0; i < 100; i++)); do [[ -e $work/term-started ]] && break; sleep 0.05; done
t0=${EPOCHREALTIME/./}
kill -TERM "${pids[term]}"
wait "${pids[term]}"
status_of_term=$?
echo "term: ended $(((${EPOCHREALTIME/./} - t0) / 1000)) ms after TERM"

for name in "${!pids[@]}"; do
    case $name in
        term) rc=$status_of_term want=143 ;;
        status) wait "${pids[$name]}"; rc=$? want=7 ;;
        *) wait "${pids[$name]}"; rc=$? want=0 ;;
    esac
    sed "s/^/  [$name] /" "$work/$name.out"
    ((rc == want)) || note_fail "$name: exit status $rc, expected $want"
    [[ -z $(leftovers "${pids[$name]}") ]] || note_fail "$name: left behind $(leftovers "${pids[$name]}")"
done
[[ -z $(leftovers "$killed") ]] || note_fail "the run after a KILL did not remove $(leftovers "$killed")"
left=$(cat "$work/killed-started" 2>/dev/null)
[[ -n $left && ! -e /proc/$left ]] || note_fail "the killed run's command still runs (PID ${left:-unknown})"

# Not root: a clear skip.
if setpriv --reuid=65534 --regid=65534 --clear-groups test -r "$wr"; then
    out=$(setpriv --reuid=65534 --regid=65534 --clear-groups "$wr" -- true 2>&1)
    rc=$?
    ((rc == 77)) || note_fail "without root the status is $rc, not 77: $out"
    echo "not root: $out"
fi

((failures == 0)) || { echo "selftest: $failures fault(s)"; exit 1; }
echo "selftest: ok"
