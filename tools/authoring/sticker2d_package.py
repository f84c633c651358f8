#!/usr/bin/env python3
"""Writes the example 2D sticker package: a round red nose that pulses and catches the light.

The package is one version-1 part, "nose", that plays by itself: twelve 64 x 64 frames (two fifths of
a second at 30 frames per second, in a loop) whose centre sits on the nose tip (face-template point
46, pinned to the detected nose) and whose width spans the inner eye corners (template points 55 and
58), so the nose grows and shrinks with the face's distance and follows it across the picture.

    python3 tools/authoring/sticker2d_package.py examples/sticker2d
"""
import json
import math
import os
import struct
import sys
import zlib

SIZE = 64
FRAMES = 12
PART = "nose"


def png(width, height, rgba):
    """The bytes of an 8-bit RGBA PNG of the rows (top row first)."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rgba)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def frame(k):
    """Frame k: a red ball whose radius breathes over the loop, with a highlight circling its top left."""
    phase = 2 * math.pi * k / FRAMES
    radius = SIZE * (0.40 + 0.06 * math.sin(phase))
    glint = (SIZE / 2 - radius * 0.35 + 3 * math.cos(phase), SIZE / 2 - radius * 0.40 + 3 * math.sin(phase))
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            d = math.hypot(x + 0.5 - SIZE / 2, y + 0.5 - SIZE / 2)
            alpha = max(0.0, min(1.0, radius - d + 0.5))  # one pixel of soft edge
            shade = 1.0 - 0.45 * (d / radius) ** 2 if d < radius else 0.55
            light = max(0.0, 1.0 - math.hypot(x + 0.5 - glint[0], y + 0.5 - glint[1]) / (radius * 0.28))
            r = min(255, int(225 * shade + 30 + 200 * light))
            g = min(255, int(25 * shade + 230 * light))
            b = min(255, int(30 * shade + 230 * light))
            row += [r, g, b, int(255 * alpha)]
        rows.append(row)
    return rows


def config():
    half = SIZE // 2
    part = {
        "width": SIZE,
        "height": SIZE,
        "positionType": 1,
        "positionRelationType": 1,
        "triggerType": 0,
        "zPosition": 1,
        "position": {"positionX": [{"x": half, "y": half, "index": 46}]},
        "scale": {"scaleX": {"pointA": [{"index": 55, "x": 0, "y": half}],
                             "pointB": [{"index": 58, "x": SIZE, "y": half}]}},
    }
    return {"version": 1, "parts": {PART: part}}


def main(folder):
    os.makedirs(os.path.join(folder, PART), exist_ok=True)
    with open(os.path.join(folder, "config.json"), "w", encoding="utf-8") as out:
        json.dump(config(), out, indent=2)
        out.write("\n")
    for k in range(FRAMES):
        with open(os.path.join(folder, PART, "%s_%03d.png" % (PART, k)), "wb") as out:
            out.write(png(SIZE, SIZE, frame(k)))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: sticker2d_package.py OUTPUT_FOLDER")
    main(sys.argv[1])
