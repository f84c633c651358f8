#!/usr/bin/env python3
"""Writes keypoint-rectangle files for the template packages from a motion description: the corner
paths of one rectangle over the frames of a template video (docs/formats.md "Keypoint-rectangle files").

A motion is a JSON object:

    {"width": 720, "height": 1280, "id": 2, "frames": 30,
     "keys": [{"frame": 0,  "corners": [[100, 200], [400, 200], [100, 600], [400, 600]]},
              {"frame": 29, "corners": [[300, 500], [620, 520], [280, 900], [600, 920]]}]}

`width` x `height` is the reference image the corners are pixels of (x right, y down), `id` the
rectangle's picture id, `frames` the number of lines written. Each key gives the four corners
(top-left, top-right, bottom-left, bottom-right) at one frame, from 0; frames between two keys move
every corner on a straight line between them, frames before the first key or after the last stay at
it. The file is named WIDTH_HEIGHT_ID.txt, one line a frame, eight numbers each.

    python3 tools/authoring/template_keypoints.py motion.json OUT_FOLDER

The template packages' generators import `write_keypoints` and `corners_at`.
"""
import json
import pathlib
import sys


def corners_at(keys, frame):
    """The four corners at a frame: the keys' straight-line blend, held before the first and after the last."""
    keys = sorted(keys, key=lambda k: k["frame"])
    if frame <= keys[0]["frame"]:
        return keys[0]["corners"]
    for before, after in zip(keys, keys[1:]):
        if frame <= after["frame"]:
            span = after["frame"] - before["frame"]
            t = (frame - before["frame"]) / span if span else 1.0
            return [[a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t]
                    for a, b in zip(before["corners"], after["corners"])]
    return keys[-1]["corners"]


def line_of(corners):
    numbers = [value for corner in corners for value in corner]
    if len(numbers) != 8:
        raise ValueError("a frame needs four corners of two numbers, not %r" % (corners,))
    return " ".join(("%d" % v) if float(v).is_integer() else ("%.3f" % v) for v in numbers)


def file_name(width, height, rect_id):
    return "%d_%d_%d.txt" % (width, height, rect_id)


def write_keypoints(folder, motion):
    """Writes the motion's file into the folder; answers its path."""
    for key in ("width", "height", "id", "frames", "keys"):
        if key not in motion:
            raise ValueError("the motion has no %s" % key)
    if not motion["keys"]:
        raise ValueError("the motion has no keys")
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    path = folder / file_name(motion["width"], motion["height"], motion["id"])
    lines = [line_of(corners_at(motion["keys"], frame)) for frame in range(motion["frames"])]
    path.write_text("".join(line + "\n" for line in lines))
    return path


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: template_keypoints.py MOTION.json OUT_FOLDER")
    print(write_keypoints(sys.argv[2], json.loads(pathlib.Path(sys.argv[1]).read_text())))
