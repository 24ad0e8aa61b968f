#!/bin/bash
# Restarts a router's dial-up without any hardware: stands up the same throw-away Telnet router the
# end-to-end tests use (tests/e2e/router/with_router.sh, needs root), runs Ostrel CDMA against it
# and shows the router's dial/pppd log before and after, then takes the router down again.
#
#   sudo scripts/demo_router.sh              runs build/Ostrel_CDMA ... pripoj against the router
#   sudo scripts/demo_router.sh COMMAND...   runs COMMAND next to the router instead, for example
#                                            build/Ostrel_CDMA for the window (README: Trying the
#                                            window) or bash (the router's address, user and password
#                                            are in $ROUTER_HOST, $ROUTER_USER and $ROUTER_PASSWORD)
#
# The exit status is that of the program (or COMMAND).
set -u

repo=$(cd "$(dirname "$0")/.." && pwd)
me=${0##*/}

if [[ ${1-} == --inside ]]; then
    # This part runs in the client namespace, where the router is reachable.
    shift
    if (($# == 0)); then
        set -- "$repo/build/Ostrel_CDMA" "host.$ROUTER_HOST" "uziv.$ROUTER_USER" \
            "heslo.$ROUTER_PASSWORD" pripoj
    fi
    echo "== router $ROUTER_HOST, user $ROUTER_USER, password $ROUTER_PASSWORD"
    echo "== router log before:"
    sed 's/^/   /' "$ROUTER_LOG"
    echo "== running: $*"
    "$@"
    status=$?
    echo "== exit status: $status"
    # The stand-ins log their start and stop a moment after the command that caused it.
    sleep 0.5
    echo "== router log after:"
    sed 's/^/   /' "$ROUTER_LOG"
    exit "$status"
fi

case ${1-} in
    -h|--help) sed -n '2,12s/^# \{0,1\}//p' "$0"; exit 0 ;;
esac

if [[ $EUID -ne 0 ]]; then
    echo "$me: the demo router lives in network namespaces, which need root: sudo $0 $*" >&2
    exit 1
fi
if (($# == 0)) && [[ ! -x $repo/build/Ostrel_CDMA ]]; then
    echo "$me: building build/Ostrel_CDMA (the linux preset)" >&2
    (cd "$repo" && cmake --preset linux >/dev/null && cmake --build --preset linux --target Ostrel_CDMA) ||
        exit 1
fi

exec "$repo/tests/e2e/router/with_router.sh" -- "$(readlink -f "$0")" --inside "$@"
