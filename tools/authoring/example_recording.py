#!/usr/bin/env python3
"""Authors the demo's recorded camera frames and their point files (examples/recordings/face-walk,
examples/recordings/hair-walk, examples/recordings/face-grain, the walking face with skin grain,
examples/recordings/sparkle-walk, the walk under bright specks with a moving hand, and
examples/recordings/face-talk, the still face talking, blinking and glancing aside).

A drawn face (skin ellipse, brows, eyes, nose and mouth) walks across a graded backdrop, tilting as
it goes; beside the numbered frames, point.txt holds each frame's person as the desktop's recorded
source reads it (docs/formats.md, "Action point file"): the 106 landmarks of the sticker system's
face template, moved, scaled and rolled with the drawn face, in pixels of the 720 x 1280 frame the
records are built for. The frames are a quarter of that size; the landmarks land on the drawing
whatever size the render makes them. face-walk also has landmarks.txt, the same faces as a landmark
point file (docs/formats.md, "Landmark point file"): the 106 landmarks, then the 134 extended points
that the face template's rules draw through them (its eye contours, brow loops and lip lines), the
angles, the face rectangle and every landmark visible (`glimmora render --landmarks`). Its eyes have
irises, brown rings about the pupils (landmarks 104 and 105), closed in frame CLOSED_FRAME (lids of
skin, no white, iris or pupil); beside them iris.txt holds each frame's irises as a host's iris
detection would give them (docs/formats.md, "Iris point file"): per eye 18 points round the drawn
iris, an unused one and the centre, in pixels of the 720 x 1280 record, all seen but in the closed
frame, where none is (`glimmora render --iris`). Its seg-masks/ holds each frame's person mask, as a
host's person segmentation would give it: a grey PNG of the frame's size, 255 on every pixel of the
face's skin ellipse (the person of the drawing) and 0 elsewhere (`glimmora render --seg-masks`).

sparkle-walk is face-walk's walk (without irises) under a night sky: twelve bright specks, white
squares of SPECK pixels on the patch grid of that size, stay where they are in the backdrop's upper
half, and a hand (a palm with four fingers and a thumb, of skin) sweeps up and back across the lower
half, for the sparkle and line examples (examples/bling, examples/lines).

hair-walk is the same walk with hair: an ellipse of brown hair behind the head, shaded from dark at
its crown to lighter at its ends, showing above and beside the face. Beside its frames, masks/ holds
each frame's hair mask, as a host's hair segmentation would give it: a grey PNG of the frame's size,
255 on every hair pixel the frame shows and 0 elsewhere (`glimmora render --hair-masks`).

gesture-walk is the same walk with gestures for the filter packages: the mouth drawn open and marked
as an open mouth (trigger code 4, the face action) in frames MOUTH_FRAMES, an index finger (trigger
code 1048576, a hand rectangle and centre, no hand drawn) in frames FINGER_FRAMES, and no person at
all in frames AWAY_FRAMES, whose pictures show the backdrop alone.

face-talk is face-walk's face held still (centre TALK_CENTRE, no roll) over TALK_FRAMES frames, for the
avatar examples: its mouth opens and closes (talk_mouth: the lower lip landmarks 91-95 and 101-103 move
down by up to TALK_LIP_DROP record pixels, the drawn opening with them, and the point file carries the
open-mouth trigger code 4 in those frames), its eyes close and open again (talk_lids: both lids of each
eye, landmarks 53, 54, 72 and 56, 57, 73 and their right-eye fellows, move towards the eye's middle line
and the drawn eye white narrows with them; shut, each upper lid point meets its lower one, closed
lids of skin), and its pupils look to the
image's right and back (talk_glance: landmarks 104 and 105 and the drawn irises move by up to
TALK_GLANCE record pixels). Its iris.txt follows the pupils (none seen while the eyes are closed); its
tongue.txt holds each frame's tongue value as a host's tongue detector would give it (docs/formats.md,
"Tongue file"): TALK_TONGUE in the open-mouth frames TALK_TONGUE_FRAMES, 0 elsewhere (the tongue is
not drawn; `glimmora render --tongue`).

pose-walk is a stick figure of POSE_FRAMES frames raising its right arm (the picture's left), for the
pose demo (`glimmora render --entry pose3dtest --body ...`): beside its frames, body.txt holds each
frame's 14 body points as a host's body detection would give them (docs/formats.md, "Body point
file"): x, y in pixels of the 720 x 1280 record in pose-bone order (right shoulder, elbow, wrist; left
shoulder, elbow, wrist; right hip, knee, ankle; left hip, knee, ankle; head, head top), then a score
of 1. It has no point file (no faces): the render lays out an empty one. The figure's limbs join its
points.

    python3 tools/authoring/example_recording.py            # rewrite the recordings
    python3 tools/authoring/example_recording.py --check    # fail when the committed files differ

Standard library only.
"""
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from face_template import FACE_TEX_POINTS, extended_points  # noqa: E402  the template's 106 landmarks

