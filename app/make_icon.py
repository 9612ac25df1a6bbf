#!/usr/bin/env python3
"""Draws the program's icon, app/tavrino_link.ico: two linked rings in white
on a blue rounded square, at 16, 32 and 48 pixels, 32-bit with alpha.

Run again after changing the drawing: python3 app/make_icon.py
"""
import math
import os
import struct

BLUE = (0x1E, 0x5A, 0xA8)
DARK = (0x12, 0x3A, 0x70)
WHITE = (0xFF, 0xFF, 0xFF)


def coverage(size, x, y, inside):
    """Fraction of the pixel (x, y) for which inside(u, v) holds, u and v in 0..1."""
    hits = 0
    for sy in range(4):
        for sx in range(4):
            u = (x + (sx + 0.5) / 4) / size
            v = (y + (sy + 0.5) / 4) / size
            hits += inside(u, v)
    return hits / 16


def in_square(u, v):
    r = 0.18
    cx = min(max(u, r + 0.03), 0.97 - r)
    cy = min(max(v, r + 0.03), 0.97 - r)
    return math.hypot(u - cx, v - cy) <= r


def ring(cx, cy, rx, ry, width):
    def inside(u, v):
        d = math.hypot((u - cx) / rx, (v - cy) / ry)
        return abs(d - 1) * min(rx, ry) <= width / 2
    return inside


LEFT = ring(0.39, 0.56, 0.20, 0.13, 0.075)
RIGHT = ring(0.61, 0.44, 0.20, 0.13, 0.075)


def pixel(size, x, y):
    square = coverage(size, x, y, in_square)
    if square == 0:
        return (0, 0, 0, 0)
    rings = coverage(size, x, y, lambda u, v: LEFT(u, v) or RIGHT(u, v))
    edge = coverage(size, x, y, lambda u, v: v > 0.6) * 0.35
    base = [b * (1 - edge) + d * edge for b, d in zip(BLUE, DARK)]
    rgb = [round(b * (1 - rings) + w * rings) for b, w in zip(base, WHITE)]
    return (*rgb, round(255 * square))


def image(size):
    # BITMAPINFOHEADER with double height (colour + mask), bottom-up BGRA rows, then the AND mask.
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = []
    for y in reversed(range(size)):
        for x in range(size):
            r, g, b, a = pixel(size, x, y)
            rows.append(struct.pack("BBBB", b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for y in reversed(range(size)):
        bits = bytearray(mask_stride)
        for x in range(size):
            if pixel(size, x, y)[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + b"".join(rows) + bytes(mask)


def main():
    sizes = [16, 32, 48]
    images = [image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(images)
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tavrino_link.ico")
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
