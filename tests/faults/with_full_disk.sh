#!/bin/bash
# Runs COMMAND in a mount namespace of its own with a small, empty tmpfs at
# FULL_DISK, for tests that fill a disk for real.
#   with_full_disk.sh SIZE -- COMMAND [ARGS...]      (SIZE as for tmpfs: 1m)
# Needs root; exits 77 (skip) without. The exit status is COMMAND's.
set -u
(($# >= 3)) && [[ $2 == -- ]] || { echo "usage: ${0##*/} SIZE -- COMMAND [ARGS...]" >&2; exit 2; }
size=$1
shift 2
[[ $EUID -eq 0 ]] || { echo "${0##*/}: SKIP: needs root to mount a tmpfs" >&2; exit 77; }
disk=$(mktemp -d) || exit 1
trap 'rm -rf -- "$disk"' EXIT
unshare --mount --propagation private true 2>/dev/null || { echo "${0##*/}: SKIP: no mount namespace" >&2; exit 77; }
FULL_DISK=$disk unshare --mount --propagation private bash -c '
  mount -t tmpfs -o "mode=0700,size=$1" ostrel-full "$FULL_DISK" || exit 77
  shift
  "$@"
' bash "$size" "$@"