RECORD_W, RECORD_H = 720, 1280  # the frame the point file's pixels belong to
SCALE = 4  # the frames are a quarter of it
FRAME_COUNT = 12
TEMPLATE_CENTRE = (324.0, 300.0)  # between the eyes and the mouth of the template
FACE_SCALE = 0.62  # template units to record pixels
IRIS_RADIUS = 2.9  # frame pixels, about the pupil of 2.2
IRIS_COLOUR = (112, 72, 40)
CLOSED_FRAME = 4  # counted from 1: the frame of face-walk whose eyes are shut
MOUTH_FRAMES = (6, 7, 8)  # gesture-walk, counted from 1: the open mouth
FINGER_FRAMES = tuple(range(1, 13))  # gesture-walk: the index finger, from the first frame
AWAY_FRAMES = (10, 11)  # gesture-walk: nobody in the picture
OPEN_MOUTH, INDEX_FINGER = 4, 1048576  # trigger codes
FINGER_RECT = (410.0, 640.0, 530.0, 800.0)  # gesture-walk's hand, record pixels: left, top, right, bottom
SPECK = 5  # side of sparkle-walk's specks, frame pixels
SPECKS = [(15, 20), (50, 35), (90, 15), (140, 30), (165, 60), (25, 75), (120, 70), (70, 95), (155, 110),
          (10, 130), (100, 125), (45, 150)]  # top-left corners, frame pixels, on the patch grid
HAND_SKIN = (226, 180, 146)
TALK_FRAMES = 40
TALK_CENTRE = (360.0, 640.0)  # record pixels
TALK_MOUTH = (6, 18)  # face-talk, counted from 1: the mouth opens after the first and is shut at the second
TALK_LIP_DROP = 36.0  # record pixels: the lower lip's drop at the widest opening
TALK_BLINK = {22: 0.5, 23: 1.0, 24: 1.0, 25: 0.5}  # frame (from 1) -> lid closure, 1 shut
TALK_GLANCE_FRAMES = (29, 37)  # the pupils leave the middle after the first and are back at the second
TALK_GLANCE = 10.0  # record pixels to the image's right at the farthest
TALK_TONGUE_FRAMES = (10, 11, 12, 13, 14)  # face-talk, from 1: the tongue out, in the widest openings
TALK_TONGUE = 0.8  # the tongue detector's value then ("tongue in", 0, elsewhere)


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


def person_line(points, roll, face_action=0, hand=None):
    """One line of the action point file: the unread lead number, then one person of 227 numbers
    (with a face action code, and a hand: its rectangle and trigger code)."""
    left, top, right, bottom = bounds(points)
    values = [1]
    for x, y in points:
        values += [round(x, 2), round(y, 2)]
    # pitch, roll, yaw: a positive roll turns the face counter-clockwise on the screen, the drawing's
    # roll (clockwise in the frame's y-down pixels) the other way round
    values += [0, -roll, 0]
    values += [round(left, 2), round(top, 2), round(right, 2), round(bottom, 2), face_action]
    if hand is None:
        values += [-1, 0, 0, 0, 0, 0, 0]  # no hand
    else:
        (l, t, r, b), code = hand
        values += [l, t, r, b, (l + r) / 2, (t + b) / 2, code]
    return " ".join(str(v) for v in values)


