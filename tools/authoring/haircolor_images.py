#!/usr/bin/env python3
"""Writes the images of the hair colour behaviour with nothing but the standard library:

    python3 tools/authoring/haircolor_images.py luts resources
        resources/documents/make_up/lut/{darken,dark,lighten,lineardodge,light,div}.png
            the blend tables of the blend modes 22 to 27, shared with the face-part stickers and
            written by blend_lut_images.py: 256 x 256, the blend of one channel of the picture (across,
            0 at the left) with the colour (down, 0 at the top), the same value in red, green and blue
            (haircolor_blend.shader reads red)
    python3 tools/authoring/haircolor_images.py placeholder FOLDER
        FOLDER/hair/standardface_hair.png
            the placeholder hair mask (the "test:" folder's, 64 x 64): white over the upper part of a
            head-sized oval, black elsewhere; the segmentation's mask replaces it from the first frame

`--check` after the folder compares instead of writing (exit 1 when a file differs).
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import blend_lut_images  # noqa: E402
from lut_images import png  # noqa: E402

# The tables of the modes 22 to 27, in that order.
LUTS = ("darken.png", "dark.png", "lighten.png", "lineardodge.png", "light.png", "div.png")


def placeholder(side=64):
    def pixel(x, y):
        dx, dy = (x + 0.5 - side / 2) / (side * 0.4), (y + 0.5 - side * 0.55) / (side * 0.45)
        v = 255 if dx * dx + dy * dy <= 1.0 and y < side * 0.45 else 0
        return bytes((v, v, v))
    return png(side, side, pixel)


def files(kind, root):
    root = pathlib.Path(root)
    if kind == "luts":
        return {path: data for path, data in blend_lut_images.images(root).items() if path.name in LUTS}
    if kind == "placeholder":
        return {root / "hair" / "standardface_hair.png": placeholder()}
    raise SystemExit("unknown kind %s (luts, placeholder)" % kind)


def main(argv):
    if len(argv) < 3:
        raise SystemExit(__doc__)
    check = "--check" in argv[3:]
    differ = False
    for path, data in files(argv[1], argv[2]).items():
        if check:
            if not path.exists() or path.read_bytes() != data:
                print("differs: %s" % path, file=sys.stderr)
                differ = True
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
