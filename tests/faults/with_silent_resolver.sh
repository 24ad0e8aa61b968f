#!/bin/bash
# Runs COMMAND in a network namespace of its own, with loopback only, whose
# name server 127.0.0.53 never answers: `ip netns exec` puts
# /etc/netns/NAME/resolv.conf in place of /etc/resolv.conf, and the resolver
# there waits 30 s per try. COMMAND binds the silent UDP socket itself; it
# sees SILENT_RESOLVER (the address) and SILENT_NAME (a name that only the
# name server could answer).
#   with_silent_resolver.sh -- COMMAND [ARGS...]
# Needs root; exits 77 (skip) without. The exit status is COMMAND's.
set -u
me=${0##*/}
(($# >= 2)) && [[ $1 == -- ]] || { echo "usage: $me -- COMMAND [ARGS...]" >&2; exit 2; }
shift
[[ $EUID -eq 0 ]] || { echo "$me: SKIP: needs root to make a network namespace" >&2; exit 77; }
command -v ip >/dev/null && ip netns list >/dev/null 2>&1 ||
  { echo "$me: SKIP: 'ip netns' is not available" >&2; exit 77; }

readonly PREFIX=ostrel-dns-
ns=$PREFIX$$

remove_namespace() {  # remove_namespace NAME
  local pids
  pids=$(ip netns pids "$1" 2>/dev/null) && [[ -n $pids ]] && kill -KILL $pids 2>/dev/null
  ip netns del "$1" 2>/dev/null
  rm -rf -- "/etc/netns/$1"
  rmdir /etc/netns 2>/dev/null
}

# A run killed with SIGKILL cannot clean up; its namespace carries its PID.
for old in $(ip netns list | awk '{print $1}'); do
  [[ $old =~ ^$PREFIX([0-9]+)$ && ! -e /proc/${BASH_REMATCH[1]} ]] && remove_namespace "$old"
done

trap 'remove_namespace "$ns"' EXIT
ip netns add "$ns" || { echo "$me: SKIP: cannot make a network namespace" >&2; exit 77; }
ip -n "$ns" link set lo up || exit 1
mkdir -p "/etc/netns/$ns" || exit 1
printf 'nameserver 127.0.0.53\noptions timeout:30 attempts:2\n' >"/etc/netns/$ns/resolv.conf"

SILENT_RESOLVER=127.0.0.53 SILENT_NAME=router.ostrel.test ip netns exec "$ns" "$@"
