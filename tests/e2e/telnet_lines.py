#!/usr/bin/env python3
"""Counts the lines of a recorded Telnet stream that are exactly TEXT, for
each TEXT given, with the Telnet commands and sub-negotiations taken out.
   telnet_lines.py RECORD_FILE TEXT...      prints one count per TEXT"""
import re
import sys

data = open(sys.argv[1], "rb").read()
# IAC SB ... IAC SE, IAC and a verb with its option, IAC and a command.
data = re.sub(rb"\xff\xfa.*?\xff\xf0|\xff[\xfb-\xfe].|\xff[\xf0-\xf9]", b"", data, flags=re.S)
lines = re.split(rb"\r\n|\r\0|\r|\n", data)
print(" ".join(str(lines.count(text.encode())) for text in sys.argv[2:]))
