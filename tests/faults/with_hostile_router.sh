#!/bin/bash
# Runs COMMAND in a network namespace of its own, with the hostile router
# listening on 127.0.0.1 port 23 there (the program's own Telnet port).
#
#   with_hostile_router.sh ROUTER_PROGRAM SCENARIO [ROUTER_OPTIONS...] -- COMMAND [ARGS...]
#
# COMMAND sees HOSTILE_LINES: a file with every line the router received,
# one a line, as they come. Needs root for the namespace; exits 77 (skip)
# without. The exit status is COMMAND's.
set -u
me=${0##*/}
usage() { echo "usage: $me ROUTER_PROGRAM SCENARIO [ROUTER_OPTIONS...] -- COMMAND [ARGS...]" >&2; exit 2; }
(($# >= 2)) || usage
router=$1 scenario=$2
shift 2
options=()
while (($#)) && [[ $1 != -- ]]; do options+=("$1"); shift; done
(($# >= 2)) || usage
shift

[[ $EUID -eq 0 ]] || { echo "$me: SKIP: needs root to make a network namespace" >&2; exit 77; }
unshare --net true 2>/dev/null || { echo "$me: SKIP: cannot make a network namespace" >&2; exit 77; }

tmp=$(mktemp -d) || exit 1
trap 'rm -rf -- "$tmp"' EXIT
export HOSTILE_LINES=$tmp/lines
: >"$HOSTILE_LINES"

# Inside: the router in the background, COMMAND in front; the router goes
# when COMMAND ends, and with the namespace's last process the namespace.
unshare --net bash -c '
  set -u
  router=$1 scenario=$2 ready=$3 options=$4
  shift 4
  ip link set lo up || exit 77
  # shellcheck disable=SC2086 # the options are words
  "$router" "$scenario" --port 23 --lines "$HOSTILE_LINES" $options >"$ready" &
  router_pid=$!
  trap "kill -TERM $router_pid 2>/dev/null; wait $router_pid 2>/dev/null" EXIT
  for _ in $(seq 100); do
    grep -q "^listening 23$" "$ready" && break
    kill -0 "$router_pid" 2>/dev/null || { echo "hostile router did not start" >&2; exit 1; }
    sleep 0.05
  done
  grep -q "^listening 23$" "$ready" || { echo "hostile router is not listening" >&2; exit 1; }
  "$@"
' bash "$router" "$scenario" "$tmp/ready" "${options[*]}" "$@"
