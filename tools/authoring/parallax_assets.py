#!/usr/bin/env python3
"""Writes the depth-parallax demo's two pictures, "docs:parallax/car.jpg" and "docs:parallax/car_d.png":
a scene of simple shapes, 640 x 240, in flat 8 x 8 blocks (a baseline JPEG of block colours), and its
depth map (grey PNG, 255 nearest): a sky far off (32), a ground that comes nearer towards the bottom
(64 to 160), and a car of a red body with a window and two dark wheels standing near (224, the
wheels 255). Both are stored bottom row first: the demo's quad flips its texture coordinates, so
the scene shows upright.

    python3 tools/authoring/parallax_assets.py resources/docs/parallax
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import scene_json  # noqa: E402
from template_test_data import block_jpeg  # noqa: E402

WIDTH, HEIGHT = 640, 240
SKY, GROUND = (110, 170, 230), (90, 140, 70)
BODY, WINDOW, WHEEL = (200, 40, 40), (180, 220, 240), (30, 30, 30)


def part(bx, by):
    """The shape of block (bx, by), and its colour and depth."""
    x, y = bx * 8 + 4, by * 8 + 4
    for cx in (240, 400):
        if (x - cx) ** 2 + (y - 176) ** 2 <= 24 ** 2:
            return WHEEL, 255
    if 192 <= x < 448 and 112 <= y < 176:
        return BODY, 224
    if 256 <= x < 384 and 72 <= y < 112:
        return (WINDOW, 224) if 272 <= x < 368 and 80 <= y else (BODY, 224)
    if y >= 160:
        return GROUND, 64 + (y - 160) * 96 // 80
    return SKY, 32


def depth_png():
    rows = []
    for y in reversed(range(HEIGHT)):
        rows.append([part(x // 8, y // 8)[1] for x in range(WIDTH)])
    return scene_json.png(WIDTH, HEIGHT, rows, colour_type=0)


def main():
    out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "resources/docs/parallax")
    out.mkdir(parents=True, exist_ok=True)
    blocks = HEIGHT // 8
    (out / "car.jpg").write_bytes(block_jpeg(WIDTH, HEIGHT, lambda bx, by: part(bx, blocks - 1 - by)[0]))
    (out / "car_d.png").write_bytes(depth_png())


if __name__ == "__main__":
    main()
