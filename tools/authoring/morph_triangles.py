#!/usr/bin/env python3
"""Authors the triangle table of the face morph mesh (DELAUNAY_INDICE_WITH_MOUTH).

The mesh has 169 points: the 106 face landmarks, 23 forehead points (from beside contour point 32
over the brows to beside contour point 0) and the 40 border points of the image frame (the 11 x 11
grid's frame points, i outer, j inner). The table is a constrained Delaunay triangulation of the 150
used points of our template face (tools/authoring/face_template.py) placed in its image, with a
forehead arc above the brows. The even contour points 2-30, the eye centres 74 and 77 and the pupils
104 and 105 are in no triangle. The constraints are the inner ring of the face (contour points 0, 1,
3, ..., 31, 32, the outer eye corners 52 and 61 and the brows' upper line 33-42), the border ring and
the edges of the triangles the table must hold (its first rows, the six that fill the mouth opening
and the corner triangles).

Block 1 (the triangles inside the inner ring, landmarks 0-103 alone) comes first, block 2 (the ring
between the face and the frame) second; each block begins with its fixed rows, the rest follow in
sorted order. Every triangle is wound so that its signed area (x2 - x1)(y3 - y1) - (x3 - x1)(y2 - y1)
is negative in the template's pixel coordinates. The tool checks the table's properties before it
writes src/avatar/facemorph/delaunay_table.cpp (and the template's points, for the table's tests, to
tests/data/facemorph/template_points.txt).

    python3 tools/authoring/morph_triangles.py           # rewrite the table
    python3 tools/authoring/morph_triangles.py --check   # fail when the committed file differs

Standard library only (exact rational arithmetic), and clang-format for the layout of the file.
"""
import math
import pathlib
import subprocess
import sys
from fractions import Fraction

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from face_template import FACE_TEX_POINTS  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
TABLE = ROOT / "src/avatar/facemorph/delaunay_table.cpp"
# The template's 169 points in its image (x y per line, then the image size), for the table's tests.
FIXTURE = ROOT / "tests/data/facemorph/template_points.txt"

FACE, FOREHEAD, BORDER = 106, 23, 40
POINTS = FACE + FOREHEAD + BORDER
# The template face placed in its image.
IMAGE_SIZE = (650, 800)
FACE_OFFSET = (0, 170)

UNUSED = set(range(2, 31, 2)) | {74, 77, 104, 105}
INNER_RING = [0, 1] + list(range(3, 32, 2)) + [32, 61] + list(range(42, 32, -1)) + [52]

BLOCK1_FIRST = [(53, 52, 57), (54, 73, 56), (0, 1, 52), (33, 52, 53)]
MOUTH = [(97, 96, 103), (98, 103, 102), (97, 103, 98), (99, 98, 101), (98, 102, 101), (99, 101, 100)]
BLOCK2_FIRST = [(167, 157, 168), (166, 157, 167), (165, 23, 166), (23, 21, 166)]
CORNERS = [(129, 130, 140), (138, 139, 141), (158, 156, 159), (167, 157, 168)]
BLOCK_SIZES = (142, 116)


def border_points(w, h):
    pts = []
    for i in range(11):
        for j in range(11):
            x, y = min(w, w * i / 10), min(h, h * j / 10)
            if x in (0, w) or y in (0, h):
                pts.append((x, y))
    assert len(pts) == BORDER
    return pts


def forehead_points():
    """23 points on an arc above the brows, from beside point 32 (right) to beside point 0 (left)."""
    right, left = FACE_TEX_POINTS[32], FACE_TEX_POINTS[0]
    cx, cy = (right[0] + left[0]) / 2, (right[1] + left[1]) / 2
    rx = (right[0] - left[0]) / 2 + 8
    ry = 1.9 * (cy - min(p[1] for p in FACE_TEX_POINTS[33:43]))
    first, last = math.radians(8), math.radians(172)
    return [(round(cx + rx * math.cos(first + (last - first) * k / 22), 2),
             round(cy - ry * math.sin(first + (last - first) * k / 22), 2)) for k in range(23)]


def layout():
    ox, oy = FACE_OFFSET
    face = [(x + ox, y + oy) for x, y in FACE_TEX_POINTS]
    forehead = [(x + ox, y + oy) for x, y in forehead_points()]
    return face + forehead + border_points(*IMAGE_SIZE)


def area(p, a, b, c):
    (x1, y1), (x2, y2), (x3, y3) = p[a], p[b], p[c]
    return (x2 - x1) * (y3 - y1) - (x3 - x1) * (y2 - y1)


# ---------------------------------------------------------------- triangulation (exact)


def in_circle(p, tri, d):
    """> 0 when d lies inside the circumcircle of tri (tri counter-clockwise in a y-up sense)."""
    (ax, ay), (bx, by), (cx, cy) = (p[i] for i in tri)
    dx, dy = p[d]
    ax, ay, bx, by, cx, cy = ax - dx, ay - dy, bx - dx, by - dy, cx - dx, cy - dy
    return ((ax * ax + ay * ay) * (bx * cy - cx * by) - (bx * bx + by * by) * (ax * cy - cx * ay) +
            (cx * cx + cy * cy) * (ax * by - bx * ay))


