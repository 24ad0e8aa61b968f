#!/usr/bin/env python3
"""Draws the program's icon (a mast sending radio waves on a blue tile) and
writes it as ostrel_cdma.ico (Windows, several sizes) and as PNGs for the
Linux desktop. Standard library only; run it again after changing the picture:

    python3 app/resources/make_icon.py
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ICO_SIZES = (16, 24, 32, 48, 64, 256)
PNG_SIZES = (48, 256)
SUPERSAMPLE = 4  # sub-pixels per pixel edge, for smooth edges

TILE = (31, 95, 139)     # deep blue
MAST = (255, 255, 255)
WAVES = (245, 166, 35)   # amber

DOT = (0.5, 0.36)        # top of the mast, centre of the waves


def in_tile(x, y):
    r = 0.18
    cx = min(max(x, r), 1 - r)
    cy = min(max(y, r), 1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r and 0 <= x <= 1 and 0 <= y <= 1


def in_mast(x, y):
    if (x - DOT[0]) ** 2 + (y - DOT[1]) ** 2 <= 0.075 ** 2:
        return True
    top, bottom = 0.40, 0.84
    if top <= y <= bottom:  # a narrow tower widening to its foot
        half = 0.015 + (y - top) / (bottom - top) * 0.10
        return abs(x - 0.5) <= half
    return 0.30 <= x <= 0.70 and bottom <= y <= 0.89  # its base


def in_waves(x, y):
    dx, dy = x - DOT[0], y - DOT[1]
    if abs(dy) > abs(dx) * math.tan(math.radians(42)):
        return False  # only the arcs to the left and right of the mast
    d = math.hypot(dx, dy)
    return any(abs(d - r) <= 0.03 for r in (0.17, 0.29))


def pixel(x, y):
    if in_mast(x, y):
        return MAST
    if in_waves(x, y):
        return WAVES
    if in_tile(x, y):
        return TILE
    return None


def render(size):
    """Rows of (r, g, b, a) from top to bottom."""
    n = SUPERSAMPLE
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0, 0, 0]
            covered = 0
            for sy in range(n):
                for sx in range(n):
                    c = pixel((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size)
                    if c:
                        covered += 1
                        for i in range(3):
                            acc[i] += c[i]
            if covered:
                row.append(tuple(round(v / covered) for v in acc) + (round(255 * covered / (n * n)),))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def png(rows):
    size = len(rows)
    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def dib(rows):
    """32-bit BGRA bitmap with its AND mask, as icon entries hold it."""
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    stride = (size + 31) // 32 * 4
    mask = b""
    for row in reversed(rows):
        bits = bytearray(stride)
        for x, p in enumerate(row):
            if p[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    return header + pixels + mask


def ico(images):
    """images: (size, rows); the 256 entry as PNG, the small ones as bitmaps."""
    blobs = [(size, png(rows) if size >= 256 else dib(rows)) for size, rows in images]
    out = struct.pack("<HHH", 0, 1, len(blobs))
    offset = 6 + 16 * len(blobs)
    for size, blob in blobs:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    return out + b"".join(blob for _, blob in blobs)


def main():
    rendered = {size: render(size) for size in sorted(set(ICO_SIZES) | set(PNG_SIZES))}
    with open(os.path.join(HERE, "ostrel_cdma.ico"), "wb") as f:
        f.write(ico([(size, rendered[size]) for size in ICO_SIZES]))
    for size in PNG_SIZES:
        with open(os.path.join(HERE, f"ostrel_cdma-{size}.png"), "wb") as f:
            f.write(png(rendered[size]))


if __name__ == "__main__":
    main()
