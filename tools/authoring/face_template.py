#!/usr/bin/env python3
"""Authors the face template tables of the sticker system (facedefined).

The settled values (the 106 template landmarks, their 173 triangles, the canvas origin, offset and
scale) are copied in below as the input. From them this tool derives every table whose values are
ours to choose: the canvas size, the extended point lists, the head-model points and their depths,
the triangulations (head-model band, eye openings, the 240-vertex makeup mesh, the two lip patches),
the lip points, the hand size, the blend-mode map and the material lists. It checks what it made
(simple polygons, consistently oriented triangles that tile their regions exactly) and writes
src/sticker/template/face_template_tables.cpp.

    python3 tools/authoring/face_template.py            # rewrite the generated file
    python3 tools/authoring/face_template.py --check    # fail when the committed file differs

Standard library only, and clang-format for the layout of the file it writes. The choices are described in docs/formats.md ("Face template").
"""
import math
import os
import sys

# ---------------------------------------------------------------- settled input

FACE_TEX_POINTS = [
    (91, 164), (91, 194), (92, 225), (94, 254), (98, 284), (103, 314), (109, 343), (118, 374), (128, 402), (144, 427),
    (163, 452), (184, 471), (209, 490), (235, 507), (262, 519), (292, 527), (322, 530), (352, 528), (382, 520), (410, 508),
    (436, 491), (459, 473), (481, 453), (502, 431), (518, 405), (530, 376), (538, 348), (544, 317), (549, 288), (554, 256),
    (557, 227), (558, 197), (558, 166), (135, 117), (166, 91), (205, 84), (242, 90), (277, 101), (373, 101), (408, 90),
    (447, 84), (484, 90), (514, 118), (324, 165), (324, 202), (324, 238), (324, 274), (272, 313), (298, 316), (323, 320),
    (349, 316), (374, 314), (173, 170), (195, 152), (247, 157), (263, 181), (240, 188), (192, 183), (385, 182), (401, 158),
    (454, 152), (476, 169), (457, 183), (409, 187), (167, 113), (203, 110), (240, 113), (275, 122), (375, 121), (410, 114),
    (447, 110), (482, 113), (221, 148), (215, 190), (218, 171), (427, 148), (433, 190), (430, 171), (294, 173), (355, 174),
    (276, 261), (372, 262), (258, 294), (390, 294), (239, 392), (271, 376), (304, 367), (323, 370), (342, 367), (374, 377),
    (406, 392), (381, 411), (353, 423), (322, 427), (292, 423), (263, 411), (251, 392), (287, 388), (323, 390), (358, 389),
    (393, 392), (358, 395), (321, 397), (287, 394), (223, 164), (425, 162),
]

FACE_TRIANGLES = """
2/53/1 1/53/34 1/34/107 2/3/58 2/58/53 3/4/83 3/83/58 4/5/83 5/6/83 6/7/83
7/8/85 7/48/83 7/85/48 8/9/85 9/10/85 10/11/85 11/12/96 11/96/85 12/13/96 13/14/95
13/95/96 14/15/95 15/16/95 16/17/94 95/16/94 94/17/18 94/18/19 93/19/20 94/19/93 93/20/21
92/21/22 93/21/92 92/22/23 91/23/24 92/23/91 91/24/25 91/25/26 91/26/27 84/27/28 52/27/84
52/91/27 84/28/29 84/29/30 84/30/31 63/31/32 84/31/63 62/32/33 63/32/62 62/33/43 43/33/108
34/53/65 107/53/34 107/34/65 35/66/36 109/35/36 35/65/66 107/65/35 109/35/65 107/35/109 36/66/37
36/37/111 110/36/66 109/36/110 110/36/111 67/38/37 37/38/111 66/67/37 67/37/111 38/69/39 38/39/112
67/68/38 68/69/38 68/38/112 111/38/112 39/70/40 39/40/114 39/69/70 113/39/69 112/39/113 113/39/114
40/71/41 114/40/41 40/70/71 114/40/70 41/71/42 41/42/116 115/41/71 114/41/115 115/41/116 71/72/42
72/108/42 72/42/116 42/108/116 62/43/72 62/108/43 72/43/108 79/45/44 44/45/80 68/44/69 68/79/44
44/80/69 81/46/45 45/46/82 56/45/79 56/81/45 45/59/80 45/82/59 81/47/46 46/47/82 49/50/47
81/49/47 47/50/51 47/51/82 83/48/49 48/87/49 85/86/48 48/86/87 49/87/50 83/49/81 50/89/51
87/88/50 50/88/89 51/52/84 89/52/51 51/84/82 89/90/52 52/90/91 65/53/54 65/54/66 54/73/66
55/56/79 67/55/68 73/55/67 55/79/68 57/81/56 74/81/57 58/83/74 80/59/60 82/64/59 69/60/70
80/60/69 60/76/70 61/62/72 71/61/72 76/61/71 84/63/77 82/77/64 66/73/67 70/76/71 74/83/81
82/84/77 85/97/86 85/96/97 86/98/87 97/98/86 87/99/88 98/99/87 88/99/89 89/100/90 99/100/89
90/101/91 100/101/90 92/91/101 93/92/102 102/92/101 103/94/93 103/93/102 95/94/103 96/95/104 104/95/103
97/96/104 110/111/112 113/114/115
"""

