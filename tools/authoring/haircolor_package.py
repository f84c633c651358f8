#!/usr/bin/env python3
"""Writes the example hair colour package (examples/haircolor): the first person's hair recoloured
with the colours of a colour box laid over it.

The package is one `change_hair_color` (of a numeric-version config, so that the colour box follows
each frame's hair box): six face pictures of the colour box, each one colour (the front one, which
covers the hair on screen, a magenta pink; the others, seen only at the box's edges when the head
turns, other colours), an identity look-up table of 16 x 16 x 16 colours (16 blue tiles of 16 x 16,
four to a row, red across and green down), and a brightness of 1.6, so that the dark hair of the
example recording takes the pink brightly.

    python3 tools/authoring/haircolor_package.py            # rewrite the package
    python3 tools/authoring/haircolor_package.py --check    # fail when the committed files differ

Standard library only.
"""
import json
import os
import sys

from scene_json import png

FACE_SIZE = 16
FACES = {
    "left": (70, 170, 120),
    "right": (230, 150, 40),
    "front": (200, 60, 150),
    "back": (60, 120, 200),
    "top": (200, 60, 60),
    "bottom": (120, 80, 200),
}
LUT_CELLS = 16  # colours per channel
LUT_PER_ROW = 4  # blue tiles to a row
BRIGHTNESS = 1.6


def identity_lut():
    side = LUT_CELLS * LUT_PER_ROW
    step = 255 // (LUT_CELLS - 1)
    rows = []
    for y in range(side):
        row = bytearray()
        for x in range(side):
            blue = (y // LUT_CELLS) * LUT_PER_ROW + x // LUT_CELLS
            row += bytes((x % LUT_CELLS * step, y % LUT_CELLS * step, blue * step))
        rows.append(row)
    return png(side, side, rows)


def config():
    faces = {"color_face_" + name: "faces/%s.png" % name for name in FACES}
    return {
        "version": 1,
        "change_hair_color": {
            "version": 1,
            "dst_color_map": dict(faces, lut="lut.png", ShaprRatio=0.6, Brightness=BRIGHTNESS),
        },
    }


def build():
    files = {"config.json": (json.dumps(config(), indent=2) + "\n").encode(), "lut.png": identity_lut()}
    for name, colour in FACES.items():
        files["faces/%s.png" % name] = png(FACE_SIZE, FACE_SIZE, [bytes(colour) * FACE_SIZE] * FACE_SIZE)
    return files


def main():
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    folder = os.path.join(root, "examples", "haircolor")
    files = build()
    if "--check" in sys.argv:
        for name, data in files.items():
            path = os.path.join(folder, name)
            if not os.path.exists(path) or open(path, "rb").read() != data:
                raise SystemExit("%s is not what the tool makes: run it" % name)
        return
    for name, data in files.items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    print("wrote", folder, "(%d bytes)" % sum(len(d) for d in files.values()))


if __name__ == "__main__":
    main()
