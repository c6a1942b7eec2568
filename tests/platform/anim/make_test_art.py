#!/usr/bin/env python3
"""Writes assets/sprites/anim_test.png: four 16x16 frames in a row, each a solid colour with
a bar as tall as its number, for the animator tests (stdlib only)."""
import os
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
COLOURS = [(220, 60, 60), (60, 200, 80), (60, 90, 220), (230, 200, 40)]


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def main():
    w, h = 16 * len(COLOURS), 16
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            frame, fx = divmod(x, 16)
            r, g, b = COLOURS[frame]
            if 2 <= fx < 4 and y >= 16 - 3 * (frame + 1):
                r, g, b = 255, 255, 255
            rows += bytes((r, g, b, 255))
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(os.path.join(ROOT, "assets", "sprites", "anim_test.png"), "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