FACE_CENTER = (385.0, 700.0)
FACE_TEX_POINTS_OFFSET = (59.0, 373.0)
MODEL_TO_WORLD = 58 / 206.5 / 1000

# Extrapolated points: p(a) + (p(a) - p(b)) * f over landmarks from 0.
EXTRAPOLATION = [(33, 52, 0.35), (42, 61, 0.35), (34, 64, 1.0), (35, 65, 1.0), (36, 66, 1.0),
                 (37, 67, 2.0), (38, 68, 2.0), (39, 69, 1.0), (40, 70, 1.0), (41, 71, 1.0)]

# ---------------------------------------------------------------- choices

# The face centre is the canvas centre: a portrait canvas of aspect 0.55.
CAVAS_SIZE = (770.0, 1400.0)
# A reference hand box of 300 x 300 template pixels: about a hand's width beside this face.
HAND_SIZE = (300.0, 300.0)
QUEUE_CAMERA_COUNT_S = 35
FACE_SHARED_STR = ("facecover_vertex_", "facecover_indices")
MAKEUP_FACE_SHARED_STR = ("facecovermakeup_vertex_", "facecovermakeup_indices")
# Blend indices counted from 1; 5 and 6 read the picture beneath in the shader, so overlays with
# them are flagged for swapping.
BLEND_NAMES = ["normal", "multiply", "screen", "lineardodge", "softlight", "overlay"]
BLEND_MODE = [("NORMAL", 1), ("MULTIPLY", 2), ("SCREEN", 3), ("LINEAR_DODGE", 4), ("SOFT_LIGHT", 5),
              ("OVERLAY", 6), ("EYE_SHADOW", 2), ("MAKEUP_EYE_SHADOW", 2), ("BLUSH", 2), ("MAKEUP_BLUSH", 2),
              ("LIPS", 5), ("MAKEUP_LIPS", 5), ("HIGHLIGHT", 5), ("MAKEUP_HIGHLIGHT", 5)]
BLEND_SWAP = [5, 6]

# Detail point layout (the 182 points of the makeup mesh, in the face record's detail order).
EYE_CONTOURS = {  # landmark loops from the outer corner, along the upper lid first
    "left": [52, 53, 72, 54, 55, 56, 73, 57],
    "right": [61, 60, 75, 59, 58, 63, 76, 62],
}
BROW_LOOPS = {
    "left": [33, 34, 35, 36, 37, 67, 66, 65, 64],
    "right": [42, 41, 40, 39, 38, 68, 69, 70, 71],
}
OUTER_LIP = list(range(84, 96))
INNER_LIP = list(range(96, 104))
RING_PUSH = 1.25

# ---------------------------------------------------------------- geometry helpers


def r2(p):
    return (round(p[0], 2), round(p[1], 2))


def cross(o, a, b):
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])


def polygon_area(poly):
    return sum(poly[i][0] * poly[(i + 1) % len(poly)][1] - poly[(i + 1) % len(poly)][0] * poly[i][1]
               for i in range(len(poly))) / 2.0


def point_in_polygon(p, poly):
    inside = False
    n = len(poly)
    for i in range(n):
        a, b = poly[i], poly[(i + 1) % n]
        if (a[1] > p[1]) != (b[1] > p[1]):
            x = a[0] + (p[1] - a[1]) * (b[0] - a[0]) / (b[1] - a[1])
            if x > p[0]:
                inside = not inside
    return inside


