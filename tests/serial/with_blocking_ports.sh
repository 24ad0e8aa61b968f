#!/bin/bash
# with_blocking_ports.sh COMMAND [ARGS...]: runs COMMAND in a private mount
# namespace where every serial device node (/dev/ttyS*, ttyUSB*, ttyACM*) is
# a FIFO that nobody writes to, so that no real port is touched and an open
# that waits (as for a carrier) waits for ever. BLOCKING_PORT_DEVICES tells
# COMMAND how many there are. Root only: exit 77 (a skip) otherwise.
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
