#!/usr/bin/env python3
"""Writes examples/videotemplate: a video template played by a phone host, for

    glimmora render --package examples/videotemplate --frames examples/videotemplate/video \\
        --platform android --host examples/videotemplate/host.txt --out DIR

    video/frame0000.png ...     the template video, 40 frames of 360 x 640 packing 2 x 2 cells of
                                180 x 320: cell [0, 0] a painted scene (sky bands, a sun rising to
                                the right, hills, a house), cell [0, 1] a light streak sweeping across
                                black, the two cells of the second row black
    mask/mask0000.png ...       the host's mask video, 40 frames of 360 x 640: black, with the R
                                rectangle filled red and the G rectangle filled green, the two moving
                                across the view in opposite directions
    keypoints/360_640_1.txt     the R rectangle's corners, one line a frame (template_keypoints.py)
    keypoints/360_640_2.txt     the G rectangle's
    pictures/1.png, 2.png       the host's pictures 1 and 2: four coloured quadrants each
    config.json                 `cout_out`: the entries R (CustomID 1) and G (CustomID 2) and the
                                `BaseVideo` of the 2 x 2 split, the base slice and a "Screen" slice
                                at [0, 1]
    host.txt                    the phone host: the mask video and the two pictures

Every image is made of flat regions, so the frames are small and a pixel can be predicted from
them exactly away from the edges (tests/tools/videotemplate_example_test.cpp does so).

    python3 tools/authoring/videotemplate_package.py examples/videotemplate
"""
import json
import pathlib
import sys

from template_keypoints import corners_at, write_keypoints
from template_test_data import png

FRAMES = 40
VIDEO = (360, 640)  # width, height of the template video and of the view
CELL = (VIDEO[0] // 2, VIDEO[1] // 2)
PICTURE = 128
BLACK = (0, 0, 0)
STREAK = (250, 220, 150)

# The rectangles' corners (top-left, top-right, bottom-left, bottom-right) at the first and last frame,
# in pixels of the view: R crosses the upper half to the right, G the lower half to the left, each a
# little skewed so that the picture's grid is not axis-aligned.
MOTIONS = {
    1: [{"frame": 0, "corners": [[20, 110], [150, 122], [12, 300], [146, 310]]},
        {"frame": FRAMES - 1, "corners": [[200, 120], [330, 132], [192, 310], [326, 320]]}],
    2: [{"frame": 0, "corners": [[210, 380], [340, 372], [214, 560], [348, 548]]},
        {"frame": FRAMES - 1, "corners": [[30, 370], [160, 362], [34, 550], [168, 538]]}],
}
MASK_COLOURS = {1: (255, 0, 0), 2: (0, 255, 0)}
PICTURES = {  # top-left, top-right, bottom-left, bottom-right
    1: [(240, 240, 240), (200, 40, 40), (40, 120, 220), (250, 200, 0)],
    2: [(120, 0, 160), (0, 190, 150), (250, 140, 180), (60, 60, 60)],
}


def inside(corners, x, y):
    """Whether (x, y) lies in the convex quad (top-left, top-right, bottom-left, bottom-right)."""
    tl, tr, bl, br = corners
    ring = [tl, tr, br, bl]
    for (ax, ay), (bx, by) in zip(ring, ring[1:] + ring[:1]):
        if (bx - ax) * (y - ay) - (by - ay) * (x - ax) < 0:
            return False
    return True


def scene(n, x, y):
    """The painted scene of cell [0, 0] at frame n, (x, y) in the cell's pixels."""
    w, h = CELL
    sun = (30 + n * 3, 90 - n)
    if (x - sun[0]) ** 2 + (y - sun[1]) ** 2 < 22 ** 2:
        return (255, 210, 60)
    if 100 <= x < 150 and 190 <= y < 240:
        return (160, 60, 40) if y >= 205 else (90, 30, 30)
    hill = 200 + (abs(x - w // 3) // 3 if x < 2 * w // 3 else 40 - (x - 2 * w // 3) // 2)
    if y >= hill:
        return (60, 140, 60) if y < h - 40 else (90, 70, 40)
    return [(40, 70, 160), (70, 110, 190), (110, 150, 210), (160, 190, 230)][min(3, y * 4 // hill)]


def streak(n, x, y):
    """The light streak of cell [0, 1] at frame n: a band sweeping from the left to the right."""
    offset = -60 + n * 7
    return STREAK if abs(x - y // 2 - offset) < 14 else BLACK


def video_frame(n):
    def colour(x, y):
        cx, cy = x // CELL[0], y // CELL[1]
        if cy == 1:
            return BLACK
        return scene(n, x, y) if cx == 0 else streak(n, x - CELL[0], y)
    return png(VIDEO[0], VIDEO[1], colour)


def mask_frame(n):
    quads = {rect: corners_at(keys, n) for rect, keys in MOTIONS.items()}

    def colour(x, y):
        for rect, corners in quads.items():
            if inside(corners, x + 0.5, y + 0.5):
                return MASK_COLOURS[rect]
        return BLACK
    return png(VIDEO[0], VIDEO[1], colour)


def picture(colours):
    def colour(x, y):
        return colours[(0 if y < PICTURE // 2 else 2) + (0 if x < PICTURE // 2 else 1)]
    return png(PICTURE, PICTURE, colour)


CONFIG = {
    "version": 1,
    "cout_out": {
        "KeyPointFiles": [
            {"Path": "keypoints/360_640_1.txt", "Channel": "R", "CustomID": 1},
            {"Path": "keypoints/360_640_2.txt", "Channel": "G", "CustomID": 2},
        ],
        "BaseVideo": {"Split": [2, 2], "Slices": [{"Location": [0, 0]},
                                                  {"Location": [0, 1], "BlendMode": "Screen"}]},
    },
}

HOST = """# A phone host playing the template video of this folder (tools/authoring/videotemplate_package.py):
# glimmora render --package examples/videotemplate --frames examples/videotemplate/video
#   --platform android --host examples/videotemplate/host.txt --out DIR
# Frame F shows template-video frame F with mask frame F; the frame index is F (no frame-index
# statement), so the keypoint files' line F + 1 places the rectangles.
mask mask
picture 1 pictures/1.png
picture 2 pictures/2.png
"""


def write(folder):
    folder = pathlib.Path(folder)
    for sub in ("video", "mask", "pictures", "keypoints"):
        (folder / sub).mkdir(parents=True, exist_ok=True)
    for n in range(FRAMES):
        (folder / ("video/frame%04d.png" % n)).write_bytes(video_frame(n))
        (folder / ("mask/mask%04d.png" % n)).write_bytes(mask_frame(n))
    for rect, colours in PICTURES.items():
        (folder / ("pictures/%d.png" % rect)).write_bytes(picture(colours))
    for rect, keys in MOTIONS.items():
        write_keypoints(folder / "keypoints",
                        {"width": VIDEO[0], "height": VIDEO[1], "id": rect, "frames": FRAMES, "keys": keys})
    (folder / "config.json").write_text(json.dumps(CONFIG, indent=2) + "\n")
    (folder / "host.txt").write_text(HOST)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: videotemplate_package.py OUT_FOLDER")
    write(sys.argv[1])