def segments_cross(a, b, c, d):
    """Proper crossing of segments ab and cd (shared end points do not count)."""
    d1, d2 = cross(c, d, a), cross(c, d, b)
    d3, d4 = cross(a, b, c), cross(a, b, d)
    return ((d1 > 0) != (d2 > 0)) and ((d3 > 0) != (d4 > 0)) and d1 * d2 != 0 and d3 * d4 != 0


def check_simple(poly, name):
    n = len(poly)
    for i in range(n):
        for j in range(i + 1, n):
            if abs(i - j) <= 1 or (i == 0 and j == n - 1):
                continue
            if segments_cross(poly[i], poly[(i + 1) % n], poly[j], poly[(j + 1) % n]):
                raise SystemExit("%s: the polygon crosses itself (edges %d and %d)" % (name, i, j))


def catmull_rom_loop(points, samples):
    """`samples` points spaced evenly by arc length along a closed centripetal Catmull-Rom curve
    through the points, starting at the first."""
    dense = []
    n = len(points)
    for i in range(n):
        p0, p1, p2, p3 = points[(i - 1) % n], points[i], points[(i + 1) % n], points[(i + 2) % n]
        def knot(t, a, b):
            return t + math.hypot(b[0] - a[0], b[1] - a[1]) ** 0.5
        t0 = 0.0
        t1 = knot(t0, p0, p1)
        t2 = knot(t1, p1, p2)
        t3 = knot(t2, p2, p3)
        for k in range(40):
            t = t1 + (t2 - t1) * k / 40.0
            def lerp(a, b, ta, tb):
                return tuple(((tb - t) * a[c] + (t - ta) * b[c]) / (tb - ta) for c in range(2))
            a1, a2, a3 = lerp(p0, p1, t0, t1), lerp(p1, p2, t1, t2), lerp(p2, p3, t2, t3)
            b1, b2 = lerp(a1, a2, t0, t2), lerp(a2, a3, t1, t3)
            dense.append(lerp(b1, b2, t1, t2))
    lengths = [0.0]
    for i in range(1, len(dense) + 1):
        a, b = dense[i - 1], dense[i % len(dense)]
        lengths.append(lengths[-1] + math.hypot(b[0] - a[0], b[1] - a[1]))
    total = lengths[-1]
    out, j = [], 0
    for s in range(samples):
        target = total * s / samples
        while lengths[j + 1] < target:
            j += 1
        a, b = dense[j], dense[(j + 1) % len(dense)]
        f = (target - lengths[j]) / (lengths[j + 1] - lengths[j])
        out.append(r2((a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f)))
    return out


def extended_points(landmarks):
    """The 134 extended points of a face from its 106 landmarks: 22 points on each eye contour, 13 on
    each brow loop, 32 on the outer and 32 on the inner lip line (curves through the landmarks)."""
    def loop(indices, samples):
        return catmull_rom_loop([landmarks[i] for i in indices], samples)
    return (loop(EYE_CONTOURS["left"], 22) + loop(EYE_CONTOURS["right"], 22) + loop(BROW_LOOPS["left"], 13) +
            loop(BROW_LOOPS["right"], 13) + loop(OUTER_LIP, 32) + loop(INNER_LIP, 32))


def arc(count, centre, a, b, first_deg, last_deg):
    """Points in the head-model frame (canvas pixels, y up) on an ellipse, first to last angle."""
    pts = []
    for i in range(count):
        t = math.radians(first_deg + (last_deg - first_deg) * i / (count - 1))
        pts.append(r2((centre[0] + a * math.cos(t), centre[1] + b * math.sin(t))))
    return pts


def forehead_depth(p, centre, b):
    """Depth in head-model units: -0.05 at the sides, rising towards the middle of the forehead."""
    s = max(0.0, min(1.0, (p[1] - centre[1]) / b))
    return round(-0.05 + 0.1 * s * s, 4)


def model_to_canvas(p):
    return (FACE_CENTER[0] + p[0], FACE_CENTER[1] - p[1])

# ---------------------------------------------------------------- constrained triangulation


