#!/usr/bin/env python3
"""Writes the test face of the face-lift tests: tests/data/facelift/face.json.

The face is the sticker system's 106 template landmarks (tools/authoring/face_template.py), scaled,
turned by a small roll and placed in a 480 x 640 portrait frame, with the points a detector adds:
- 134 extra points: 0..21 and 22..43 the left and right eyebrow (11 along the upper edge, then 11
  along the lower, each from the outer end inwards); 44..56 and 57..69 the left and right eye (the
  outer corner, 5 along the upper lid, the inner corner, 6 along the lower lid, outer to inner);
  70..86 the upper lip and 87..103 the lower lip, each from the left corner to the right; 104..118 an
  inner and 119..133 an outer row along the lower face contour (landmarks 10 to 22);
- 23 forehead points on an arc over the brows, from the right temple (0) over the top to the left
  temple (22).
Points are pixels (x to the right, y down) of the frame; the pose is pitch, roll and yaw in degrees.

    python3 tools/authoring/face_fixture.py            # rewrite the file
    python3 tools/authoring/face_fixture.py --check    # fail when the committed file differs
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from face_template import FACE_TEX_POINTS  # noqa: E402

WIDTH, HEIGHT = 480, 640
SCALE = 0.55
CENTRE_TEMPLATE = (324.0, 307.0)
CENTRE_FRAME = (240.0, 330.0)
ROLL_DEG = 5.0
POSE = {"pitch": -4.0, "roll": ROLL_DEG, "yaw": 8.0}


def place(p):
    a = math.radians(ROLL_DEG)
    x, y = (p[0] - CENTRE_TEMPLATE[0]) * SCALE, (p[1] - CENTRE_TEMPLATE[1]) * SCALE
    return (CENTRE_FRAME[0] + x * math.cos(a) - y * math.sin(a),
            CENTRE_FRAME[1] + x * math.sin(a) + y * math.cos(a))


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def along(points, count, skip_ends=False):
    """count points evenly spaced along the polyline (its ends included unless skipped)."""
    lengths = [math.dist(points[i], points[i + 1]) for i in range(len(points) - 1)]
    total = sum(lengths)
    out = []
    steps = range(1, count + 1) if skip_ends else range(count)
    for k in steps:
        target = total * k / ((count + 1) if skip_ends else (count - 1))
        i = 0
        while i < len(lengths) - 1 and target > lengths[i]:
            target -= lengths[i]
            i += 1
        out.append(lerp(points[i], points[i + 1], min(1.0, target / lengths[i])))
    return out


def extra_points(lm):
    ids = lambda *seq: [lm[i] for i in seq]  # noqa: E731
    out = []
    out += along(ids(33, 34, 35, 36, 37), 11) + along(ids(33, 64, 65, 66, 67), 11)
    out += along(ids(42, 41, 40, 39, 38), 11) + along(ids(42, 71, 70, 69, 68), 11)
    for outer, upper, inner, lower in ((52, (53, 72, 54), 55, (57, 73, 56)), (61, (60, 75, 59), 58, (62, 76, 63))):
        out.append(lm[outer])
        out += along(ids(outer, *upper, inner), 5, skip_ends=True)
        out.append(lm[inner])
        out += along(ids(outer, *lower, inner), 6, skip_ends=True)
    out += along(ids(84, 85, 86, 87, 88, 89, 90), 17)
    out += along(ids(84, 95, 94, 93, 92, 91, 90), 17)
    contour = along(ids(*range(10, 23)), 15)
    centre = lm[49]
    out += [lerp(centre, p, 0.78) for p in contour]
    out += [lerp(centre, p, 0.9) for p in contour]
    assert len(out) == 134, len(out)
    return out


def forehead_points():
    out = []
    for k in range(23):
        t = math.radians(10.0 + 160.0 * k / 22)
        out.append(place((CENTRE_TEMPLATE[0] + 245.0 * math.cos(t), 190.0 - 150.0 * math.sin(t))))
    return out


def rounded(points):
    return [[round(x, 2), round(y, 2)] for x, y in points]


def build():
    landmarks = [place(p) for p in FACE_TEX_POINTS]
    assert len(landmarks) == 106
    face = {
        "width": WIDTH,
        "height": HEIGHT,
        "pose": POSE,
        "landmarks": rounded(landmarks),
        "extra": rounded(extra_points(landmarks)),
        "forehead": rounded(forehead_points()),
    }
    lines = ["{"]
    lines.append('  "comment": "made by tools/authoring/face_fixture.py: pixels of a %d x %d frame",' % (WIDTH, HEIGHT))
    lines.append('  "width": %d,' % WIDTH)
    lines.append('  "height": %d,' % HEIGHT)
    lines.append('  "pose": %s,' % json.dumps(POSE))
    for key in ("landmarks", "extra", "forehead"):
        rows = ",\n".join("    " + json.dumps(p) for p in face[key])
        lines.append('  "%s": [\n%s\n  ]%s' % (key, rows, "," if key != "forehead" else ""))
    lines.append("}")
    return "\n".join(lines) + "\n"


def main():
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    path = os.path.join(root, "tests", "data", "facelift", "face.json")
    text = build()
    if "--check" in sys.argv:
        with open(path) as f:
            if f.read() != text:
                raise SystemExit("%s is not what the tool makes: run it" % path)
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)
    print("wrote", path)


if __name__ == "__main__":
    main()
