#!/usr/bin/env python3
"""Authors the demo's recorded camera frames and their point file (examples/recordings/face-walk).

A drawn face (skin ellipse, brows, eyes, nose and mouth) walks across a graded backdrop, tilting as
it goes; beside the numbered frames, point.txt holds each frame's person as the desktop's recorded
source reads it (docs/formats.md, "Action point file"): the 106 landmarks of the sticker system's
face template, moved, scaled and rolled with the drawn face, in pixels of the 720 x 1280 frame the
records are built for. The frames are a quarter of that size; the landmarks land on the drawing
whatever size the render makes them.

    python3 tools/authoring/example_recording.py            # rewrite the recording
    python3 tools/authoring/example_recording.py --check    # fail when the committed files differ

Standard library only.
"""
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from face_template import FACE_TEX_POINTS  # noqa: E402  the template's 106 landmarks

RECORD_W, RECORD_H = 720, 1280  # the frame the point file's pixels belong to
SCALE = 4  # the frames are a quarter of it
FRAME_COUNT = 12
TEMPLATE_CENTRE = (324.0, 300.0)  # between the eyes and the mouth of the template
FACE_SCALE = 0.62  # template units to record pixels


def pose(i):
    """Centre (record pixels) and roll (degrees) of the face in frame i."""
    t = i / (FRAME_COUNT - 1)
    cx = 230 + 260 * t
    cy = 640 + 90 * math.sin(2 * math.pi * t)
    roll = -12 + 24 * t
    return (cx, cy), roll


def landmarks(centre, roll):
    """The template's landmarks placed on the face: scaled, rolled and moved (record pixels)."""
    c, s = math.cos(math.radians(roll)), math.sin(math.radians(roll))
    points = []
    for x, y in FACE_TEX_POINTS:
        dx, dy = (x - TEMPLATE_CENTRE[0]) * FACE_SCALE, (y - TEMPLATE_CENTRE[1]) * FACE_SCALE
        points.append((centre[0] + c * dx - s * dy, centre[1] + s * dx + c * dy))
    return points


def bounds(points):
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return min(xs), min(ys), max(xs), max(ys)


def person_line(points, roll):
    """One line of the action point file: the unread lead number, then one person of 227 numbers."""
    left, top, right, bottom = bounds(points)
    values = [1]
    for x, y in points:
        values += [round(x, 2), round(y, 2)]
    # pitch, roll, yaw: a positive roll turns the face counter-clockwise on the screen, the drawing's
    # roll (clockwise in the frame's y-down pixels) the other way round
    values += [0, -roll, 0]
    values += [round(left, 2), round(top, 2), round(right, 2), round(bottom, 2), 0]  # no face action
    values += [-1, 0, 0, 0, 0, 0, 0]  # no hand
    return " ".join(str(v) for v in values)


class Canvas:
    """RGB pixels, top row first."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.rows = [bytearray(3 * w) for _ in range(h)]

    def set(self, x, y, colour):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.rows[y][3 * x:3 * x + 3] = bytes(colour)

    def ellipse(self, centre, rx, ry, roll, colour):
        """A filled ellipse with half axes rx, ry turned by roll degrees (canvas pixels)."""
        c, s = math.cos(math.radians(roll)), math.sin(math.radians(roll))
        reach = int(max(rx, ry)) + 1
        for y in range(int(centre[1]) - reach, int(centre[1]) + reach + 1):
            for x in range(int(centre[0]) - reach, int(centre[0]) + reach + 1):
                dx, dy = x + 0.5 - centre[0], y + 0.5 - centre[1]
                u, v = c * dx + s * dy, -s * dx + c * dy
                if (u / rx) ** 2 + (v / ry) ** 2 <= 1.0:
                    self.set(x, y, colour)

    def png(self):
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        raw = bytearray()
        for row in self.rows:  # filter 1 (difference to the left pixel): the backdrop's grade packs well
            raw.append(1)
            raw += bytes((row[i] - (row[i - 3] if i >= 3 else 0)) & 0xFF for i in range(len(row)))
        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
                chunk(b"IEND", b""))


def mean(points, indices):
    return (sum(points[i][0] for i in indices) / len(indices), sum(points[i][1] for i in indices) / len(indices))


def draw_frame(points, roll):
    w, h = RECORD_W // SCALE, RECORD_H // SCALE
    canvas = Canvas(w, h)
    for y in range(h):
        shade = (40 + 60 * y // h, 70 + 50 * y // h, 110 + 40 * y // h)
        canvas.rows[y][:] = bytes(shade) * w
    p = [(x / SCALE, y / SCALE) for x, y in points]
    left, top, right, bottom = bounds(p[0:43])  # the contour and the brows
    face_centre = ((left + right) / 2, (top + bottom) / 2)
    canvas.ellipse(face_centre, (right - left) / 2 + 2, (bottom - top) / 2 + 3, roll, (236, 196, 160))
    for brow in (range(33, 38), range(38, 43)):
        canvas.ellipse(mean(p, list(brow)), 8, 2, roll, (90, 60, 40))
    for eye in ((52, 55), (58, 61)):
        canvas.ellipse(mean(p, list(eye)), 6, 3, roll, (250, 250, 250))
    for pupil in (104, 105):
        canvas.ellipse(p[pupil], 2.2, 2.2, roll, (40, 30, 30))
    canvas.ellipse(p[46], 3, 5, roll, (214, 170, 136))
    canvas.ellipse(mean(p, [84, 90, 98, 102]), 9, 3.5, roll, (180, 60, 70))
    return canvas.png()


def build():
    """Every file of the recording: name to bytes."""
    files, lines = {}, []
    for i in range(FRAME_COUNT):
        centre, roll = pose(i)
        points = landmarks(centre, roll)
        files["frames/frame%02d.png" % (i + 1)] = draw_frame(points, roll)
        lines.append(person_line(points, roll))
    files["point.txt"] = ("\n".join(lines) + "\n").encode()
    return files


def main():
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    folder = os.path.join(root, "examples", "recordings", "face-walk")
    files = build()
    if "--check" in sys.argv:
        for name, data in files.items():
            with open(os.path.join(folder, name), "rb") as f:
                if f.read() != data:
                    raise SystemExit("%s is not what the tool makes: run it" % name)
        return
    for name, data in files.items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    print("wrote", folder, "(%d bytes)" % sum(len(d) for d in files.values()))


if __name__ == "__main__":
    main()