class Triangulation:
    """Delaunay triangulation (Bowyer-Watson) with constraint edges forced in by edge flips."""

    def __init__(self, points):
        self.pts = list(points)
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        cx, cy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
        r = max(max(xs) - min(xs), max(ys) - min(ys)) * 20
        n = len(self.pts)
        self.pts += [(cx - r, cy - r), (cx + r, cy - r), (cx, cy + r)]
        self.tris = {self.ccw((n, n + 1, n + 2))}
        for i in range(n):
            self.insert(i)

    def ccw(self, t):
        a, b, c = t
        return t if cross(self.pts[a], self.pts[b], self.pts[c]) > 0 else (a, c, b)

    def in_circle(self, t, p):
        a, b, c = (self.pts[i] for i in t)
        ax, ay, bx, by, cx_, cy_ = a[0] - p[0], a[1] - p[1], b[0] - p[0], b[1] - p[1], c[0] - p[0], c[1] - p[1]
        return ((ax * ax + ay * ay) * (bx * cy_ - cx_ * by) - (bx * bx + by * by) * (ax * cy_ - cx_ * ay) +
                (cx_ * cx_ + cy_ * cy_) * (ax * by - bx * ay)) > 0

    def insert(self, i):
        p = self.pts[i]
        bad = [t for t in self.tris if self.in_circle(t, p)]
        edges = {}
        for t in bad:
            for e in ((t[0], t[1]), (t[1], t[2]), (t[2], t[0])):
                key = tuple(sorted(e))
                edges[key] = None if key in edges else e
        for t in bad:
            self.tris.discard(t)
        for e in edges.values():
            if e is not None:
                self.tris.add(self.ccw((e[0], e[1], i)))

    def edge_map(self):
        m = {}
        for t in self.tris:
            for k in range(3):
                m.setdefault(tuple(sorted((t[k], t[(k + 1) % 3]))), []).append(t)
        return m

    def force_edge(self, a, b):
        for _ in range(10000):
            m = self.edge_map()
            if tuple(sorted((a, b))) in m:
                return
            crossing = [e for e in m if a not in e and b not in e and
                        segments_cross(self.pts[a], self.pts[b], self.pts[e[0]], self.pts[e[1]])]
            flipped = False
            for u, v in crossing:
                t1, t2 = m[(u, v)]
                p = [x for x in t1 if x not in (u, v)][0]
                q = [x for x in t2 if x not in (u, v)][0]
                # flip only when the quad u p v q is strictly convex
                if segments_cross(self.pts[p], self.pts[q], self.pts[u], self.pts[v]):
                    self.tris.discard(t1)
                    self.tris.discard(t2)
                    self.tris.add(self.ccw((p, q, u)))
                    self.tris.add(self.ccw((p, q, v)))
                    flipped = True
                    break
            if not flipped:
                raise SystemExit("constraint %d-%d cannot be forced in" % (a, b))
        raise SystemExit("constraint %d-%d: no progress" % (a, b))


def triangulate(points, outer, holes=(), constraints=()):
    """Triangles (vertex numbers from 0) tiling the polygon `outer` (a loop of vertex numbers) minus
    the `holes`, with every loop edge and every loop of `constraints` kept as an edge."""
    t = Triangulation(points)
    loops = [outer] + list(holes) + list(constraints)
    for loop in loops:
        for k in range(len(loop)):
            t.force_edge(loop[k], loop[(k + 1) % len(loop)])
    outer_poly = [points[i] for i in outer]
    hole_polys = [[points[i] for i in h] for h in holes]
    n = len(points)
    keep = []
    for tri in t.tris:
        if max(tri) >= n:
            continue
        c = tuple(sum(points[i][k] for i in tri) / 3.0 for k in range(2))
        if point_in_polygon(c, outer_poly) and not any(point_in_polygon(c, h) for h in hole_polys):
            keep.append(tri)
    keep.sort(key=lambda tr: (min(points[i][1] for i in tr), min(points[i][0] for i in tr)))
    area = abs(polygon_area(outer_poly)) - sum(abs(polygon_area(h)) for h in hole_polys)
    got = sum(abs(cross(points[a], points[b], points[c])) / 2 for a, b, c in keep)
    if abs(area - got) > 1e-6 * max(1.0, area):
        raise SystemExit("triangles cover %.4f of a region of %.4f" % (got, area))
    for a, b, c in keep:
        if abs(cross(points[a], points[b], points[c])) < 1e-3:
            raise SystemExit("degenerate triangle %d %d %d" % (a, b, c))
    return keep


