#!/usr/bin/env python3
"""Writes the images of the library's blooms:

- `curve OUT` ("docs:halvine3d/dollmaterial/Curvetex.png" in resources/docs): the avatar bloom's tone
  curve, 256 x 1 RGB, texel x holding round(255 * (x/255 - 0.06 sin(2 pi x/255))) in every channel, a
  gentle S that darkens the shadows and lifts the highlights and keeps black, mid grey and white.

    python3 tools/authoring/bloom_images.py curve resources/docs/halvine3d/dollmaterial/Curvetex.png

- `cel_lut OUT` ("comm:documents/texture/posteffect/cel_lut.png"): the graded bloom's look-up strip,
  256 x 16 RGB in the strip layout (16 slices of 16 x 16 side by side, blue picks the slice, red runs
  across and green down), each channel 0.6 c + 0.4 round(4 c) / 4: a soft cel look in five bands.

    python3 tools/authoring/bloom_images.py cel_lut resources/documents/texture/posteffect/cel_lut.png
"""
import math
import pathlib

import lut_images
import scene_json


def curve(out):
    row = []
    for x in range(256):
        v = x / 255.0
        level = max(0, min(255, round(255 * (v - 0.06 * math.sin(2 * math.pi * v)))))
        row += [level, level, level]
    pathlib.Path(out).parent.mkdir(parents=True, exist_ok=True)
    pathlib.Path(out).write_bytes(scene_json.png(256, 1, [row]))


def cel(r, g, b):
    return tuple(0.6 * c + 0.4 * round(4 * c) / 4 for c in (r, g, b))


def cel_lut(out):
    pathlib.Path(out).parent.mkdir(parents=True, exist_ok=True)
    pathlib.Path(out).write_bytes(lut_images.strip_table(cel))


if __name__ == "__main__":
    scene_json.run_commands(__doc__, curve=curve, cel_lut=cel_lut)
