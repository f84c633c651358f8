#!/usr/bin/env python3
"""Writes the example makeup configs examples/makeup, loaded by type with the host entry
SetMakeupForType(type, path) and faded with SetStrengthForType(type, strength):

- lips.json (type 3, lipstick): one face overlay, lips.png, authored on the face template's canvas
  (770 x 1400, drawn at half size with imageScale 2): the outer lip polygon (template landmarks 84
  to 95) in LIP_COLOUR at alpha LIP_ALPHA, transparent elsewhere; its lip table lipstick_table.png
  (a 512 x 512 colour table of 64 levels a channel, docs/formats.md "Colour tables") deepens every
  colour to (r, 0.55 g, 0.7 b). The transition "show" starts it when the face appears.
- blush.json (type 2, blush): one overlay, blush.png, two soft discs on the cheeks (around template
  landmarks 4 and 28, pulled towards the nose) in BLUSH_COLOUR, started by the transition
  "Transition1", whose target the loader renames with its blush suffix as it renames the overlay.

    python3 tools/authoring/makeup_package.py examples/makeup

Standard library only.
"""
import json
import math
import pathlib
import struct
import sys
import zlib

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from face_template import CAVAS_SIZE, FACE_TEX_POINTS, FACE_TEX_POINTS_OFFSET  # noqa: E402
from lut_images import square_table  # noqa: E402

SCALE = 2  # canvas pixels per picture pixel
LIP_COLOUR = (200, 40, 80)
LIP_ALPHA = 0.9
BLUSH_COLOUR = (235, 110, 120)
BLUSH_ALPHA = 0.5


def canvas_point(i):
    x, y = FACE_TEX_POINTS[i]
    return (x + FACE_TEX_POINTS_OFFSET[0], y + FACE_TEX_POINTS_OFFSET[1])


def rgba_png(width, height, pixel):
    """PNG bytes of an RGBA image; pixel(x, y) gives (r, g, b, a), rows top-down."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
            chunk(b"IEND", b""))


def inside(p, poly):
    x, y = p
    result = False
    for i in range(len(poly)):
        (x1, y1), (x2, y2) = poly[i], poly[i - 1]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            result = not result
    return result


def picture_size():
    return int(CAVAS_SIZE[0] / SCALE), int(CAVAS_SIZE[1] / SCALE)


def lips_picture():
    lips = [canvas_point(i) for i in range(84, 96)]
    w, h = picture_size()
    alpha = int(round(LIP_ALPHA * 255))

    def pixel(x, y):
        at = ((x + 0.5) * SCALE, (y + 0.5) * SCALE)
        return (*LIP_COLOUR, alpha) if inside(at, lips) else (0, 0, 0, 0)
    return rgba_png(w, h, pixel)


def blush_picture():
    nose = canvas_point(46)
    centres = []
    for i in (4, 28):
        x, y = canvas_point(i)
        centres.append((x + (nose[0] - x) * 0.35, y + (nose[1] - y) * 0.35))
    radius = 0.12 * CAVAS_SIZE[0]
    w, h = picture_size()

    def pixel(x, y):
        at = ((x + 0.5) * SCALE, (y + 0.5) * SCALE)
        d = min(math.dist(at, c) for c in centres) / radius
        a = BLUSH_ALPHA * max(0.0, 1.0 - d * d)
        return (*BLUSH_COLOUR, int(round(a * 255)))
    return rgba_png(w, h, pixel)


def deepen(r, g, b):
    return (r, 0.55 * g, 0.7 * b)


def overlay(name, image, extra=None):
    entry = {"enable": True, "name": name, "tag": "NORMAL", "imagePath": image, "position": [0, 0],
             "imageScale": SCALE, "original_image_size": [CAVAS_SIZE[0] / SCALE, CAVAS_SIZE[1] / SCALE],
             "zPosition": 0}
    entry.update(extra or {})
    return entry


def shown_on_face(transition, part):
    return {transition: {"conditions": [{"preState": "", "triggers": "H.face.appear"}],
                         "targets": [{"delay": 0, "fadingFrame": 0, "lastingFrame": -1, "loop": 0,
                                      "targetPart": part, "targetState": "playing"}]}}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    (out / "lips.png").write_bytes(lips_picture())
    (out / "lipstick_table.png").write_bytes(square_table(deepen))
    (out / "blush.png").write_bytes(blush_picture())
    lips = {"version": "3.0",
            "faceMorph": {"makeups": [overlay("lips", "lips.png", {"lipTablePath": "lipstick_table.png"})]},
            "transitions": shown_on_face("show", "lips")}
    blush = {"version": "3.0", "faceMorph": {"makeups": [overlay("cheeks", "blush.png")]},
             "transitions": shown_on_face("Transition1", "cheeks")}
    for name, config in (("lips.json", lips), ("blush.json", blush)):
        with open(out / name, "w") as f:
            json.dump(config, f, indent=2)
            f.write("\n")


if __name__ == "__main__":
    main()
