#!/usr/bin/env python3
"""Writes the look-up-table images of the face-part sticker's blend modes into
resources/documents/make_up/lut/ (comm:documents/make_up/lut/), with nothing but the standard library.

Each table is 256 x 256 and grey (r = g = b): at column x and row y (top row 0) it holds the blend of a
picture channel x / 255 (the colour under the sticker) with a sticker channel y / 255. The sticker's
material looks up each channel on its own.

    darken.png       min(picture, sticker)
    dark.png         the darker of the two; per channel that is the same minimum as darken
    lighten.png      max(picture, sticker)
    light.png        the lighter of the two; per channel the same maximum as lighten
    lineardodge.png  min(picture + sticker, 1)
    div.png          min(picture / sticker, 1), 1 where the sticker channel is 0
    white.png        8 x 8 of white: the rows whose modes blend by formula carry it

    python3 tools/authoring/blend_lut_images.py resources [--check]
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from lut_images import png, write_command  # noqa: E402

SIDE = 256


def table(blend):
    def pixel(x, y):
        v = max(0.0, min(1.0, blend(x / 255.0, y / 255.0)))
        grey = int(round(v * 255.0))
        return (grey, grey, grey)

    return png(SIDE, SIDE, pixel)


def divide(picture, sticker):
    return 1.0 if sticker == 0 else picture / sticker


def images(root):
    base = pathlib.Path(root) / "documents" / "make_up" / "lut"
    return {
        base / "darken.png": table(min),
        base / "dark.png": table(min),
        base / "lighten.png": table(max),
        base / "light.png": table(max),
        base / "lineardodge.png": table(lambda p, s: p + s),
        base / "div.png": table(divide),
        base / "white.png": png(8, 8, lambda x, y: (255, 255, 255)),
    }


if __name__ == "__main__":
    write_command(images, __doc__)
