#!/usr/bin/env python3
"""Whether a transcript holds exactly what the router sent: the recorded
bytes without their Telnet commands, cut into pieces anywhere, each piece
followed by CR LF.
   transcript_matches.py TRANSCRIPT RECORD     exit 0 when it does"""
import sys

IAC, SB, SE = 255, 250, 240
NEGOTIATION = {251, 252, 253, 254}  # WILL WONT DO DONT


def telnet_data(stream):
    data = bytearray()
    i = 0
    while i < len(stream):
        byte = stream[i]
        if byte != IAC:
            data.append(byte)
            i += 1
            continue
        command = stream[i + 1] if i + 1 < len(stream) else None
        if command == IAC:
            data.append(IAC)
            i += 2
        elif command in NEGOTIATION:
            i += 3
        elif command == SB:
            end = stream.find(bytes((IAC, SE)), i + 2)
            i = len(stream) if end < 0 else end + 2
        else:
            i += 2
    return bytes(data)


def matches(transcript, sent):
    # reach[t]: the (bytes of sent matched, piece begun since the last CR LF)
    # that the first t bytes of the transcript can stand for.
    reach = [set() for _ in range(len(transcript) + 3)]
    reach[0].add((0, False))
    for t in range(len(transcript)):
        for s, _ in reach[t]:
            if s < len(sent) and transcript[t] == sent[s]:
                reach[t + 1].add((s + 1, True))
            if transcript[t:t + 2] == b"\r\n":
                reach[t + 2].add((s, False))
    return (len(sent), False) in reach[len(transcript)]


transcript = open(sys.argv[1], "rb").read()
sent = telnet_data(open(sys.argv[2], "rb").read())
if not sent:
    sys.exit("the router sent no data")
if not matches(transcript, sent):
    sys.exit(f"the transcript differs from what the router sent:\n{transcript!r}\n{sent!r}")
