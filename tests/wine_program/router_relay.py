#!/usr/bin/env python3
"""Passes one Telnet connection on to the router and keeps, byte for byte,
what the router sent, so a transcript can be compared with it, and (given
CLIENT_RECORD_FILE) what the client sent.
   router_relay.py LISTEN_ADDRESS ROUTER_ADDRESS RECORD_FILE SECONDS [CLIENT_RECORD_FILE]
Port 23 on both sides; gives up after SECONDS."""
import socket
import sys
import threading

listen_address, router_address, record_file, seconds = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
client_record_file = sys.argv[5] if len(sys.argv) > 5 else None
server = socket.create_server((listen_address, 23))
server.settimeout(seconds)
print("listening", flush=True)
client, _ = server.accept()
router = socket.create_connection((router_address, 23), timeout=seconds)
client.settimeout(seconds)


def pump(source, sink, record):
    try:
        while data := source.recv(65536):
            if record:
                record.write(data)
            sink.sendall(data)
    except OSError:
        pass
    for s in (source, sink):
        try:
            s.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


with open(record_file, "wb", buffering=0) as record, \
        open(client_record_file or "/dev/null", "wb", buffering=0) as client_record:
    up = threading.Thread(target=pump, args=(client, router, client_record if client_record_file else None))
    up.start()
    pump(router, client, record)
    up.join(seconds)
