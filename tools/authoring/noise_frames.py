#!/usr/bin/env python3
"""Writes the noisy camera frames that the denoise test page plays (resources/documents/noise, the
runtime's comm:documents/noise/): face-walk's walking face (example_recording.py) with speckle noise
over it, named output0001.png, output0002.png, ... as the page's file pattern "output%04d.png" asks,
and beside them point.txt, face-walk's action point file, one line a frame (docs/formats.md).

The noise is seeded per frame, so the tool makes the same bytes on every run: one pixel in NOISE_EVERY
gets a grey step of up to NOISE_STEP added to or taken from all three channels, the grain a cheap
camera shows in a dim room and a 3 x 3 smoothing takes down.

    python3 tools/authoring/noise_frames.py            # rewrite the frames
    python3 tools/authoring/noise_frames.py --check    # fail when the checked-in files differ
"""
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import example_recording as walk  # noqa: E402

NOISE_EVERY = 5
NOISE_STEP = 48


def add_noise(canvas, seed):
    rng = random.Random(seed)
    for row in canvas.rows:
        for x in range(canvas.w):
            if rng.randrange(NOISE_EVERY):
                continue
            step = rng.randint(-NOISE_STEP, NOISE_STEP)
            for c in range(3):
                row[3 * x + c] = max(0, min(255, row[3 * x + c] + step))


def build():
    """Every file of the folder: name to bytes."""
    files, lines = {}, []
    plain_png = walk.Canvas.png
    try:
        for i in range(walk.FRAME_COUNT):
            centre, roll = walk.pose(i)
            points = walk.landmarks(centre, roll)

            def noisy_png(canvas, seed=i + 1):
                add_noise(canvas, seed)
                return plain_png(canvas)

            walk.Canvas.png = noisy_png
            files["output%04d.png" % (i + 1)] = walk.draw_frame(points, roll)
            lines.append(walk.person_line(points, roll))
    finally:
        walk.Canvas.png = plain_png
    files["point.txt"] = ("\n".join(lines) + "\n").encode()
    return files


def main():
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    folder = os.path.join(root, "resources", "documents", "noise")
    files = build()
    if "--check" in sys.argv:
        for name, data in files.items():
            path = os.path.join(folder, name)
            if not os.path.exists(path) or open(path, "rb").read() != data:
                raise SystemExit("noise/%s is not what the tool makes: run it" % name)
        return
    os.makedirs(folder, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
