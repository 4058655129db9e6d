#!/usr/bin/env python3
"""Compares two 8-bit RGB PNG frames of the demo pixel by pixel. They count as the same frame when no channel
of any pixel differs by more than 4 levels and at most 10 % of the pixels differ at all: Windows' C runtime and
GLU round a few sines and matrices differently from Linux's, which moves a pixel's colour by a level or two,
while any other moment, texture or blend changes hundreds of levels. Prints what it finds; exit 0 on a match.
Usage: frames.py A.png B.png"""
import struct
import sys
import zlib

MAX_LEVELS = 4
MAX_SHARE = 0.10


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"frames.py: {path} is not a PNG file")
    pos, packed = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (depth, colour, interlace) != (8, 2, 0):
                sys.exit(f"frames.py: {path} is not 8-bit RGB without interlacing")
        elif kind == b"IDAT":
            packed += body
        pos += 12 + length
    raw = zlib.decompress(packed)
    stride = width * 3
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = row[x - 3] if x >= 3 else 0
            up = previous[x]
            corner = previous[x - 3] if x >= 3 else 0
            if kind == 1:
                row[x] = (row[x] + left) & 255
            elif kind == 2:
                row[x] = (row[x] + up) & 255
            elif kind == 3:
                row[x] = (row[x] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - corner
                a, b, c = abs(guess - left), abs(guess - up), abs(guess - corner)
                row[x] = (row[x] + (left if a <= b and a <= c else up if b <= c else corner)) & 255
        rows.append(row)
        previous = row
    return width, height, b"".join(rows)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    (wa, ha, a), (wb, hb, b) = read_png(sys.argv[1]), read_png(sys.argv[2])
    if (wa, ha) != (wb, hb):
        print(f"different sizes: {wa}x{ha} and {wb}x{hb}")
        sys.exit(1)
    differing, largest = 0, 0
    for i in range(0, len(a), 3):
        delta = max(abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2]))
        if delta:
            differing += 1
            largest = max(largest, delta)
    share = differing / (wa * ha)
    print(f"{differing} of {wa * ha} pixels differ ({100 * share:.2f} %), by at most {largest} levels")
    sys.exit(0 if largest <= MAX_LEVELS and share <= MAX_SHARE else 1)


main()