def orient(tris, points, sign):
    """Every triangle turned to the given orientation sign (in canvas pixels, y down)."""
    out = []
    for a, b, c in tris:
        s = cross(points[a], points[b], points[c])
        out.append((a, b, c) if (s > 0) == (sign > 0) else (a, c, b))
    return out

# ---------------------------------------------------------------- the tables


def build():
    T = {}
    stored = [(float(x), float(y)) for x, y in FACE_TEX_POINTS]
    canvas = [(x + FACE_TEX_POINTS_OFFSET[0], y + FACE_TEX_POINTS_OFFSET[1]) for x, y in stored]
    tris = [tuple(int(v) for v in t.split("/")) for t in FACE_TRIANGLES.split()]
    assert len(stored) == 106 and len(tris) == 173
    # The orientation of the settled triangles, which every authored list follows.
    signs = [cross(canvas[a - 1], canvas[b - 1], canvas[c - 1]) for a, b, c in tris if max(a, b, c) <= 106]
    sign = 1 if sum(1 for s in signs if s > 0) > len(signs) / 2 else -1

    extrapolated = [r2((stored[a][0] + (stored[a][0] - stored[b][0]) * f,
                        stored[a][1] + (stored[a][1] - stored[b][1]) * f)) for a, b, f in EXTRAPOLATION]
    T["faceTexPointsExtrapolated"] = extrapolated
    T["faceTexPointsExt"] = stored + extrapolated

    # Head-model points of the shared face mesh: an arc over the forehead from temple to temple.
    add_centre, add_a, add_b = (0.0, 120.0), 285.0, 300.0
    add_xy = arc(8, add_centre, add_a, add_b, 165, 15)
    T["facePtAddXY"] = add_xy
    T["facePtAddZ"] = [forehead_depth(p, add_centre, add_b) for p in add_xy]
    # The band between the brows' upper edges (with the temples' outline points) and the arc.
    band_pts = {i: canvas[i] for i in range(106)}
    for k, p in enumerate(add_xy):
        band_pts[116 + k] = model_to_canvas(p)
    chain = [0, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 32]
    band_loop = chain + [116 + k for k in reversed(range(8))]
    ids = sorted(band_pts)
    local = {v: i for i, v in enumerate(ids)}
    pts = [band_pts[v] for v in ids]
    check_simple([pts[local[v]] for v in band_loop], "faceIndexAdd")
    band = triangulate(pts, [local[v] for v in band_loop])
    T["faceIndexAdd"] = [tuple(ids[i] for i in tr) for tr in orient(band, pts, sign)]

    # The eye openings, each a fan-like triangulation of its contour around its middle point.
    eyes = []
    for loop, middle in ((EYE_CONTOURS["left"], 74), (EYE_CONTOURS["right"], 77)):
        ids = loop + [middle]
        pts = [canvas[i] for i in ids]
        check_simple(pts[:-1], "faceEyesTriangles")
        eye = triangulate(pts, list(range(len(loop))))
        eyes += [tuple(ids[i] + 1 for i in tr) for tr in orient(eye, pts, sign)]
    T["faceEyesTriangles"] = eyes

    # The 182 detail points (48 landmarks, then the extended points), then the 44 eye-ring points.
    detail = [stored[i] for i in range(33)] + [stored[i] for i in range(43, 52)] + [stored[i] for i in range(78, 84)]
    detail += extended_points(stored)
    assert len(detail) == 182
    eye_left, eye_right = detail[48:70], detail[70:92]
    rings = []
    for contour, centre in ((eye_left, stored[104]), (eye_right, stored[105])):
        rings += [r2((centre[0] + (p[0] - centre[0]) * RING_PUSH, centre[1] + (p[1] - centre[1]) * RING_PUSH))
                  for p in contour]
    T["faceTexPointsExt2"] = detail + rings

    # Head-model points of the makeup mesh: an arc from beside the left jaw over the head to the right.
    det_centre, det_a, det_b = (0.0, 100.0), 300.0, 330.0
    det_xy = arc(14, det_centre, det_a, det_b, 195, -15)
    T["facePtAddDetailXY"] = det_xy
    T["facePtAddDetailZ"] = [forehead_depth(p, det_centre, det_b) for p in det_xy]
    pts = [(x + FACE_TEX_POINTS_OFFSET[0], y + FACE_TEX_POINTS_OFFSET[1]) for x, y in T["faceTexPointsExt2"]]
    pts += [model_to_canvas(p) for p in det_xy]
    outer = list(range(33)) + [226 + k for k in reversed(range(14))]  # outline left to right, arc back
    check_simple([pts[i] for i in outer], "faceTriangles2")
    loop = lambda first, count: list(range(first, first + count))
    inner_lip = loop(150, 32)
    constraints = [loop(48, 22), loop(70, 22), loop(182, 22), loop(204, 22), loop(92, 13), loop(105, 13),
                   loop(118, 32), [33, 34, 35, 36], [37, 38, 39, 40, 41]]
    mesh = triangulate(pts, outer, holes=[inner_lip], constraints=constraints[:-2])
    used = {i for tr in mesh for i in tr}
    if len(used) != 240:
        raise SystemExit("faceTriangles2 leaves %d vertices unused" % (240 - len(used)))
    T["faceTriangles2"] = [tuple(i + 1 for i in tr) for tr in orient(mesh, pts, sign)]

    # Lip points and the two lip patches (mouth points, then jaw 6-26, lower nose 37-41, nose sides 46-47
    # of faceTexPointsExt2).
    T["facemouth20points"] = [stored[i] for i in range(84, 104)]
    around = list(range(6, 27)) + list(range(37, 42)) + [46, 47]
    ext2 = T["faceTexPointsExt2"]

    def patch(mouth_pts, outer_lip, inner_lip_loop):
        pts = [(x + FACE_TEX_POINTS_OFFSET[0], y + FACE_TEX_POINTS_OFFSET[1]) for x, y in mouth_pts + [ext2[i] for i in around]]
        m = len(mouth_pts)
        jaw = list(range(m, m + 21))
        nose = [m + 21 + k for k in range(5)]
        boundary = jaw + [m + 27] + list(reversed(nose)) + [m + 26]  # jaw, right side, nose edge leftwards, left side
        check_simple([pts[i] for i in boundary], "lip patch")
        tris = triangulate(pts, boundary, holes=[inner_lip_loop], constraints=[outer_lip])
        return [tuple(i + 1 for i in tr) for tr in orient(tris, pts, sign)]

    T["facefull20mouths"] = patch(T["facemouth20points"], list(range(12)), list(range(12, 20)))
    T["facefull64mouths"] = patch([ext2[i] for i in range(118, 182)], list(range(32)), list(range(32, 64)))

    for name, value in (("cavasSize", CAVAS_SIZE), ("handSize", HAND_SIZE)):
        T[name] = value
    for p in [model_to_canvas(q) for q in add_xy + det_xy] + canvas:
        if not (0 < p[0] < CAVAS_SIZE[0] and 0 < p[1] < CAVAS_SIZE[1]):
            raise SystemExit("point %s lies outside the canvas" % (p,))
    T["faceTexPoints"] = stored
    T["faceTriangles"] = tris
    return T