def landmark_line(points, roll):
    """One line of the landmark point file: the face count and two detection times (not read), then one
    face of 596 numbers."""
    left, top, right, bottom = bounds(points)
    values = [1, 0, 0]
    for x, y in points + extended_points(points):
        values += [round(x, 2), round(y, 2)]
    values += [0, -roll, 0]  # pitch, roll, yaw as in the action point file
    values += [round(left, 2), round(top, 2), round(right, 2), round(bottom, 2)]
    values += [1.0] * len(points)  # every landmark visible
    values += [-1, 0, -1]  # gender and age not detected, no looks score
    return " ".join(str(v) for v in values)


def iris_line(points, closed):
    """One line of the iris point file: the record's size, then per eye (landmarks 104 and 105) 18
    points round the drawn iris, an unused point and the centre, each as x y seen."""
    values = [RECORD_W, RECORD_H]
    seen = 0 if closed else 1
    radius = IRIS_RADIUS * SCALE
    for pupil in (104, 105):
        cx, cy = points[pupil]
        ring = [(cx + radius * math.cos(2 * math.pi * k / 18), cy + radius * math.sin(2 * math.pi * k / 18))
                for k in range(18)]
        for x, y in ring + [(cx, cy), (cx, cy)]:
            values += [round(x, 2), round(y, 2), seen]
    return " ".join(str(v) for v in values)


def ellipse_pixels(centre, rx, ry, roll):
    """The pixels whose centres lie in the ellipse with half axes rx, ry turned by roll degrees."""
    c, s = math.cos(math.radians(roll)), math.sin(math.radians(roll))
    reach = int(max(rx, ry)) + 1
    for y in range(int(centre[1]) - reach, int(centre[1]) + reach + 1):
        for x in range(int(centre[0]) - reach, int(centre[0]) + reach + 1):
            dx, dy = x + 0.5 - centre[0], y + 0.5 - centre[1]
            u, v = c * dx + s * dy, -s * dx + c * dy
            if (u / rx) ** 2 + (v / ry) ** 2 <= 1.0:
                yield x, y


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def grey_png(w, h, rows):
    """An 8-bit grey PNG of the rows (bytes, top row first)."""
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", w, h, 8, 0, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + png_chunk(b"IDAT", zlib.compress(raw, 9)) +
            png_chunk(b"IEND", b""))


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
        for x, y in ellipse_pixels(centre, rx, ry, roll):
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


HAIR_DARK, HAIR_LIGHT = (70, 44, 28), (150, 104, 66)  # the hair at its crown and at its ends


def hair_shade(t):
    """The hair's colour a fraction t (0 at the crown, 1 at the ends) down its height."""
    return tuple(round(a + (b - a) * t) for a, b in zip(HAIR_DARK, HAIR_LIGHT))


def draw_hair(canvas, face_centre, rx, ry, roll):
    """Hair behind the head: an ellipse wider and taller than the face, raised above it, shaded down
    its height; answers its pixels."""
    c, s = math.cos(math.radians(roll)), math.sin(math.radians(roll))
    lift = 0.3 * ry  # along the face's up axis, turned with the roll
    centre = (face_centre[0] + s * lift, face_centre[1] - c * lift)
    hx, hy = 1.3 * rx, 1.12 * ry
    pixels = set(ellipse_pixels(centre, hx, hy, roll))
    for x, y in pixels:
        dx, dy = x + 0.5 - centre[0], y + 0.5 - centre[1]
        v = -s * dx + c * dy  # down the hair, from -hy (crown) to hy (ends)
        canvas.set(x, y, hair_shade(min(1.0, max(0.0, (v + hy) / (2 * hy)))))
    return pixels


