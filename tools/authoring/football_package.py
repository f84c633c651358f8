#!/usr/bin/env python3
"""Writes the denoise test page's built-in sticker package (resources/docs/glimmora/football, the
runtime's docs:glimmora/football/football.json): a football that spins over the face's forehead.

The package is one version-1 part, "football", that plays by itself: eight 64 x 64 frames of a white
ball with five black patches turning about its centre, anchored with its bottom middle on the bridge of
the nose (face-template point 43) and as wide as the face between the outer eye corners (template points
52 and 61), so the ball sits on the forehead and follows the face across the picture.

    python3 tools/authoring/football_package.py            # rewrite the package
    python3 tools/authoring/football_package.py --check    # fail when the checked-in files differ
"""
import json
import math
import os
import struct
import sys
import zlib

SIZE = 64
FRAMES = 8
PART = "football"
PATCH_RADIUS = 0.22  # of the ball's radius


def png(width, height, rgba):
    """The bytes of an 8-bit RGBA PNG of the rows (top row first)."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rgba)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def frame(k):
    """Frame k: the ball with its patches turned by k / FRAMES of a fifth of a turn."""
    radius = SIZE * 0.46
    turn = 2 * math.pi / 5 * k / FRAMES
    centre = SIZE / 2
    patches = [(0.0, 0.0)] + [(0.62 * math.cos(turn + 2 * math.pi * j / 5), 0.62 * math.sin(turn + 2 * math.pi * j / 5))
                              for j in range(5)]
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            dx, dy = (x + 0.5 - centre) / radius, (y + 0.5 - centre) / radius
            d = math.hypot(dx, dy)
            alpha = max(0.0, min(1.0, (1.0 - d) * radius + 0.5))
            dark = any(math.hypot(dx - px, dy - py) < PATCH_RADIUS for px, py in patches)
            shade = 1.0 - 0.3 * d * d
            grey = int((40 if dark else 245) * shade)
            row += [grey, grey, grey, int(255 * alpha)]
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
        "position": {"positionX": [{"x": half, "y": SIZE, "index": 43}]},
        "scale": {"scaleX": {"pointA": [{"index": 52, "x": 0, "y": half}],
                             "pointB": [{"index": 61, "x": SIZE, "y": half}]}},
    }
    return {"version": 1, "parts": {PART: part}}


def build():
    files = {"football.json": (json.dumps(config(), indent=2) + "\n").encode()}
    for k in range(FRAMES):
        files["%s/%s_%03d.png" % (PART, PART, k)] = png(SIZE, SIZE, frame(k))
    return files


def main():
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    folder = os.path.join(root, "resources", "docs", "glimmora", "football")
    files = build()
    if "--check" in sys.argv:
        for name, data in files.items():
            path = os.path.join(folder, name)
            if not os.path.exists(path) or open(path, "rb").read() != data:
                raise SystemExit("football/%s is not what the tool makes: run it" % name)
        return
    for name, data in files.items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