# ---------------------------------------------------------------- output


def num(v):
    text = ("%.4f" % v).rstrip("0").rstrip(".")
    return text if text not in ("-0", "") else "0"


def flat(points):
    return [c for p in points for c in p]


def array(kind, name, values, per_line):
    items = [num(v) if kind == "double" else str(v) for v in values]
    lines = []
    for i in range(0, len(items), per_line):
        lines.append("    " + ", ".join(items[i:i + per_line]) + ",")
    ctype = "double" if kind == "double" else "std::int64_t"
    return "constexpr std::array<%s, %d> %s = {\n%s\n};\n" % (ctype, len(values), name, "\n".join(lines))


def render(T):
    out = ["// Generated by tools/authoring/face_template.py: do not edit, run the tool.",
           "// The face template's tables (see sticker/template/facedefined.h and docs/formats.md).",
           "#include <array>", "#include <cstddef>", "#include <cstdint>", "#include <string_view>", "",
           '#include "sticker/template/facedefined.h"', "",
           "namespace glimmora::sticker::facedefined {", "namespace {", ""]
    assert T["faceTexPointsExt"] == T["faceTexPoints"] + T["faceTexPointsExtrapolated"]
    out.append(array("double", "kFaceTexPoints", flat(T["faceTexPoints"]), 10))
    # faceTexPointsExt is the landmarks followed by the extrapolated points: each number is written once.
    out.append(array("double", "kFaceTexPointsExtrapolated", flat(T["faceTexPointsExtrapolated"]), 10))
    out.append("""// The two arrays one after the other.
template <std::size_t A, std::size_t B>
constexpr std::array<double, A + B> Joined(const std::array<double, A>& head, const std::array<double, B>& tail) {
  std::array<double, A + B> all{};
  for (std::size_t i = 0; i < A; ++i) all[i] = head[i];
  for (std::size_t i = 0; i < B; ++i) all[A + i] = tail[i];
  return all;
}

constexpr std::array<double, %d> kFaceTexPointsExt = Joined(kFaceTexPoints, kFaceTexPointsExtrapolated);
""" % len(flat(T["faceTexPointsExt"])))
    doubles = [("faceTexPointsExt2", flat(T["faceTexPointsExt2"]), 10), ("facePtAddXY", flat(T["facePtAddXY"]), 8),
               ("facePtAddZ", T["facePtAddZ"], 8), ("facePtAddDetailXY", flat(T["facePtAddDetailXY"]), 8),
               ("facePtAddDetailZ", T["facePtAddDetailZ"], 7), ("facemouth20points", flat(T["facemouth20points"]), 10)]
    for name, values, per in doubles:
        out.append(array("double", "k" + name[0].upper() + name[1:], values, per))
    ints = ["faceTriangles", "faceIndexAdd", "faceEyesTriangles", "faceTriangles2", "facefull20mouths", "facefull64mouths"]
    for name in ints:
        out.append(array("int", "k" + name[0].upper() + name[1:], flat(T[name]), 15))
    out.append("constexpr std::array<BlendTag, %d> kBlendMode = {{\n%s\n}};\n" % (
        len(BLEND_MODE), "\n".join('    {"%s", %d},' % t for t in BLEND_MODE)))
    out.append(array("int", "kBlendSwap", BLEND_SWAP, 15))
    for name, suffix in (("kMaterialPath", ""), ("kMaterialPath3", "3"), ("kMaterialPathSplit", "_split")):
        paths = ['    "docs:glimmora/material/facechange_%s%s.material",' % (b, suffix) for b in BLEND_NAMES]
        out.append("constexpr std::array<std::string_view, %d> %s = {\n%s\n};\n" % (len(paths), name, "\n".join(paths)))
    out.append("""constexpr FaceTemplate kTemplate{
      Size{%s, %s},
      Size{%s, %s},
      kFaceTexPoints,
      kFaceTexPointsExt,
      kFaceTexPointsExt2,
      kFacePtAddXY,
      kFacePtAddZ,
      kFacePtAddDetailXY,
      kFacePtAddDetailZ,
      kFacemouth20points,
      kFaceTriangles,
      kFaceIndexAdd,
      kFaceEyesTriangles,
      kFaceTriangles2,
      kFacefull20mouths,
      kFacefull64mouths,
      kBlendMode,
      kBlendSwap,
      kMaterialPath,
      kMaterialPath3,
      kMaterialPathSplit,
      {"%s", "%s"},
      {"%s", "%s"},
      %d,
};

}  // namespace

const FaceTemplate& Template() {
  return kTemplate;
}
""" % (num(T["cavasSize"][0]), num(T["cavasSize"][1]), num(T["handSize"][0]), num(T["handSize"][1]),
       FACE_SHARED_STR[0], FACE_SHARED_STR[1], MAKEUP_FACE_SHARED_STR[0], MAKEUP_FACE_SHARED_STR[1],
       QUEUE_CAMERA_COUNT_S))
    out.append("}  // namespace glimmora::sticker::facedefined")
    return "\n".join(out) + "\n"


def formatted(text, path, root):
    """The text as clang-format lays it out with the tree's .clang-format (CI checks the layout)."""
    import subprocess
    result = subprocess.run(["clang-format", "--style=file", "--assume-filename=" + path], input=text,
                            capture_output=True, text=True, cwd=root, check=True)
    return result.stdout


def main():
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    path = os.path.join(root, "src", "sticker", "template", "face_template_tables.cpp")
    text = formatted(render(build()), path, root)
    if "--check" in sys.argv:
        with open(path) as f:
            if f.read() != text:
                raise SystemExit("%s is not what the tool makes: run it" % path)
        return
    with open(path, "w") as f:
        f.write(text)
    print("wrote", path)


if __name__ == "__main__":
    main()