def grain(x, y):
    """The skin grain of face-grain: a fixed pattern of -12 to +12 per pixel."""
    return ((x * 7 + y * 13) % 5 - 2) * 6


def draw_frame(points, roll, hair=False, grainy=False, irises=False, closed=False, mouth_open=False,
               away=False, specks_of=None):
    """The frame's PNG; with hair, also the hair mask's; grainy, the skin with grain; with irises, the
    eyes' irises drawn (closed: the eyes shut); mouth_open, the mouth drawn open; away, the backdrop
    alone; with specks_of a frame number, sparkle-walk's specks and hand of that frame over the face."""
    w, h = RECORD_W // SCALE, RECORD_H // SCALE
    canvas = Canvas(w, h)
    for y in range(h):
        shade = (40 + 60 * y // h, 70 + 50 * y // h, 110 + 40 * y // h)
        canvas.rows[y][:] = bytes(shade) * w
    if away:
        return canvas.png()
    p = [(x / SCALE, y / SCALE) for x, y in points]
    left, top, right, bottom = bounds(p[0:43])  # the contour and the brows
    face_centre = ((left + right) / 2, (top + bottom) / 2)
    rx, ry = (right - left) / 2 + 2, (bottom - top) / 2 + 3
    hair_pixels = draw_hair(canvas, face_centre, rx, ry, roll) if hair else set()
    canvas.ellipse(face_centre, rx, ry, roll, (236, 196, 160))
    if grainy:
        for x, y in ellipse_pixels(face_centre, rx, ry, roll):
            canvas.set(x, y, tuple(v + grain(x, y) for v in (236, 196, 160)))
    hair_pixels -= set(ellipse_pixels(face_centre, rx, ry, roll))
    for brow in (range(33, 38), range(38, 43)):
        canvas.ellipse(mean(p, list(brow)), 8, 2, roll, (90, 60, 40))
    if closed:
        for eye in ((52, 55), (58, 61)):
            canvas.ellipse(mean(p, list(eye)), 6, 1, roll, (196, 150, 118))
    else:
        for eye in ((52, 55), (58, 61)):
            canvas.ellipse(mean(p, list(eye)), 6, 3, roll, (250, 250, 250))
        if irises:
            for pupil in (104, 105):
                canvas.ellipse(p[pupil], IRIS_RADIUS, IRIS_RADIUS, roll, IRIS_COLOUR)
        for pupil in (104, 105):
            canvas.ellipse(p[pupil], 2.2, 2.2, roll, (40, 30, 30))
    canvas.ellipse(p[46], 3, 5, roll, (214, 170, 136))
    canvas.ellipse(mean(p, [84, 90, 98, 102]), 9, 3.5, roll, (180, 60, 70))
    if mouth_open:
        canvas.ellipse(mean(p, [84, 90, 98, 102]), 9, 7, roll, (180, 60, 70))
        canvas.ellipse(mean(p, [84, 90, 98, 102]), 7, 5, roll, (70, 20, 30))
    if specks_of is not None:
        draw_specks_and_hand(canvas, specks_of)
    if not hair:
        return canvas.png()
    mask = [bytearray(w) for _ in range(h)]
    for x, y in hair_pixels:
        if 0 <= x < w and 0 <= y < h:
            mask[y][x] = 255
    return canvas.png(), grey_png(w, h, mask)


def hand_centre(i):
    """Centre of sparkle-walk's hand in frame i (frame pixels): up from the bottom and back down."""
    t = i / (FRAME_COUNT - 1)
    return 60 + 60 * t, 290 - 60 * math.sin(math.pi * t)


def draw_specks_and_hand(canvas, i):
    """sparkle-walk's night specks and its hand in frame i."""
    for x0, y0 in SPECKS:
        for y in range(y0, y0 + SPECK):
            canvas.rows[y][x0 * 3:(x0 + SPECK) * 3] = bytes((255, 255, 255)) * SPECK
    cx, cy = hand_centre(i)
    canvas.ellipse((cx, cy), 16, 20, 0, HAND_SKIN)
    for k in range(4):
        canvas.ellipse((cx - 12 + 8 * k, cy - 26), 3, 9, 0, HAND_SKIN)
    canvas.ellipse((cx + 19, cy - 4), 8, 3, -30, HAND_SKIN)


def build(hair=False, grainy=False, landmark_file=False, specks=False):
    """Every file of a recording: name to bytes."""
    files, lines, landmark_lines, iris_lines = {}, [], [], []
    for i in range(FRAME_COUNT):
        centre, roll = pose(i)
        points = landmarks(centre, roll)
        if hair:
            files["frames/frame%02d.png" % (i + 1)], files["masks/mask%02d.png" % (i + 1)] = draw_frame(
                points, roll, hair=True)
        else:
            closed = landmark_file and i + 1 == CLOSED_FRAME
            files["frames/frame%02d.png" % (i + 1)] = draw_frame(points, roll, grainy=grainy, irises=landmark_file,
                                                                 closed=closed, specks_of=i if specks else None)
            iris_lines.append(iris_line(points, closed))
        lines.append(person_line(points, roll))
        landmark_lines.append(landmark_line(points, roll))
    files["point.txt"] = ("\n".join(lines) + "\n").encode()
    if landmark_file:
        files["landmarks.txt"] = ("\n".join(landmark_lines) + "\n").encode()
        files["iris.txt"] = ("\n".join(iris_lines) + "\n").encode()
    return files


def face_ellipse(points):
    """The drawn face's skin ellipse in frame pixels: its centre and half axes."""
    p = [(x / SCALE, y / SCALE) for x, y in points]
    left, top, right, bottom = bounds(p[0:43])  # the contour and the brows
    return ((left + right) / 2, (top + bottom) / 2), (right - left) / 2 + 2, (bottom - top) / 2 + 3


def person_masks():
    """face-walk's person masks: the face ellipse of every frame, 255 inside."""
    files = {}
    w, h = RECORD_W // SCALE, RECORD_H // SCALE
    for i in range(FRAME_COUNT):
        centre, roll = pose(i)
        face_centre, rx, ry = face_ellipse(landmarks(centre, roll))
        mask = [bytearray(w) for _ in range(h)]
        for x, y in ellipse_pixels(face_centre, rx, ry, roll):
            if 0 <= x < w and 0 <= y < h:
                mask[y][x] = 255
        files["seg-masks/mask%02d.png" % (i + 1)] = grey_png(w, h, mask)
    return files


def build_gestures():
    """Every file of gesture-walk: name to bytes."""
    files, lines = {}, []
    for i in range(FRAME_COUNT):
        frame = i + 1
        centre, roll = pose(i)
        points = landmarks(centre, roll)
        away = frame in AWAY_FRAMES
        mouth = frame in MOUTH_FRAMES
        files["frames/frame%02d.png" % frame] = draw_frame(points, roll, mouth_open=mouth, away=away)
        if away:
            lines.append("1")
            continue
        hand = (FINGER_RECT, INDEX_FINGER) if frame in FINGER_FRAMES else None
        lines.append(person_line(points, roll, OPEN_MOUTH if mouth else 0, hand))
    files["point.txt"] = ("\n".join(lines) + "\n").encode()
    return files


def talk_mouth(frame):
    """face-talk's mouth opening in a frame (from 1): 0 shut to 1 widest."""
    first, last = TALK_MOUTH
    if not first < frame < last:
        return 0.0
    return math.sin(math.pi * (frame - first) / (last - first))


def talk_lids(frame):
    """face-talk's lid closure in a frame: 0 open, 1 shut."""
    return TALK_BLINK.get(frame, 0.0)


def talk_glance(frame):
    """face-talk's pupil shift to the image's right in a frame, record pixels."""
    first, last = TALK_GLANCE_FRAMES
    if not first < frame < last:
        return 0.0
    return TALK_GLANCE * math.sin(math.pi * (frame - first) / (last - first))


LOWER_LIP = (91, 92, 93, 94, 95, 101, 102, 103)
# per eye: (upper lid, lower lid) landmark pairs, the lid gaps the tracker measures
LIDS = (((53, 57), (72, 73), (54, 56)), ((59, 63), (75, 76), (60, 62)))


def talk_landmarks(frame):
    """face-talk's landmarks in a frame: the still face with the frame's mouth, lids and pupils."""
    points = [list(p) for p in landmarks(TALK_CENTRE, 0.0)]
    drop = TALK_LIP_DROP * talk_mouth(frame)
    for k in LOWER_LIP:
        points[k][1] += drop
    closure = talk_lids(frame)
    for eye in LIDS:
        for upper, lower in eye:
            for axis in (0, 1):  # both towards the pair's midpoint: shut, they meet
                middle = (points[upper][axis] + points[lower][axis]) / 2
                points[upper][axis] += closure * (middle - points[upper][axis])
                points[lower][axis] += closure * (middle - points[lower][axis])
    for pupil in (104, 105):
        points[pupil][0] += talk_glance(frame)
    return [tuple(p) for p in points]


def draw_talk_frame(points, frame):
    """face-talk's picture: face-walk's face with the frame's mouth opening, lids and pupils."""
    w, h = RECORD_W // SCALE, RECORD_H // SCALE
    canvas = Canvas(w, h)
    for y in range(h):
        shade = (40 + 60 * y // h, 70 + 50 * y // h, 110 + 40 * y // h)
        canvas.rows[y][:] = bytes(shade) * w
    rest = [(x / SCALE, y / SCALE) for x, y in landmarks(TALK_CENTRE, 0.0)]
    p = [(x / SCALE, y / SCALE) for x, y in points]
    left, top, right, bottom = bounds(rest[0:43])
    face_centre = ((left + right) / 2, (top + bottom) / 2)
    rx, ry = (right - left) / 2 + 2, (bottom - top) / 2 + 3
    canvas.ellipse(face_centre, rx, ry, 0, (236, 196, 160))
    for brow in (range(33, 38), range(38, 43)):
        canvas.ellipse(mean(rest, list(brow)), 8, 2, 0, (90, 60, 40))
    closure = talk_lids(frame)
    for eye in ((52, 55), (58, 61)):
        canvas.ellipse(mean(rest, list(eye)), 6, 3, 0, (196, 150, 118))  # the lids
        if closure < 1.0:
            canvas.ellipse(mean(rest, list(eye)), 6, 3 * (1 - closure), 0, (250, 250, 250))
    if closure < 1.0:
        for pupil in (104, 105):
            canvas.ellipse(p[pupil], IRIS_RADIUS, IRIS_RADIUS * (1 - closure), 0, IRIS_COLOUR)
            canvas.ellipse(p[pupil], 2.2, 2.2 * (1 - closure), 0, (40, 30, 30))
    canvas.ellipse(rest[46], 3, 5, 0, (214, 170, 136))
    mouth = mean(rest, [84, 90, 98, 102])
    opening = talk_mouth(frame) * TALK_LIP_DROP / SCALE
    canvas.ellipse((mouth[0], mouth[1] + opening / 2), 9, 3.5 + opening / 2, 0, (180, 60, 70))
    if opening > 0:
        canvas.ellipse((mouth[0], mouth[1] + opening / 2), 7, 1.5 + opening / 2, 0, (70, 20, 30))
    return canvas.png()


def build_talk():
    """Every file of face-talk: name to bytes."""
    files, lines, iris_lines, tongue_lines = {}, [], [], []
    for i in range(TALK_FRAMES):
        frame = i + 1
        points = talk_landmarks(frame)
        files["frames/frame%02d.png" % frame] = draw_talk_frame(points, frame)
        lines.append(person_line(points, 0.0, OPEN_MOUTH if talk_mouth(frame) > 0 else 0))
        iris_lines.append(iris_line(points, talk_lids(frame) >= 1.0))
        tongue_lines.append("%g" % (TALK_TONGUE if frame in TALK_TONGUE_FRAMES else 0))
    files["point.txt"] = ("\n".join(lines) + "\n").encode()
    files["iris.txt"] = ("\n".join(iris_lines) + "\n").encode()
    files["tongue.txt"] = ("\n".join(tongue_lines) + "\n").encode()
    return files


POSE_FRAMES = 6
POSE_LIMBS = ((0, 1), (1, 2), (3, 4), (4, 5), (0, 3), (6, 7), (7, 8), (9, 10), (10, 11), (6, 9), (0, 6),
              (3, 9), (12, 13))


def body_points(frame):
    """The 14 body points of pose-walk's frame (from 1), record pixels: the right arm swings from
    hanging beside the body to straight up."""
    t = (frame - 1) / (POSE_FRAMES - 1)
    angle = math.pi * t  # 0 hanging, pi raised
    shoulder = (300.0, 420.0)
    elbow = (shoulder[0] - 120 * math.sin(angle), shoulder[1] + 120 * math.cos(angle))
    wrist = (shoulder[0] - 240 * math.sin(angle), shoulder[1] + 240 * math.cos(angle))
    return [shoulder, elbow, wrist, (420.0, 420.0), (430.0, 540.0), (440.0, 660.0), (320.0, 700.0),
            (310.0, 880.0), (305.0, 1060.0), (400.0, 700.0), (410.0, 880.0), (415.0, 1060.0),
            (360.0, 330.0), (360.0, 240.0)]


def draw_pose_frame(points):
    canvas = Canvas(RECORD_W // SCALE, RECORD_H // SCALE)
    for y in range(canvas.h):
        for x in range(canvas.w):
            canvas.set(x, y, (30, 40, 60 + y * 60 // canvas.h))
    frame_points = [(x / SCALE, y / SCALE) for x, y in points]
    for a, b in POSE_LIMBS:
        (ax, ay), (bx, by) = frame_points[a], frame_points[b]
        steps = int(max(abs(bx - ax), abs(by - ay))) + 1
        for k in range(steps + 1):
            x, y = ax + (bx - ax) * k / steps, ay + (by - ay) * k / steps
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    canvas.set(int(round(x)) + dx, int(round(y)) + dy, (230, 220, 200))
    return canvas.png()


def build_pose():
    """Every file of pose-walk: name to bytes."""
    files, body_lines = {}, []
    for frame in range(1, POSE_FRAMES + 1):
        points = body_points(frame)
        files["frames/frame%02d.png" % frame] = draw_pose_frame(points)
        body_lines.append(" ".join("%g %g" % (round(x, 2), round(y, 2)) for x, y in points) + " 1")
    files["body.txt"] = ("\n".join(body_lines) + "\n").encode()
    return files


def main():
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    for name, hair, grainy, landmark_file, specks in (("face-walk", False, False, True, False),
                                                      ("hair-walk", True, False, False, False),
                                                      ("face-grain", False, True, False, False),
                                                      ("gesture-walk", None, None, None, None),
                                                      ("sparkle-walk", False, False, False, True),
                                                      ("face-talk", None, None, None, None),
                                                      ("pose-walk", None, None, None, None)):
        folder = os.path.join(root, "examples", "recordings", name)
        if name == "gesture-walk":
            files = build_gestures()
        elif name == "face-talk":
            files = build_talk()
        elif name == "pose-walk":
            files = build_pose()
        else:
            files = build(hair, grainy, landmark_file, specks)
        if name == "face-walk":
            files.update(person_masks())
        if "--check" in sys.argv:
            for file, data in files.items():
                path = os.path.join(folder, file)
                if not os.path.exists(path) or open(path, "rb").read() != data:
                    raise SystemExit("%s/%s is not what the tool makes: run it" % (name, file))
            continue
        for file, data in files.items():
            path = os.path.join(folder, file)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
        print("wrote", folder, "(%d bytes)" % sum(len(d) for d in files.values()))


if __name__ == "__main__":
    main()