def orient(p, a, b, c):
    return area(p, a, b, c)


def ccw(p, tri):
    a, b, c = tri
    return tri if orient(p, a, b, c) > 0 else (a, c, b)


def delaunay(p, order):
    """Bowyer-Watson over the points `order` (indices into p); p gains three super vertices."""
    n = len(p)
    big = Fraction(100000)
    p.extend([(-big, -big), (big * 3, -big), (-big, big * 3)])
    tris = {ccw(p, (n, n + 1, n + 2))}
    for d in order:
        bad = {t for t in tris if in_circle(p, t, d) > 0}
        edges = {}
        for t in bad:
            for e in ((t[0], t[1]), (t[1], t[2]), (t[2], t[0])):
                key = frozenset(e)
                edges[key] = None if key in edges else e
        tris -= bad
        for e in edges.values():
            if e is not None:
                tris.add(ccw(p, (e[0], e[1], d)))
    return tris, (n, n + 1, n + 2)


def edge_map(tris):
    m = {}
    for t in tris:
        for k in range(3):
            m.setdefault(frozenset((t[k], t[(k + 1) % 3])), []).append(t)
    return m


def segments_cross(p, a, b, c, d):
    if len({a, b, c, d}) < 4:
        return False
    d1, d2 = orient(p, c, d, a), orient(p, c, d, b)
    d3, d4 = orient(p, a, b, c), orient(p, a, b, d)
    return d1 * d2 < 0 and d3 * d4 < 0


def enforce(p, tris, a, b):
    """Flips edges until the edge a-b is in the triangulation (Sloan's method)."""
    for _ in range(10000):
        m = edge_map(tris)
        if frozenset((a, b)) in m:
            return
        crossing = [e for e in m if len(m[e]) == 2 and segments_cross(p, a, b, *tuple(e))]
        flipped = False
        for e in crossing:
            u, v = tuple(e)
            t1, t2 = m[e]
            x = next(i for i in t1 if i not in e)
            y = next(i for i in t2 if i not in e)
            # the quad u-x-v-y must be strictly convex for the flip
            if segments_cross(p, u, v, x, y):
                tris.discard(t1)
                tris.discard(t2)
                tris.add(ccw(p, (x, y, u)))
                tris.add(ccw(p, (x, y, v)))
                flipped = True
                break
        if not flipped:
            raise SystemExit("cannot insert the edge %d-%d" % (a, b))
    raise SystemExit("the edge %d-%d does not settle" % (a, b))


def triangulate(points):
    p = [(Fraction(x).limit_denominator(1000), Fraction(y).limit_denominator(1000)) for x, y in points]
    used = [i for i in range(POINTS) if i not in UNUSED]
    # Bulge the frame's points outwards a little while triangulating, so the hull is strictly convex.
    w, h = IMAGE_SIZE
    q = list(p)
    for k in range(FACE + FOREHEAD, POINTS):
        x, y = p[k]
        if x in (0, w) and y not in (0, h):
            bulge = Fraction(1, 50) * (y / h) * (1 - y / h)
            q[k] = (x - bulge if x == 0 else x + bulge, y)
        elif y in (0, h) and x not in (0, w):
            bulge = Fraction(1, 50) * (x / w) * (1 - x / w)
            q[k] = (x, y - bulge if y == 0 else y + bulge)
    tris, _ = delaunay(q, used)
    constraints = []
    ring = INNER_RING
    constraints += [(ring[k], ring[(k + 1) % len(ring)]) for k in range(len(ring))]
    border = border_ring()
    constraints += [(border[k], border[(k + 1) % len(border)]) for k in range(len(border))]
    for t in BLOCK1_FIRST + MOUTH + BLOCK2_FIRST + CORNERS:
        constraints += [(t[0], t[1]), (t[1], t[2]), (t[2], t[0])]
    for a, b in constraints:
        enforce(q, tris, a, b)
    n = POINTS
    tris = [t for t in tris if max(t) < n]
    return tris


def border_ring():
    left = list(range(129, 140))
    bottom = list(range(141, 158, 2))
    right = list(range(168, 157, -1))
    top = list(range(156, 139, -2))
    return left + bottom + right + top


def inside(points, poly, pt):
    res = False
    for k in range(len(poly)):
        (x1, y1), (x2, y2) = points[poly[k]], points[poly[(k + 1) % len(poly)]]
        if (y1 > pt[1]) != (y2 > pt[1]):
            if x1 + (pt[1] - y1) * (x2 - x1) / (y2 - y1) > pt[0]:
                res = not res
    return res


