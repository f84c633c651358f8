#!/usr/bin/env python3
"""Authors the face-liquify templates of the two subjects (src/behaviors/tressel3/liquify_templates.cpp):
the landmarks on the template pictures and the triangles over them, which the effect editor's
face-liquify panel shows. The running effect reads neither.

- "cat": the 32 landmarks on the 506 x 512 picture are settled (copied below); its 48 triangles start
  (0, 1, 17), (1, 18, 17), (1, 2, 18), (1, 31, 2) and end (26, 27, 29).
- "human": five of the 106 landmarks on the 400 x 600 picture are settled (ids 0, 16, 32, 37, 105); the
  others are the sticker system's face template (tools/authoring/face_template.py) laid on the picture by
  the affine map that fits it best to those five. Its 139 triangles over 86 landmarks start (0, 33, 52),
  (1, 0, 52), (2, 1, 52), (4, 2, 52) and end (37, 38, 43).

Between the settled first and last rows the triangles are ours: the Delaunay triangulation of the
subject's landmarks (of the 86 for "human": every landmark but HUMAN_LEFT_OUT) with the settled rows put
in place of the triangles they overlap, thinned at the outline (the triangle of the longest outline edge
goes first) to the settled count. Every triangle is checked to be a proper one of three distinct ids.

It also draws the editor's standard pictures of the two subjects, which its face-liquify preview shows
(resources/documents/editor/liquify/standard_face.png and standard_cat.png): a tenth of the template
pictures' size, a skin-coloured face ellipse and a grey cat head with its ears, on white.

    python3 tools/authoring/liquify_templates.py            # rewrite the generated files
    python3 tools/authoring/liquify_templates.py --check    # fail when the committed files differ

Standard library only, and clang-format for the layout of the file it writes.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from face_template import FACE_TEX_POINTS  # noqa: E402
import scene_json  # noqa: E402

PICTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "documents", "editor",
                        "liquify")
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "behaviors", "tressel3",
                   "liquify_templates.cpp")

CAT_POINTS = [(251, 66), (350, 85), (447, 164), (457, 262), (425, 347), (357, 403), (257, 431), (158, 406),
              (86, 354), (48, 267), (57, 168), (149, 87), (140, 226), (177, 212), (205, 243), (168, 257),
              (173, 234), (302, 243), (329, 213), (365, 227), (339, 258), (333, 234), (222, 307), (253, 294),
              (285, 308), (254, 333), (218, 375), (255, 346), (290, 374), (255, 361), (14, 2), (477, 0)]
CAT_FIRST = [(0, 1, 17), (1, 18, 17), (1, 2, 18), (1, 31, 2)]
CAT_LAST = (26, 27, 29)
CAT_COUNT = 48

HUMAN_SETTLED = {0: (59.595343017578124, 230.440185546875), 16: (197.3503662109375, 458.4033203125),
                 32: (336.5367431640625, 234.9862548828125), 37: (168.5423095703125, 202.0673095703125),
                 105: (264.58779296875, 243.2258544921875)}
HUMAN_FIRST = [(0, 33, 52), (1, 0, 52), (2, 1, 52), (4, 2, 52)]
HUMAN_LAST = (37, 38, 43)
HUMAN_COUNT = 139
# The 20 landmarks no triangle uses: every other point of the outline's sides, the inner lips and the
# pupils.
HUMAN_LEFT_OUT = [3, 5, 7, 9, 11, 21, 23, 25, 27, 29] + list(range(96, 104)) + [104, 105]


def affine_fit(sources, targets):
    """The affine map (a 2x3 matrix) taking sources to targets in the least-squares sense."""
    rows = [(x, y, 1.0) for x, y in sources]
    # Normal equations A^T A m = A^T b for each output coordinate.
    ata = [[sum(r[i] * r[j] for r in rows) for j in range(3)] for i in range(3)]
    maps = []
    for k in range(2):
        atb = [sum(r[i] * t[k] for r, t in zip(rows, targets)) for i in range(3)]
        maps.append(solve3(ata, atb))
    return maps


def solve3(a, b):
    m = [row[:] + [v] for row, v in zip(a, b)]
    for c in range(3):
        p = max(range(c, 3), key=lambda r: abs(m[r][c]))
        m[c], m[p] = m[p], m[c]
        for r in range(3):
            if r != c:
                f = m[r][c] / m[c][c]
                m[r] = [x - f * y for x, y in zip(m[r], m[c])]
    return [m[i][3] / m[i][i] for i in range(3)]


def human_points():
    ids = sorted(HUMAN_SETTLED)
    maps = affine_fit([FACE_TEX_POINTS[i] for i in ids], [HUMAN_SETTLED[i] for i in ids])
    points = []
    for i, (x, y) in enumerate(FACE_TEX_POINTS):
        if i in HUMAN_SETTLED:
            points.append(HUMAN_SETTLED[i])
        else:
            points.append(tuple(round(m[0] * x + m[1] * y + m[2], 3) for m in maps))
    return points


def cross(o, a, b):
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])


def circumcircle_contains(points, tri, p):
    a, b, c = (points[i] for i in tri)
    if cross(a, b, c) < 0:
        b, c = c, b
    rows = [(q[0] - p[0], q[1] - p[1]) for q in (a, b, c)]
    m = [(x, y, x * x + y * y) for x, y in rows]
    det = (m[0][0] * (m[1][1] * m[2][2] - m[2][1] * m[1][2]) - m[0][1] * (m[1][0] * m[2][2] - m[2][0] * m[1][2])
           + m[0][2] * (m[1][0] * m[2][1] - m[2][0] * m[1][1]))
    return det > 1e-9


def delaunay(points, ids):
    """Bowyer-Watson over the given ids; triangles as id triples."""
    big = 1e5
    work = dict(points_dict(points, ids))
    work[-1], work[-2], work[-3] = (-big, -big), (big, -big), (0.0, big)
    triangles = [(-1, -2, -3)]
    for i in ids:
        p = work[i]
        bad = [t for t in triangles if circumcircle_contains(work, t, p)]
        edges = {}
        for t in bad:
            for e in ((t[0], t[1]), (t[1], t[2]), (t[2], t[0])):
                key = tuple(sorted(e))
                edges[key] = edges.get(key, 0) + 1
        triangles = [t for t in triangles if t not in bad]
        for (a, b), n in edges.items():
            if n == 1:
                triangles.append((a, b, i))
    return [t for t in triangles if min(t) >= 0]


def points_dict(points, ids):
    return [(i, points[i]) for i in ids]


def inside(points, tri, p):
    a, b, c = (points[i] for i in tri)
    d1, d2, d3 = cross(a, b, p), cross(b, c, p), cross(c, a, p)
    return (d1 > 1e-9 and d2 > 1e-9 and d3 > 1e-9) or (d1 < -1e-9 and d2 < -1e-9 and d3 < -1e-9)


def overlaps(points, t, u):
    """Whether two triangles share interior area (a vertex of one strictly inside the other, or the
    centroid of one inside the other)."""
    ct = tuple(sum(points[i][k] for i in t) / 3 for k in range(2))
    cu = tuple(sum(points[i][k] for i in u) / 3 for k in range(2))
    return inside(points, u, ct) or inside(points, t, cu) or any(inside(points, u, points[i]) for i in t) or any(
        inside(points, t, points[i]) for i in u)


def same(t, u):
    return sorted(t) == sorted(u)


def outline_edges(triangles):
    count = {}
    for t in triangles:
        for e in ((t[0], t[1]), (t[1], t[2]), (t[2], t[0])):
            key = tuple(sorted(e))
            count[key] = count.get(key, 0) + 1
    return [e for e, n in count.items() if n == 1]


def triangles_of(points, ids, first, last, total):
    settled = first + [last]
    ours = [t for t in delaunay(points, ids)
            if not any(same(t, s) or overlaps(points, t, s) for s in settled)]
    while len(first) + len(ours) + 1 > total:
        outline = outline_edges(first + ours + [last])
        longest = max(outline, key=lambda e: dist(points[e[0]], points[e[1]]))
        victims = [t for t in ours if longest[0] in t and longest[1] in t]
        if not victims:
            raise SystemExit("the outline's longest edge belongs to a settled triangle")
        ours.remove(victims[0])
    if len(first) + len(ours) + 1 != total:
        raise SystemExit("%d triangles, not %d" % (len(first) + len(ours) + 1, total))
    # Our triangles in a stable order, each counter-clockwise on the picture (y down: cross < 0).
    ours = [t if cross(*(points[i] for i in t)) < 0 else (t[0], t[2], t[1]) for t in ours]
    ours.sort(key=lambda t: (min(t), sorted(t)))
    result = first + ours + [last]
    for t in result:
        if len(set(t)) != 3 or abs(cross(*(points[i] for i in t))) < 1e-6:
            raise SystemExit("degenerate triangle %s" % (t,))
    return result


def dist(a, b):
    return ((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2) ** 0.5


def cpp_points(name, points):
    body = ", ".join("{%r, %r}" % (float(x), float(y)) for x, y in points)
    return "const std::array<glm::dvec2, %d> %s = {{%s}};\n" % (len(points), name, body)


def cpp_triangles(name, triangles):
    body = ", ".join("{%d, %d, %d}" % t for t in triangles)
    return "const std::array<std::array<int, 3>, %d> %s = {{%s}};\n" % (len(triangles), name, body)


def generate():
    human = human_points()
    human_ids = [i for i in range(106) if i not in HUMAN_LEFT_OUT]
    assert len(human_ids) == 86
    human_triangles = triangles_of(human, human_ids, HUMAN_FIRST, HUMAN_LAST, HUMAN_COUNT)
    cat_triangles = triangles_of(CAT_POINTS, list(range(32)), CAT_FIRST, CAT_LAST, CAT_COUNT)
    used = sorted({i for t in human_triangles for i in t})
    assert len(used) == 86, len(used)
    text = ("// Generated by tools/authoring/liquify_templates.py: the face-liquify templates' landmarks and\n"
            "// triangles (docs/formats.md, \"Face-liquify templates\"). Do not edit.\n"
            "#include \"behaviors/tressel3/liquify_templates.h\"\n\n"
            "namespace glimmora::behaviors::tressel3::templates {\n\n"
            + cpp_points("kHumanLandmarks", human) + cpp_triangles("kHumanTriangles", human_triangles)
            + cpp_points("kCatLandmarks", CAT_POINTS) + cpp_triangles("kCatTriangles", cat_triangles)
            + "\n}  // namespace glimmora::behaviors::tressel3::templates\n")
    formatted = subprocess.run(["clang-format", "--assume-filename=" + OUT], input=text, capture_output=True,
                               text=True, check=True, cwd=os.path.dirname(OUT)).stdout
    return formatted


def picture(width, height, inside):
    """A white RGB picture with the colour inside(x, y) answers (or white) at each pixel centre."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            row += list(inside(x + 0.5, y + 0.5) or (255, 255, 255))
        rows.append(row)
    return scene_json.png(width, height, rows)


def standard_face():
    def inside(x, y):
        if ((x - 20) / 14) ** 2 + ((y - 30) / 20) ** 2 <= 1:
            return (236, 196, 160)
        return None
    return picture(40, 60, inside)


def standard_cat():
    def inside(x, y):
        if ((x - 25.5) / 20) ** 2 + ((y - 28) / 18) ** 2 <= 1:
            return (150, 150, 150)
        if (y < 14 and abs(x - 10) < (14 - y) * 0.5) or (y < 14 and abs(x - 41) < (14 - y) * 0.5):
            return (120, 120, 120)
        return None
    return picture(51, 51, inside)


def main():
    outputs = {OUT: generate().encode(), os.path.join(PICTURES, "standard_face.png"): standard_face(),
               os.path.join(PICTURES, "standard_cat.png"): standard_cat()}
    for path, data in outputs.items():
        if "--check" in sys.argv:
            with open(path, "rb") as f:
                if f.read() != data:
                    raise SystemExit(path + " differs from what the tool writes")
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
