#!/bin/bash
# Runs inside with_router.sh: restarts the router's dial-up with each client
# in turn, ROUNDS times, and appends one JSON line per run to OUT (from
# measure_run, with the round added). The order of the clients turns each
# round so that no client always comes first after a quiet spell.
#   router_rounds.sh BUILD ROUNDS OUT CLIENT...
# Clients: ours, bare, bare-per-line, bare-quickack (quick ACKs: the yardstick), expect, ours-start
# (the program given only a host: start and end with no router work), windowless-core and
# windowless-widgets (the unattended run without a window, without and with Gui and Widgets loaded).
# MEASURE_OPTIONS, when set, is passed on to measure_run (e.g. "--cpu-at 2000 --cpu-at 29000").
set -euo pipefail
build=$1 rounds=$2 out=$3
shift 3
clients=("$@")
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=scheduler_home.sh
source "$here/scheduler_home.sh"

# Sets cmd to CLIENT's command line.
command_of() {
    local login=("$ROUTER_HOST" "$ROUTER_USER" "$ROUTER_PASSWORD")
    case $1 in
        ours) cmd=("$build/Ostrel_CDMA" "host.$ROUTER_HOST" "uziv.$ROUTER_USER" "heslo.$ROUTER_PASSWORD" pripoj) ;;
        ours-start) cmd=("$build/Ostrel_CDMA" "host.$ROUTER_HOST") ;;
        bare) cmd=("$build/bench/bare_restart_client" "${login[@]}") ;;
        bare-per-line) cmd=("$build/bench/bare_restart_client" --write-per-line "${login[@]}") ;;
        bare-quickack) cmd=("$build/bench/bare_restart_client" --quickack "${login[@]}") ;;
        expect) cmd=(expect -f "$here/restart.exp" "${login[@]}") ;;
        windowless-core | windowless-widgets)
            cmd=("$build/bench/windowless_restart_${1#windowless-}" "host.$ROUTER_HOST" "uziv.$ROUTER_USER"
                "heslo.$ROUTER_PASSWORD" pripoj) ;;
        *) echo "router_rounds.sh: unknown client $1" >&2; exit 2 ;;
    esac
}

dial_starts() { grep -c '^dial start' "$ROUTER_LOG" || true; }

# A restart is only counted when the router's log shows the new dial.
await_dial_start() {
    local want=$1 tries
    for ((tries = 0; tries < 100; tries++)); do
        (($(dial_starts) >= want)) && return 0
        sleep 0.05
    done
    echo "router_rounds.sh: dial was not started again (wanted $want starts)" >&2
    cat "$ROUTER_LOG" >&2
    exit 1
}

one_run() {  # one_run CLIENT ROUND
    local client=$1 round=$2 line before cmd
    command_of "$client"
    before=$(dial_starts)
    line=$(as_scheduler "$build/bench/measure_run" --label "$client" ${MEASURE_OPTIONS:-} -- "${cmd[@]}" </dev/null)
    [[ $line == *'"status":0,'* ]] || { echo "router_rounds.sh: $client failed: $line" >&2; exit 1; }
    [[ $client == ours-start ]] || await_dial_start $((before + 1))
    ((round > 0)) && echo "${line%\}},\"round\":$round}" >>"$out"
    # Let the router's shell and the stand-in daemons settle between runs.
    sleep 0.2
}

# Round 0 warms the caches and is not recorded.
for ((round = 0; round <= rounds; round++)); do
    n=${#clients[@]}
    for ((k = 0; k < n; k++)); do
        one_run "${clients[(k + round) % n]}" "$round"
    done
done
