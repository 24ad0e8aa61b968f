#!/usr/bin/env python3
"""Reads a recorded Telnet stream with the Telnet commands and
sub-negotiations taken out (they may fall anywhere, also inside a line).
   telnet_lines.py RECORD_FILE TEXT...   prints, for each TEXT, how many lines are exactly TEXT
   telnet_lines.py RECORD_FILE --lines   prints the lines, each ended by a plain line feed
   telnet_lines.py RECORD_FILE           prints the text"""
import re
import sys

data = open(sys.argv[1], "rb").read()
# IAC SB ... IAC SE, IAC and a verb with its option, IAC and a command.
data = re.sub(rb"\xff\xfa.*?\xff\xf0|\xff[\xfb-\xfe].|\xff[\xf0-\xf9]", b"", data, flags=re.S)
if len(sys.argv) == 2:
    sys.stdout.buffer.write(data)
else:
    lines = re.split(rb"\r\n|\r\0|\r|\n", data)
    if sys.argv[2:] == ["--lines"]:
        # An unended last line is a line too; the empty rest after a line end is not.
        if not lines[-1]:
            lines.pop()
        sys.stdout.buffer.write(b"".join(line + b"\n" for line in lines))
    else:
        print(" ".join(str(lines.count(text.encode())) for text in sys.argv[2:]))
