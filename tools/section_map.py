#!/usr/bin/env python3
"""Draws the soundtrack's section map for review: waveform and momentary loudness over time, scene changes marked.

Usage: section_map.py SOUNDTRACK.mp3 OUTPUT.png
Decodes with ffmpeg, prints each scene's levels (of the mono mix) and writes a PNG: the top half is the waveform
(peak envelope, RMS inside it), the bottom half the momentary loudness from -40 to -5 LUFS with a line at -14. Each
scene has its own shade, numbered 1 to 9 in the order of the table below; red lines are the scene changes.
"""
import array
import re
import struct
import subprocess
import sys
import zlib

SCENES = [
    ("title cards", 0.0, 19.5), ("star rain", 19.5, 50.5), ("strobe", 50.5, 50.7), ("tunnel", 50.7, 85.0),
    ("galaxy", 85.0, 105.0), ("planets", 105.0, 120.0), ("credits", 120.0, 135.0), ("greetings", 135.0, 155.0),
    ("twin tori", 155.0, 170.0),
]
RATE = 44100
PIXELS_PER_SECOND = 8
HEIGHT = 420
LOUDNESS_TOP, LOUDNESS_BOTTOM = -5.0, -40.0
DIGITS = ["111101101101111", "010110010010111", "111001111100111", "111001111001111", "101101111001001",
          "111100111001111", "111100111101111", "111001001001001", "111101111101111", "111101111001111"]


def decode(path):
    raw = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-ac", "1", "-ar", str(RATE), "-f", "s16le", "-"],
                         check=True, capture_output=True).stdout
    samples = array.array("h")
    samples.frombytes(raw)
    return samples


def momentary_loudness(path):
    """Momentary loudness every 100 ms, as ffmpeg's EBU R128 meter reports it."""
    log = subprocess.run(["ffmpeg", "-nostats", "-i", path, "-af", "ebur128", "-f", "null", "-"],
                         check=True, capture_output=True, text=True).stderr
    return [(float(t), float(m)) for t, m in re.findall(r"t:\s*([\d.]+).*?M:\s*(-?[\d.]+|-inf)", log)
            if m != "-inf"]


def decibels(value):
    import math
    return 20.0 * math.log10(value) if value > 0 else float("-inf")


def scene_levels(samples, loudness):
    import math
    rows = []
    for name, start, end in SCENES:
        part = samples[int(start * RATE):int(end * RATE)]
        peak = max(abs(min(part)), abs(max(part))) / 32768.0 if part else 0.0
        rms = math.sqrt(sum(x * x for x in part) / len(part)) / 32768.0 if part else 0.0
        inside = [m for t, m in loudness if start < t <= end]
        power = sum(10 ** (m / 10.0) for m in inside) / len(inside) if inside else 0.0
        rows.append((name, start, end, decibels(peak), decibels(rms), 10.0 * math.log10(power) if power else None))
    return rows


def draw(samples, loudness, path):
    import math
    width = int(SCENES[-1][2] * PIXELS_PER_SECOND)
    pixels = bytearray(b"\xff" * (width * HEIGHT * 3))
    half = HEIGHT // 2

    def put(x, y, colour):
        if 0 <= x < width and 0 <= y < HEIGHT:
            pixels[(y * width + x) * 3:(y * width + x) * 3 + 3] = bytes(colour)

    for index, (_, start, end) in enumerate(SCENES):
        shade = (236, 240, 250) if index % 2 else (250, 246, 232)
        for x in range(int(start * PIXELS_PER_SECOND), int(end * PIXELS_PER_SECOND)):
            for y in range(HEIGHT):
                put(x, y, shade)
    per_column = RATE // PIXELS_PER_SECOND
    for x in range(width):
        part = samples[x * per_column:(x + 1) * per_column]
        if not part:
            continue
        peak = max(abs(min(part)), abs(max(part))) / 32768.0
        rms = math.sqrt(sum(v * v for v in part) / len(part)) / 32768.0
        for y in range(half - int(peak * (half - 10)), half + int(peak * (half - 10)) + 1):
            put(x, y, (120, 150, 210))
        for y in range(half - int(rms * (half - 10)), half + int(rms * (half - 10)) + 1):
            put(x, y, (30, 60, 140))

    def loudness_row(value):
        value = min(LOUDNESS_TOP, max(LOUDNESS_BOTTOM, value))
        return HEIGHT - 1 - int((value - LOUDNESS_BOTTOM) / (LOUDNESS_TOP - LOUDNESS_BOTTOM) * (HEIGHT - half - 10))

    for x in range(width):
        put(x, loudness_row(-14.0), (0, 160, 0))
        put(x, half, (0, 0, 0))
    previous = None
    for t, m in loudness:
        point = (int(t * PIXELS_PER_SECOND), loudness_row(m))
        if previous:
            for y in range(min(previous[1], point[1]), max(previous[1], point[1]) + 1):
                put(point[0], y, (200, 90, 0))
        put(*point, (200, 90, 0))
        previous = point
    for index, (_, start, end) in enumerate(SCENES):
        x0 = int(start * PIXELS_PER_SECOND)
        if index:
            for y in range(HEIGHT):
                put(x0, y, (220, 0, 0))
        # A scene too narrow for its number (the strobe) gets it on a lower line, clear of the next one.
        top = 3 if (end - start) * PIXELS_PER_SECOND >= 12 else 16
        for bit, on in enumerate(DIGITS[index + 1]):
            if on == "1":
                for dy in range(2):
                    for dx in range(2):
                        put(x0 + 3 + (bit % 3) * 2 + dx, top + (bit // 3) * 2 + dy, (0, 0, 0))

    rows = b"".join(b"\x00" + bytes(pixels[y * width * 3:(y + 1) * width * 3]) for y in range(HEIGHT))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, HEIGHT, 8, 2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    try:
        samples = decode(sys.argv[1])
        loudness = momentary_loudness(sys.argv[1])
    except (OSError, subprocess.CalledProcessError) as error:
        detail = getattr(error, "stderr", None) or str(error)
        if isinstance(detail, bytes):
            detail = detail.decode(errors="replace")
        sys.exit("cannot decode %s with ffmpeg: %s" % (sys.argv[1], detail.strip()))
    print("length %.3f s" % (len(samples) / RATE))
    print("%-3s %-12s %15s %10s %10s %13s" % ("#", "scene", "seconds", "peak dBFS", "RMS dBFS", "mean M LUFS"))
    for index, (name, start, end, peak, rms, mean) in enumerate(scene_levels(samples, loudness)):
        print("%-3d %-12s %6.1f - %6.1f %10.1f %10.1f %13s" % (index + 1, name, start, end, peak, rms,
                                                               "%.1f" % mean if mean is not None else "-"))
    draw(samples, loudness, sys.argv[2])


if __name__ == "__main__":
    main()
