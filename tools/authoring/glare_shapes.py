#!/usr/bin/env python3
"""Writes the glare effect's five predefined shapes, "eddc:internal_fodder/glare/Bling1.png" to
"Bling5.png": 64 x 64 RGBA, white on transparent black, each channel 255 times the shape's cover of
the pixel (4 x 4 samples), centred, the points reaching 30 pixels from the centre:

  1 straight star       four thin rays (a star of 4 points, inner radius 0.12 of the outer)
  2 three-pointed star  a star of 3 points, inner radius 0.25, one point up
  3 cross               two bars of width 0.3 of the outer radius crossing at the centre
  4 pentagram           a regular star of 5 points (inner radius 0.382), one point up
  5 hexagram            a star of 6 points (inner radius 1 / sqrt 3), two triangles

    python3 tools/authoring/glare_shapes.py shapes resources/eddc/internal_fodder/glare
"""
import math
import pathlib

import scene_json

SIZE = 64
OUTER = 30.0
SAMPLES = 4


def star(points, inner):
    corners = []
    for k in range(2 * points):
        radius = OUTER if k % 2 == 0 else OUTER * inner
        angle = -math.pi / 2 + k * math.pi / points
        corners.append((radius * math.cos(angle), radius * math.sin(angle)))
    return lambda x, y: inside(corners, x, y)


def cross(x, y):
    half = OUTER * 0.15
    return (abs(x) <= half and abs(y) <= OUTER) or (abs(y) <= half and abs(x) <= OUTER)


def inside(polygon, x, y):
    hit = False
    for (x0, y0), (x1, y1) in zip(polygon, polygon[1:] + polygon[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            hit = not hit
    return hit


SHAPES = [star(4, 0.12), star(3, 0.25), cross, star(5, 0.382), star(6, 1 / math.sqrt(3))]


def image(shape):
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES - SIZE / 2
                    y = py + (sy + 0.5) / SAMPLES - SIZE / 2
                    hits += shape(x, y)
            level = round(255 * hits / (SAMPLES * SAMPLES))
            row += [level, level, level, level]
        rows.append(row)
    return scene_json.png(SIZE, SIZE, rows, colour_type=6)


def shapes(folder):
    out = pathlib.Path(folder)
    out.mkdir(parents=True, exist_ok=True)
    for index, shape in enumerate(SHAPES, start=1):
        (out / f"Bling{index}.png").write_bytes(image(shape))


if __name__ == "__main__":
    scene_json.run_commands(__doc__, shapes=shapes)
