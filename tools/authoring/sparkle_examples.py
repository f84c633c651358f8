#!/usr/bin/env python3
"""Writes the example sparkle and line filters examples/bling and examples/lines, stylish filters
loaded with the host entry LoadStylishFilter, for the recording sparkle-walk (its specks and hand,
tools/authoring/example_recording.py).

examples/bling: the sparkle effect ("bling") with a four-pointed star, white at its centre and fading
along its rays to black (the sparkles are added to the picture), and settings that pick the
recording's specks as the demo renders them, at 360 x 640 (twice the recording's size): patches of
10 pixels (the specks' size and grid there), a patch brighter than 200 and by more than 60 than at
least 0.8 of its neighbours carries a sparkle of up to 40 pixels, at most 40 a frame. The face (its skin is as bright, but so are its neighbours) and the hand carry none.

examples/lines: the line effect ("line"): 24 horizontal lines of 30 vertices in 3 systems, which
sway where the hand moves.

    python3 tools/authoring/sparkle_examples.py examples
"""
import json
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from facebeauty_images import png  # noqa: E402

STAR = 32  # side of the sparkle texture

BLING = {"bling": {"texture": "ress:bling.png",
                   "config": {"patch_size": 10, "max_bling_size": 40, "bling_size_curve_order": 1.0,
                              "max_bling_num": 40, "intensity_threshold": 200, "intensity_delta_threshold": 60,
                              "neighbor_count_threshold": 0.8}}}
LINES = {"line": {"config": {"line_num": 24, "vertex_num_per_line": 30, "line_system_num": 3,
                             "is_vertical": False}}}


def star(x, y):
    """The star's brightness at a texel: a soft core and two thin rays, 0 at the border."""
    u, v = (x + 0.5) / STAR * 2 - 1, (y + 0.5) / STAR * 2 - 1
    r = math.hypot(u, v)
    core = max(0.0, 1 - r / 0.35)
    rays = max(0.0, 1 - abs(u) / 0.12) * max(0.0, 1 - abs(v)) + max(0.0, 1 - abs(v) / 0.12) * max(0.0, 1 - abs(u))
    level = min(1.0, core + rays)
    return (round(255 * level),) * 3


def write(root):
    bling = root / "bling"
    bling.mkdir(parents=True, exist_ok=True)
    (bling / "config.json").write_text(json.dumps(BLING, indent=2) + "\n")
    (bling / "bling.png").write_bytes(png(STAR, STAR, star))
    lines = root / "lines"
    lines.mkdir(parents=True, exist_ok=True)
    (lines / "config.json").write_text(json.dumps(LINES, indent=2) + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    write(pathlib.Path(sys.argv[1]))
