#!/usr/bin/env python3
"""Writes examples/phototemplate: a photo-to-video template played by a phone host, for

    glimmora render --package examples/phototemplate --frames examples/phototemplate/video \\
        --platform android --host examples/phototemplate/host.txt --out DIR

    video/frame0000.png ...     the template video, 24 frames of 720 x 1280 packing 1 x 2 cells of
                                360 x 1280 (each drawn over the whole view): cell [0, 0] the base,
                                four flat horizontal bands, cell [0, 1] a light layer, black with a
                                warm vertical band sweeping to the right (the "Screen" slice)
    mask/mask0000.png ...       the host's mask video, 24 frames of 720 x 1280: black, with
                                rectangle 1 filled red and rectangle 2 filled green
    keypoints/720_1280_1.txt    rectangle 1's corners, one line a frame (template_keypoints.py)
    keypoints/720_1280_2.txt    rectangle 2's
    pictures/1.png, 2.png       the host's pictures 1 and 2, 720 x 960: four flat quadrants each
    line.png                    the host's lyric line texture: opaque white
    config.json                 `QuillMere`: the 720 x 1280 canvas, the base and the "Screen" slice,
                                rectangle 1 (R) with an "invert" track over frames 10 to 20,
                                rectangle 2 (G) with a "fastblur" keyed from 0 to 8 over its range,
                                `MainCameraEffects` with an "hsladj" track taking the saturation away
                                over frames 22 and 23, and the built-in line configurations
    host.txt                    the phone host: two photos, the mask video, the two pictures and at
                                frame 5 a one-line SetLyric of line.png for 2 s

Every image is made of flat regions, so the frames are small and a pixel can be predicted from
them away from the edges (tests/tools/phototemplate_example_test.cpp does so).

    python3 tools/authoring/phototemplate_package.py examples/phototemplate
"""
import json
import pathlib
import sys

from template_keypoints import corners_at, write_keypoints
from template_test_data import png

FRAMES = 24
VIEW = (720, 1280)  # the canvas, the view and the template video
CELL = (VIEW[0] // 2, VIEW[1])
PICTURE = (720, 960)
BLACK = (0, 0, 0)
BANDS = [(40, 70, 160), (70, 140, 90), (160, 110, 60), (110, 60, 120)]  # the base, top to bottom
LIGHT = (90, 60, 30)
LIGHT_WIDTH = 60  # in the cell's pixels (120 in the view's)

# The rectangles' corners (top-left, top-right, bottom-left, bottom-right) at the first and last frame.
MOTIONS = {
    1: [{"frame": 0, "corners": [[60, 100], [660, 100], [60, 580], [660, 580]]},
        {"frame": FRAMES - 1, "corners": [[60, 146], [660, 146], [60, 626], [660, 626]]}],
    2: [{"frame": 0, "corners": [[120, 660], [600, 660], [120, 900], [600, 900]]},
        {"frame": FRAMES - 1, "corners": [[166, 660], [646, 660], [166, 900], [646, 900]]}],
}
MASK_COLOURS = {1: (255, 0, 0), 2: (0, 255, 0)}
PICTURES = {  # top-left, top-right, bottom-left, bottom-right
    1: [(240, 230, 200), (200, 40, 40), (40, 120, 220), (250, 200, 0)],
    2: [(120, 0, 160), (0, 190, 150), (250, 140, 180), (60, 60, 60)],
}
LINE = (256, 32)


def light_left(n):
    """The light band's left edge at frame n, in the cell's pixels."""
    return 40 + 10 * n


def inside(corners, x, y):
    """Whether (x, y) lies in the convex quad (top-left, top-right, bottom-left, bottom-right)."""
    tl, tr, bl, br = corners
    ring = [tl, tr, br, bl]
    for (ax, ay), (bx, by) in zip(ring, ring[1:] + ring[:1]):
        if (bx - ax) * (y - ay) - (by - ay) * (x - ax) < 0:
            return False
    return True


def video_frame(n):
    def colour(x, y):
        if x < CELL[0]:
            return BANDS[y * len(BANDS) // CELL[1]]
        left = light_left(n)
        return LIGHT if left <= x - CELL[0] < left + LIGHT_WIDTH else BLACK
    return png(VIEW[0], VIEW[1], colour)


def mask_frame(n):
    quads = {rect: corners_at(keys, n) for rect, keys in MOTIONS.items()}

    def colour(x, y):
        for rect, corners in quads.items():
            if inside(corners, x + 0.5, y + 0.5):
                return MASK_COLOURS[rect]
        return BLACK
    return png(VIEW[0], VIEW[1], colour)


def picture(colours):
    w, h = PICTURE

    def colour(x, y):
        return colours[(0 if y < h // 2 else 2) + (0 if x < w // 2 else 1)]
    return png(w, h, colour)


CONFIG = {
    "version": 1,
    "QuillMere": {
        "Canvas": {"Width": VIEW[0], "Height": VIEW[1]},
        "BaseVideo": {"Split": [1, 2], "Slices": [{"Location": [0, 0]},
                                                  {"Location": [0, 1], "BlendMode": "Screen"}]},
        "KeyPointFiles": [
            {"Path": "keypoints/720_1280_1.txt", "Channel": "R",
             "Materials": [{"Name": "invert", "Parameters": []}],
             "Tracks": [{"MaterialIndex": 1, "Track": [10, 20], "ParameterValues": []}]},
            {"Path": "keypoints/720_1280_2.txt", "Channel": "G",
             "Materials": [{"Name": "fastblur", "Parameters": ["Blurriness"]}],
             "Tracks": [{"MaterialIndex": 1, "Track": [0, FRAMES - 1], "ParameterValues": [
                 {"ParameterIndex": 1, "Times": [0, FRAMES - 1],
                  "Values": {"ComponentCount": 1, "Value": [0, 8]}}]}]},
        ],
        "MainCameraEffects": {
            "Materials": [{"Name": "hsladj", "Parameters": ["satAdj"]}],
            "Tracks": [{"MaterialIndex": 1, "Track": [FRAMES - 2, FRAMES - 1], "ParameterValues": [
                {"ParameterIndex": 1, "Times": [FRAMES - 2, FRAMES - 1],
                 "Values": {"ComponentCount": 1, "Value": [-100, -100]}}]}],
        },
    },
}

HOST = """# A phone host playing the photo template of this folder (tools/authoring/phototemplate_package.py):
# glimmora render --package examples/phototemplate --frames examples/phototemplate/video
#   --platform android --host examples/phototemplate/host.txt --out DIR
# Frame F shows template-video frame F with mask frame F; the frame index is F, so the keypoint files'
# line F + 1 places the rectangles and the tracks read configuration frame F.
photos 2
mask mask
picture 1 pictures/1.png
picture 2 pictures/2.png
5: SetLyric([$TEX(line.png)], [[255, 255, 255]], [2000], [[0.8, 0.1]], [[0.1, 0.1]], [true])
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
    (folder / "line.png").write_bytes(png(LINE[0], LINE[1], lambda x, y: (255, 255, 255)))
    for rect, keys in MOTIONS.items():
        write_keypoints(folder / "keypoints",
                        {"width": VIEW[0], "height": VIEW[1], "id": rect, "frames": FRAMES, "keys": keys})
    (folder / "config.json").write_text(json.dumps(CONFIG, indent=2) + "\n")
    (folder / "host.txt").write_text(HOST)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: phototemplate_package.py OUT_FOLDER")
    write(sys.argv[1])
