#!/usr/bin/env python3
"""Draws the programs' icons (a gold coin with a euro sign; the installer's with a green
arrow) and writes them as .ico files with 16, 32 and 48 pixel images in 32-bit colour.
Run it again after changing the drawing; the build uses the files it writes."""
import math
import struct
import sys
from pathlib import Path

GOLD = (236, 184, 40)
GOLD_DARK = (160, 112, 16)
BLUE = (20, 52, 140)
GREEN = (30, 150, 60)


def coin_with_euro(x, y):
    """Colour at a point of the unit square (0..1, y down), or None for transparent."""
    cx, cy = x - 0.5, y - 0.5
    r = math.hypot(cx, cy)
    if r > 0.48:
        return None
    if r > 0.42:
        return GOLD_DARK
    # The euro sign: an open ring and two bars.
    angle = math.degrees(math.atan2(-cy, cx))
    in_ring = 0.20 <= r <= 0.29 and not (-45 <= angle <= 45)
    in_bars = -0.30 <= cx <= 0.10 and (-0.085 <= cy <= -0.035 or 0.025 <= cy <= 0.075)
    if in_ring or in_bars:
        return BLUE
    return GOLD


def installer(x, y):
    arrow = 0.58 <= x <= 0.98 and 0.58 <= y <= 0.98 and (
        (0.70 <= x <= 0.86 and y <= 0.80) or (y > 0.76 and abs(x - 0.78) <= (0.98 - y)))
    if arrow:
        return GREEN
    return coin_with_euro(x, y)


def render(draw, size, samples=4):
    """Rows bottom-up of BGRA pixels, antialiased by supersampling."""
    rows = []
    for py in range(size - 1, -1, -1):
        row = bytearray()
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    c = draw((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size)
                    if c is not None:
                        acc[0] += c[0]; acc[1] += c[1]; acc[2] += c[2]; acc[3] += 1
            n = samples * samples
            if acc[3] == 0:
                row += bytes((0, 0, 0, 0))
            else:
                row += bytes((acc[2] // acc[3], acc[1] // acc[3], acc[0] // acc[3], 255 * acc[3] // n))
        rows.append(bytes(row))
    return rows


def image(draw, size):
    rows = render(draw, size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    mask_row = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in rows:
        bits = bytearray(mask_row)
        for px in range(size):
            if row[px * 4 + 3] == 0:
                bits[px // 8] |= 0x80 >> (px % 8)
        mask += bits
    return header + b"".join(rows) + bytes(mask)


def icon(draw, sizes=(16, 32, 48)):
    images = [image(draw, s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for s, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s, s, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


def main():
    target = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "src/apps/res"
    target.mkdir(parents=True, exist_ok=True)
    (target / "tarvoln.ico").write_bytes(icon(coin_with_euro))
    (target / "setup.ico").write_bytes(icon(installer))


if __name__ == "__main__":
    main()