def wound(points, t):
    """t rotated and turned so that its signed area is negative."""
    if area(points, *t) > 0:
        t = (t[0], t[2], t[1])
    k = t.index(min(t))
    return t[k:] + t[:k]


def build_table(points):
    tris = triangulate(points)
    fixed1 = BLOCK1_FIRST + MOUTH
    fixed2 = BLOCK2_FIRST + CORNERS
    fixed = {frozenset(t) for t in fixed1 + fixed2}
    block1, block2 = [], []
    for t in tris:
        if frozenset(t) in fixed:
            continue
        cx = sum(points[i][0] for i in t) / 3
        cy = sum(points[i][1] for i in t) / 3
        (block1 if inside(points, INNER_RING, (cx, cy)) else block2).append(wound(points, t))
    present = {frozenset(t) for t in tris}
    for t in fixed1 + fixed2:
        if frozenset(t) not in present:
            raise SystemExit("the triangulation lacks the triangle %s" % (t,))
    first1 = BLOCK1_FIRST + MOUTH
    rest1 = sorted(block1)
    first2 = BLOCK2_FIRST + [t for t in CORNERS if t not in BLOCK2_FIRST]
    return first1 + rest1, first2 + sorted(block2)


# ---------------------------------------------------------------- checks


def check(points, block1, block2):
    def fail(msg):
        raise SystemExit("table check: " + msg)

    if (len(block1), len(block2)) != BLOCK_SIZES:
        fail("blocks of %d and %d triangles" % (len(block1), len(block2)))
    if block1[:4] != BLOCK1_FIRST or block2[:4] != BLOCK2_FIRST:
        fail("the blocks do not begin with their fixed rows")
    if any(max(t) > 103 for t in block1):
        fail("block 1 uses points beyond the face landmarks 0-103")
    tris = block1 + block2
    for t in MOUTH:
        if t not in block1:
            fail("the mouth triangle %s is not in block 1" % (t,))
    for t in CORNERS:
        if t not in block2:
            fail("the corner triangle %s is not in block 2" % (t,))
    used = {i for t in tris for i in t}
    if used != set(range(POINTS)) - UNUSED or len(used) != 150:
        fail("the triangles use %d points" % len(used))
    join = {i for t in block2 for i in t if i < FACE}
    if join != set(INNER_RING):
        fail("block 2 joins the face at %s" % sorted(join))
    directed = {}
    for t in tris:
        if area(points, *t) >= 0:
            fail("the triangle %s is not wound negatively" % (t,))
        for k in range(3):
            e = (t[k], t[(k + 1) % 3])
            if e in directed:
                fail("the edge %s is traversed twice in one direction" % (e,))
            directed[e] = t
    undirected = {frozenset(e) for e in directed}
    single = {frozenset(e) for e in directed if (e[1], e[0]) not in directed}
    ring = border_ring()
    ring_edges = {frozenset((ring[k], ring[(k + 1) % len(ring)])) for k in range(len(ring))}
    if len(undirected) != 407 or single != ring_edges or len(tris) != 258:
        fail("%d edges, %d single" % (len(undirected), len(single)))
    total = sum(-area(points, *t) for t in tris) / 2
    if abs(total - IMAGE_SIZE[0] * IMAGE_SIZE[1]) > 1e-6:
        fail("the triangles cover %s of the image" % total)


def table_source(block1, block2):
    rows = ", ".join(str(i) for t in block1 + block2 for i in t)
    text = f"""// Generated by tools/authoring/morph_triangles.py: do not edit.
#include "avatar/facemorph/defined.h"

namespace glimmora::avatar::facemorph::defined {{

const std::array<std::uint16_t, kDelaunayIndexCount>& DELAUNAY_INDICE_WITH_MOUTH() {{
  static const std::array<std::uint16_t, kDelaunayIndexCount> kIndices = {{{rows}}};
  return kIndices;
}}

}}  // namespace glimmora::avatar::facemorph::defined
"""
    return subprocess.run(["clang-format", f"--assume-filename={TABLE}"], input=text.encode(),
                          capture_output=True, check=True, cwd=ROOT).stdout


def fixture_source(points):
    lines = ["%g %g" % (float(x), float(y)) for x, y in points] + ["%d %d" % IMAGE_SIZE]
    return ("\n".join(lines) + "\n").encode()


def main():
    points = layout()
    block1, block2 = build_table(points)
    check(points, block1, block2)
    files = {TABLE: table_source(block1, block2), FIXTURE: fixture_source(points)}
    stale = [p for p, data in files.items() if not p.exists() or p.read_bytes() != data]
    if "--check" in sys.argv:
        for p in stale:
            print(f"{p.relative_to(ROOT)} differs from what the tool makes", file=sys.stderr)
        return 1 if stale else 0
    for p, data in files.items():
        p.parent.mkdir(parents=True, exist_ok=True)
        p.write_bytes(data)
    print(f"{len(block1) + len(block2)} triangles")
    return 0


if __name__ == "__main__":
    sys.exit(main())
