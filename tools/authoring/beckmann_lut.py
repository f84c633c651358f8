#!/usr/bin/env python3
"""Writes the Beckmann lookup texture of the avatar's skin shading, with nothing but the standard
library: docs:material/tex/beckmann.png, and the copy the avatar test package ships
(tests/data/avatar/pkg/top/beckmann.png).

The texture is 64 x 64. Column u (0..63) holds n.h = (u + 0.5) / 64, row v (top row 0) the roughness
m = (v + 0.5) / 64; red, green and blue all hold 0.5 * D^0.1 of the Beckmann distribution
D = exp((c^2 - 1) / (m^2 c^2)) / (pi m^2 c^4), c = n.h, so that a shader reads D back as
pow(2 * texel, 10). Rows vary slowly, so sampling at v = 0.5 reads m = 0.5 whichever way up the
image is taken.

    python3 tools/authoring/beckmann_lut.py resources [--check]
"""
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from lut_images import byte, png, write_command  # noqa: E402

SIDE = 64


def beckmann(c, m):
    c2 = c * c
    return math.exp((c2 - 1.0) / (m * m * c2)) / (math.pi * m * m * c2 * c2)


def pixel(x, y):
    value = byte(0.5 * beckmann((x + 0.5) / SIDE, (y + 0.5) / SIDE) ** 0.1)
    return (value, value, value)


def files(root):
    image = png(SIDE, SIDE, pixel)
    root = pathlib.Path(root)
    return {
        root / "docs" / "material" / "tex" / "beckmann.png": image,
        root.parent / "tests" / "data" / "avatar" / "pkg" / "top" / "beckmann.png": image,
    }


if __name__ == "__main__":
    write_command(files, __doc__)
