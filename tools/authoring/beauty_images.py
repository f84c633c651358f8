#!/usr/bin/env python3
"""Writes the images of the older beauty drivers and of the high-pass smoothing, with nothing but
the standard library.
    python3 tools/authoring/beauty_images.py resources
        resources/docs/beauty/yuvdst.png   16 x 16 of white: the smoothing reaches the whole picture
        resources/docs/beauty/mask.png     64 x 64, a soft white oval on black: the region masks'
                                           falloff towards their quads' edges
        resources/docs/beauty/lut.png      512 x 512, the skin brightening's square look-up table:
                                           each channel c becomes c + 0.2 c (1 - c)
`--check` after the folder compares instead of writing (exit 1 when a file differs).
"""
import math
import pathlib
import sys

from lut_images import png, square_table


def oval(x, y, size=64):
    """White inside an oval filling the square, fading to black over its outer fifth."""
    u = (x + 0.5) / size * 2.0 - 1.0
    v = (y + 0.5) / size * 2.0 - 1.0
    r = math.sqrt(u * u + v * v)
    level = max(0.0, min(1.0, (1.0 - r) / 0.2))
    grey = int(round(level * 255.0))
    return (grey, grey, grey)


def brighten(r, g, b):
    """The skin brightening's gentle lift: mid-tones up by at most 0.05, black and white kept."""
    return tuple(c + 0.2 * c * (1.0 - c) for c in (r, g, b))


def images(root):
    base = pathlib.Path(root) / "docs" / "beauty"
    return {
        base / "yuvdst.png": png(16, 16, lambda x, y: (255, 255, 255)),
        base / "mask.png": png(64, 64, oval),
        base / "lut.png": square_table(brighten),
    }


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    check = "--check" in argv[2:]
    differing = 0
    for path, data in images(argv[1]).items():
        if check:
            if not path.exists() or path.read_bytes() != data:
                print("differs: %s" % path, file=sys.stderr)
                differing += 1
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
