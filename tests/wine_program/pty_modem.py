#!/usr/bin/env python3
"""A pseudo-terminal as the modem: writes its device name to NAME_FILE, then
keeps what is written to it in RECEIVED_FILE for SECONDS.
   pty_modem.py NAME_FILE RECEIVED_FILE SECONDS"""
import os
import pty
import select
import sys
import time
import tty

name_file, received_file, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])
master, slave = pty.openpty()
tty.setraw(slave)  # bytes as sent: no CR to LF
with open(name_file + ".part", "w") as f:
    f.write(os.ttyname(slave) + "\n")
os.rename(name_file + ".part", name_file)
deadline = time.monotonic() + seconds
with open(received_file, "wb", buffering=0) as received:
    while (left := deadline - time.monotonic()) > 0:
        ready, _, _ = select.select([master], [], [], min(left, 0.2))
        if ready:
            received.write(os.read(master, 4096))
