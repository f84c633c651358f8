#!/usr/bin/env python3
"""Writes examples/videotemplate-morph: a video template whose rectangle shows a face morph of the
host's two photos, played by a phone host, for

    glimmora render --package examples/videotemplate-morph --frames examples/videotemplate-morph/video \\
        --platform android --host examples/videotemplate-morph/host.txt --out DIR

    video/frame0000.png ...     the camera frames, 40 of 360 x 640: a flat slate colour with a lighter
                                band across the lower third
    mask/mask0000.png ...       the host's mask video, 40 frames of 360 x 640: black, with the R
                                rectangle filled red, drifting down and to the right
    keypoints/360_640_1.txt     the R rectangle's corners, one line a frame (template_keypoints.py)
    morph/man.png, man.txt      the host's morph pictures 1 and 2 with their landmark files: the two
    morph/women.png, women.txt  drawn faces of the desktop face morph (template_test_data.py)
    config.json                 `cout_out`: `Canvas` 512 x 512 and one entry over the R rectangle with
                                `Morph` {`DefaultMorphTime` 10, `DefaultShowTime` 20}
    host.txt                    the phone host: the mask video, the two morph pictures, the play time
                                one unit a frame (`elapsed-time 1`) and, after frame 2's update,
                                DoMorph([1, 2], [20, 20], [10, 10]): picture 1 until time 20, the
                                morph into picture 2 until 30, picture 2 from then on

Every image but the faces' outlines is made of flat regions, so a pixel can be predicted from the
inputs away from the edges (tests/tools/videotemplate_morph_example_test.cpp does so).

    python3 tools/authoring/videotemplate_morph_package.py examples/videotemplate-morph
"""
import json
import pathlib
import sys

from template_keypoints import corners_at, write_keypoints
from template_test_data import facemorph_files, png
from videotemplate_package import inside

FRAMES = 40
VIEW = (360, 640)  # width, height of the camera frames, the mask video and the view
SLATE = (46, 52, 70)
BAND = (88, 96, 120)
RED = (255, 0, 0)
BLACK = (0, 0, 0)

# The rectangle's corners (top-left, top-right, bottom-left, bottom-right) at the first and last frame,
# in pixels of the view: a portrait-shaped quad, a little skewed, drifting down and to the right.
MOTION = [{"frame": 0, "corners": [[40, 120], [250, 130], [34, 400], [244, 410]]},
          {"frame": FRAMES - 1, "corners": [[90, 170], [300, 180], [84, 450], [294, 460]]}]

CONFIG = {
    "version": 1,
    "cout_out": {
        "Canvas": {"Width": 512, "Height": 512},
        "KeyPointFiles": [
            {"Path": "keypoints/360_640_1.txt", "Channel": "R",
             "Morph": {"DefaultMorphTime": 10, "DefaultShowTime": 20}},
        ],
    },
}

HOST = """# A phone host showing a face morph of its two photos in the template's rectangle
# (tools/authoring/videotemplate_morph_package.py):
# glimmora render --package examples/videotemplate-morph --frames examples/videotemplate-morph/video
#   --platform android --host examples/videotemplate-morph/host.txt --out DIR
# The play time is the frame number; the morph starts after frame 2's update: picture 1 until 20,
# the morph into picture 2 until 30, then picture 2.
mask mask
morph-picture 1 morph/man.png morph/man.txt
morph-picture 2 morph/women.png morph/women.txt
elapsed-time 1
2: DoMorph([1, 2], [20, 20], [10, 10])
"""


def camera_frame():
    band = (VIEW[1] * 2 // 3, VIEW[1] * 2 // 3 + 60)
    return png(VIEW[0], VIEW[1], lambda x, y: BAND if band[0] <= y < band[1] else SLATE)


def mask_frame(n):
    corners = corners_at(MOTION, n)
    return png(VIEW[0], VIEW[1], lambda x, y: RED if inside(corners, x + 0.5, y + 0.5) else BLACK)


def write(folder):
    folder = pathlib.Path(folder)
    for sub in ("video", "mask", "morph", "keypoints"):
        (folder / sub).mkdir(parents=True, exist_ok=True)
    frame = camera_frame()
    for n in range(FRAMES):
        (folder / ("video/frame%04d.png" % n)).write_bytes(frame)
        (folder / ("mask/mask%04d.png" % n)).write_bytes(mask_frame(n))
    for name, data in facemorph_files().items():
        (folder / "morph" / name).write_bytes(data)
    write_keypoints(folder / "keypoints",
                    {"width": VIEW[0], "height": VIEW[1], "id": 1, "frames": FRAMES, "keys": MOTION})
    (folder / "config.json").write_text(json.dumps(CONFIG, indent=2) + "\n")
    (folder / "host.txt").write_text(HOST)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: videotemplate_morph_package.py OUT_FOLDER")
    write(sys.argv[1])
