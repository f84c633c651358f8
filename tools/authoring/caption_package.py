#!/usr/bin/env python3
"""Writes the example caption package examples/caption: one scene bundle whose camera places a badge
picture over the camera picture with "clipart" and writes two centred lines of text over it with
"glyph", from a pixel-font atlas of the package's own.

    badge.png   90 x 160 (the view's 9:16), transparent but for a gold disc of radius 14 with a dark
                ring (radius 12 to 14) centred at (70, 136); placed with "fit", so it spans the view
    atlas.png   a 4 x 4 grid of 8 x 9 cells: the 5 x 7 letters of MAP below, white, outlined in black
                one texel wide, transparent elsewhere; the space is an empty cell

The camera sits at (0, 0, 1) looking down -z with an orthographic view two units wide and high, with
no render target of its own, so it draws the final image. Its effects, stored with queues 100 and 101:
clipart ("clipartTexture" "ress:badge.png") and glyph ("glyphTexture" "ress:atlas.png"), the text
"GLIMMORA" in cells of 24 x 27 pixels centred on (0.5, 0.12) of the view and "LIVE CAPTION" in cells
of 16 x 18 pixels centred on (0.5, 0.2).

    python3 tools/authoring/caption_package.py images examples/caption
    python3 tools/authoring/caption_package.py scene /tmp/caption.json
    build/dev/tools/glimmora/glimmora bundle encode /tmp/caption.json examples/caption/scene.bundle
    python3 tools/authoring/caption_package.py package examples/caption
"""
import json
import math
import pathlib
import sys

import scene_json

SCRIPTS = scene_json.POST_EFFECT_SCRIPTS
SCENE = scene_json.Scene("5ce4e5ce000000000000300%09x")

ROWS, COLS, CELL_W, CELL_H = 4, 4, 8, 9
MAP = "ACEGILMNOPRTV "
TEXT = "GLIMMORA\nLIVE CAPTION"

# 5 x 7 letters, top row first.
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "G": ["01111", "10000", "10000", "10011", "10001", "10001", "01110"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    " ": ["00000"] * 7,
}

WHITE, BLACK, CLEAR = (255, 255, 255, 255), (0, 0, 0, 255), (0, 0, 0, 0)
GOLD, RING = (240, 190, 40, 255), (90, 50, 10, 255)


def atlas_pixel(x, y):
    k = (y // CELL_H) * COLS + x // CELL_W
    if k >= len(MAP):
        return CLEAR
    rows = FONT[MAP[k]]

    def lit(cx, cy):  # the letter's texel at cell texel (cx, cy); the letter sits at (1, 1)
        fx, fy = cx - 1, cy - 1
        return 0 <= fx < 5 and 0 <= fy < 7 and rows[fy][fx] == "1"

    cx, cy = x % CELL_W, y % CELL_H
    if lit(cx, cy):
        return WHITE
    if any(lit(cx + dx, cy + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
        return BLACK
    return CLEAR


def badge_pixel(x, y):
    d = math.hypot(x + 0.5 - 70, y + 0.5 - 136)
    if d <= 12:
        return GOLD
    if d <= 14:
        return RING
    return CLEAR


def rgba_png(width, height, pixel):
    rows = [bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height)]
    return scene_json.png(width, height, rows, colour_type=6)


def images(folder):
    folder = pathlib.Path(folder)
    (folder / "atlas.png").write_bytes(rgba_png(COLS * CELL_W, ROWS * CELL_H, atlas_pixel))
    (folder / "badge.png").write_bytes(rgba_png(90, 160, badge_pixel))


def line(size_x, size_y, offset_y):
    px = lambda n: "%d*pixel" % n
    return {"size": [px(size_x), px(size_y)], "spacing": [px(size_x), "0"], "anchor": ["0.5", "0.5"],
            "offset": ["0.5", offset_y]}


def effects():
    compact = lambda value: json.dumps(value, separators=(",", ":"))
    clipart = {"clipartTexture": "ress:badge.png",
               "clipartConfig": compact({"size": [90, 160], "transform": "fit", "blend": "alpha"})}
    glyph = {"glyphTexture": "ress:atlas.png",
             "glyphMapping": compact({"row": ROWS, "col": COLS, "map": MAP}),
             "glyphSetting": compact([line(24, 27, "0.12"), line(16, 18, "0.2")]),
             "glyphText": TEXT}
    return [scene_json.post_effect(SCRIPTS + "clipart", 100, clipart),
            scene_json.post_effect(SCRIPTS + "glyph", 101, glyph)]


def scene(out):
    camera = {"#100": SCENE.transform(4, (0, 0, 1)), "#102": SCENE.camera(5, effects())}
    root = SCENE.node(2, "Root", {})
    root["ChildNodes"] = scene_json.table(camera=SCENE.node(3, "camera", camera))
    SCENE.write(out, "caption", root)


def package(folder):
    scene_json.write_scene_config(folder)


if __name__ == "__main__":
    commands = {"images": images, "scene": scene, "package": package}
    if len(sys.argv) != 3 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    commands[sys.argv[1]](sys.argv[2])
