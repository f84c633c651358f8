#!/usr/bin/env python3
"""Writes the skeletal demo's character: a small two-limbed figure (a body, two legs and a gun) in
the texture-atlas text form and the JSON skeleton form the Spine stand-in reads, under the names the
demo loads, "docs:spinedemo/spineboy.atlas" (its page "spineboy.png") and
"docs:spinedemo/spineboy-ess.skel" (JSON despite the name). The skeleton has the bones root, hip,
body, leg_l, leg_r and gun and two looping animations: "run" swings the legs by 30 degrees either
way over half a second, "idle" rocks the body by 4 degrees over a second.

    python3 tools/authoring/spinedemo_assets.py resources/docs/spinedemo
"""
import json
import pathlib
import sys

import scene_json

PAGE = 64
# name: (x, y, width, height, RGBA) on the page
REGIONS = {
    "body": (0, 0, 16, 32, (200, 60, 60, 255)),
    "leg": (16, 0, 8, 24, (60, 60, 200, 255)),
    "gun": (24, 0, 16, 8, (60, 160, 60, 255)),
}


def page():
    rows = [[0, 0, 0, 0] * PAGE for _ in range(PAGE)]
    for x0, y0, w, h, colour in REGIONS.values():
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                rows[y][4 * x:4 * x + 4] = colour
    return scene_json.png(PAGE, PAGE, rows, colour_type=6)


def atlas():
    lines = ["", "spineboy.png", f"size: {PAGE}, {PAGE}", "format: RGBA8888", "filter: Linear, Linear",
             "repeat: none"]
    for name, (x, y, w, h, _) in REGIONS.items():
        lines += [name, "  rotate: false", f"  xy: {x}, {y}", f"  size: {w}, {h}", f"  orig: {w}, {h}",
                  "  offset: 0, 0", "  index: -1"]
    return "\n".join(lines) + "\n"


def swing(bone_angle, amplitude, period):
    return [{"time": 0, "angle": bone_angle}, {"time": period / 4, "angle": bone_angle + amplitude},
            {"time": 3 * period / 4, "angle": bone_angle - amplitude}, {"time": period, "angle": bone_angle}]


def skeleton():
    return {
        "skeleton": {"spine": "3.8", "width": 40, "height": 56},
        "bones": [
            {"name": "root"},
            {"name": "hip", "parent": "root", "y": 24},
            {"name": "body", "parent": "hip", "length": 32, "rotation": 90},
            {"name": "leg_l", "parent": "hip", "length": 24, "rotation": -90, "x": -4},
            {"name": "leg_r", "parent": "hip", "length": 24, "rotation": -90, "x": 4},
            {"name": "gun", "parent": "body", "x": 24, "y": -8},
        ],
        "slots": [
            {"name": "leg_l", "bone": "leg_l", "attachment": "leg"},
            {"name": "leg_r", "bone": "leg_r", "attachment": "leg"},
            {"name": "body", "bone": "body", "attachment": "body"},
            {"name": "gun", "bone": "gun", "attachment": "gun"},
        ],
        "skins": {"default": {
            "leg_l": {"leg": {"x": 12, "rotation": 90, "width": 8, "height": 24}},
            "leg_r": {"leg": {"x": 12, "rotation": 90, "width": 8, "height": 24}},
            "body": {"body": {"x": 16, "rotation": -90, "width": 16, "height": 32}},
            "gun": {"gun": {"x": 8, "width": 16, "height": 8}},
        }},
        "animations": {
            "run": {"bones": {"leg_l": {"rotate": swing(0, 30, 0.5)}, "leg_r": {"rotate": swing(0, -30, 0.5)}}},
            "idle": {"bones": {"body": {"rotate": swing(0, 4, 1.0)}}},
        },
    }


def main():
    out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "resources/docs/spinedemo")
    out.mkdir(parents=True, exist_ok=True)
    (out / "spineboy.png").write_bytes(page())
    (out / "spineboy.atlas").write_text(atlas())
    (out / "spineboy-ess.skel").write_text(json.dumps(skeleton(), indent=1) + "\n")


if __name__ == "__main__":
    main()
