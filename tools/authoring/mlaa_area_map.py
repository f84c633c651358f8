#!/usr/bin/env python3
"""Writes the area map of the anti-aliasing effect (comm:/documents/texture/mlaa/areamap32.png), with
nothing but the standard library.

The map is 16 x 16: at column d1 and row d2 (top row 0) it holds how much a pixel on an edge run
takes of its neighbour across the edge, the pixel lying d1 texels from one end of the run and d2 from
the other (runs are searched up to 15 texels each way). The edge is taken as a line that leaves the
pixel boundary half a texel off at the nearer end and meets it at the run's middle, so the weight is
the part of the pixel that line cuts: 0.5 * (1 - (near + 0.5) / (run / 2)), never below 0. Red holds
it where the nearer end is the first (d1 <= d2), green where it is the second; blue is 0.

    python3 tools/authoring/mlaa_area_map.py resources [--check]
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from lut_images import byte, png, write_command  # noqa: E402

SIDE = 16


def weight(d1, d2):
    run = d1 + d2 + 1
    near = min(d1, d2)
    return max(0.0, 0.5 * (1.0 - (near + 0.5) / (run / 2.0)))


def pixel(x, y):
    w = byte(weight(x, y))
    return (w, 0, 0) if x <= y else (0, w, 0)


def files(root):
    return {pathlib.Path(root) / "documents" / "texture" / "mlaa" / "areamap32.png": png(SIDE, SIDE, pixel)}


if __name__ == "__main__":
    write_command(files, __doc__)
