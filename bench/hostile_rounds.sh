#!/bin/bash
# Runs inside tests/faults/with_hostile_router.sh: the unattended restart
# against the hostile router (127.0.0.1 port 23), ROUNDS times for each
# client, one JSON line per run (from measure_run, labelled "SCENARIO CLIENT")
# appended to OUT.
#   hostile_rounds.sh BUILD ROUNDS OUT SCENARIO CLIENT...
# Clients: ours (the program), windowless-core, windowless-widgets (as in
# router_rounds.sh).
set -euo pipefail
build=$1 rounds=$2 out=$3 scenario=$4
shift 4
clients=("$@")

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scheduler_home.sh
source "$here/scheduler_home.sh"

# The flood's restart succeeds; a sub-negotiation that never ends holds back
# the login prompt, so that run ends as a router not ready in time.
case $scenario in
    endless-subnegotiation) expected=3 ;;
    *) expected=0 ;;
esac

for ((round = 1; round <= rounds; round++)); do
    for client in "${clients[@]}"; do
        case $client in
            ours) program=$build/Ostrel_CDMA ;;
            windowless-core | windowless-widgets) program=$build/bench/windowless_restart_${client#windowless-} ;;
            *) echo "hostile_rounds.sh: unknown client $client" >&2; exit 2 ;;
        esac
        line=$(as_scheduler "$build/bench/measure_run" --label "$scenario $client" -- \
            "$program" host.127.0.0.1 uziv.admin heslo.secret pripoj </dev/null)
        [[ $line == *"\"status\":$expected,"* ]] ||
            { echo "hostile_rounds.sh: $scenario $client did not end with $expected: $line" >&2; exit 1; }
        echo "${line%\}},\"round\":$round}" >>"$out"
        sleep 0.2
    done
done
