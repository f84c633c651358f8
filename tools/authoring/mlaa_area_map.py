#!/usr/bin/env python3
"""Writes the area map of the anti-aliasing effect, with nothing but the standard library, under both
names it is asked by: comm:/documents/texture/mlaa/areamap32.png (the library's "mlaa") and
comm:/documents/material/tex/mlaa/AreaMap32.png (the avatar's anti-aliasing module).

The map is 33 x 33: at column d1 and row d2 (top row 0) red holds the part of a pixel that an edge
run's line covers, the pixel lying d1 texels from the run's first end and d2 from its second (runs
are searched up to 32 texels each way). The line leaves the edge half a texel off at each end of
the run (length L = d1 + d2 + 1) and meets it at the run's middle: at x texels from the nearer end
its height is max(0, 0.5 (1 - x / (L / 2))), and the pixel's part is that height integrated over the
pixel, x from min(d1, d2) to min(d1, d2) + 1. Green and blue are 0.

    python3 tools/authoring/mlaa_area_map.py resources [--check]
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from lut_images import byte, png, write_command  # noqa: E402

SIDE = 33


def weight(d1, d2):
    half = (d1 + d2 + 1) / 2.0
    near = min(d1, d2)
    # The height falls linearly from 0.5 at x = 0 to 0 at x = half: integrate it over [near, near + 1].
    start, end = near, min(near + 1.0, half)
    if end <= start:
        return 0.0

    def height(x):
        return 0.5 * (1.0 - x / half)

    return (height(start) + height(end)) / 2.0 * (end - start)


def pixel(x, y):
    return (byte(weight(x, y)), 0, 0)


def files(root):
    image = png(SIDE, SIDE, pixel)
    base = pathlib.Path(root) / "documents"
    return {
        base / "texture" / "mlaa" / "areamap32.png": image,
        base / "material" / "tex" / "mlaa" / "AreaMap32.png": image,
    }


if __name__ == "__main__":
    write_command(files, __doc__)
