#!/bin/bash
# with_blocking_ports.sh [--fake-tree] COMMAND [ARGS...]: runs COMMAND in a
# private mount namespace where every serial device node (/dev/ttyS*,
# ttyUSB*, ttyACM*) is a FIFO that nobody writes to, so that no real port is
# touched and an open that waits (as for a carrier) waits for ever.
# BLOCKING_PORT_DEVICES tells COMMAND how many there are.
#   --fake-tree  /sys/class/tty and /sys/devices/virtual/tty are empty
#                folders of the namespace's own (FAKE_TTY_CLASS,
#                FAKE_TTY_DEVICES): COMMAND makes up the terminals the system
#                shows, where the system's device scan finds them.
# Root only: exit 77 (a skip) otherwise.
set -euo pipefail

if [[ ${1-} != --inside ]]; then
    if [[ $(id -u) != 0 ]]; then
        echo "needs root for a mount namespace"
        exit 77
    fi
    exec unshare --mount -- "$0" --inside "$@"
fi
shift

mount --make-rprivate /
if [[ ${1-} == --fake-tree ]]; then
    shift
    mount -t tmpfs fake-tty-devices /sys/devices/virtual/tty
    mount -t tmpfs fake-tty-class /sys/class/tty
    export FAKE_TTY_CLASS=/sys/class/tty FAKE_TTY_DEVICES=/sys/devices/virtual/tty
fi
fifos=$(mktemp -d)
mount -t tmpfs fifos "$fifos"
count=0
for device in /dev/ttyS* /dev/ttyUSB* /dev/ttyACM*; do
    [[ -c $device ]] || continue
    mkfifo "$fifos/${device##*/}"
    mount --bind "$fifos/${device##*/}" "$device"
    count=$((count + 1))
done
export BLOCKING_PORT_DEVICES=$count
exec "$@"
