#!/usr/bin/env python3
"""Draws the program's emblem (an open book under a star in a navy ring) as start/emblem.png, transparent around the ring."""
import math
import struct
import sys
import zlib

W, H = 210, 194
NAVY = (0, 0, 128)
GOLD = (230, 170, 20)
WHITE = (255, 255, 255)
SKY = (166, 202, 240)


def star(x, y, cx, cy, r_out, r_in):
    ang = math.atan2(y - cy, x - cx) + math.pi / 2
    d = math.hypot(x - cx, y - cy)
    sector = (ang % (2 * math.pi / 5)) / (2 * math.pi / 5)
    t = abs(sector - 0.5) * 2  # 1 at a point, 0 between points
    limit = r_in + (r_out - r_in) * t
    return d <= limit


def pixel(x, y):
    cx, cy = W / 2, H / 2
    d = math.hypot(x - cx, y - cy)
    if d > 95:
        return None
    if d > 84:
        return NAVY
    if d > 80:
        return WHITE
    # open book: two pages meeting at the spine
    bx = x - cx
    by = y - (cy + 20)
    if abs(bx) < 52 and -22 + abs(bx) * 0.18 < by < 22 + abs(bx) * 0.18 - abs(bx) * 0.0:
        if abs(bx) < 2.5:
            return NAVY
        if -20 + abs(bx) * 0.18 < by < 20 + abs(bx) * 0.18 and abs(bx) < 50:
            for k in range(-12, 16, 8):
                if abs(by - (k + abs(bx) * 0.18)) < 1.2 and 8 < abs(bx) < 44:
                    return NAVY
            return WHITE
        return NAVY
    if star(x, y, cx, cy - 30, 30, 12):
        return GOLD
    return SKY


def main(path):
    raw = bytearray()
    for y in range(H):
        raw.append(0)
        for x in range(W):
            colour = pixel(x + 0.5, y + 0.5)
            raw.extend((0, 0, 0, 0) if colour is None else (*colour, 255))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "start/emblem.png")
