#!/usr/bin/env python3
"""Authors the face-mask mesh of skin smoothing and its mask image.

The mesh has 183 vertices: the first 104 face landmarks, 23 forehead points (right to left), the outer
face ring (33 points pushed out from the contour) and the outer forehead ring (23). The triangulation
is made on the face template's landmarks (tools/authoring/face_template.py) with a forehead arc above
the brows: the template's triangles that use only the first 104 landmarks (the eyes' centres left
out, so the eyes stay holes in the mask), a strip from the brows and the contour ends up to the
forehead arc, and quads between each ring and the points it was pushed out from. It begins with the
five triangles the mesh has always begun with. The eyes are holes: landmarks 75 and 78, inside them,
are in no triangle.

Texture coordinates place the inner vertices (face and forehead) on the white end of the mask image
and the outer rings on its black end; the image is a horizontal ramp, so the mask fades linearly from
the face's edge to the rings.

    python3 tools/authoring/skinsmooth_mesh.py           # rewrite the table and the image
    python3 tools/authoring/skinsmooth_mesh.py --check   # fail when the committed files differ
"""
import math
import pathlib
import struct
import subprocess
import sys
import zlib

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from face_template import FACE_TEX_POINTS, FACE_TRIANGLES  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
TABLE = ROOT / "src/beauty/passes/defined_tables.cpp"
IMAGE = ROOT / "resources/docs/skinsmooth/resource/face_mask301.png"

FACE, FOREHEAD, OUTER_FACE, OUTER_FOREHEAD = 104, 23, 33, 23
VERTEX_NUM = FACE + FOREHEAD + OUTER_FACE + OUTER_FOREHEAD
FIRST = [(94, 13, 14), (38, 43, 68), (124, 123, 181), (3, 82, 57), (36, 66, 37)]
RAMP = 8  # the image's width: column k is k / (RAMP - 1) white
INNER_U, OUTER_U = (RAMP - 0.5) / RAMP, 0.5 / RAMP


def forehead_points():
    """23 points right to left on an arc above the brows, from over contour point 33 to point 1."""
    right, left = FACE_TEX_POINTS[32], FACE_TEX_POINTS[0]
    cx, cy = (right[0] + left[0]) / 2, (right[1] + left[1]) / 2
    rx, ry = (right[0] - left[0]) / 2, 0.9 * (cy - min(p[1] for p in FACE_TEX_POINTS[33:43]))
    return [(cx + rx * math.cos(math.pi * i / 22), cy - ry * math.sin(math.pi * i / 22)) for i in range(23)]


def strip(lower, upper, points):
    """Triangles joining two polylines (vertex indices), advancing along the shorter diagonal."""
    tris, i, j = [], 0, 0
    while i < len(lower) - 1 or j < len(upper) - 1:
        def dist(a, b):
            return math.dist(points[a], points[b])
        advance_lower = j == len(upper) - 1 or (
            i < len(lower) - 1 and dist(lower[i + 1], upper[j]) <= dist(lower[i], upper[j + 1]))
        if advance_lower:
            tris.append((lower[i], lower[i + 1], upper[j]))
            i += 1
        else:
            tris.append((lower[i], upper[j + 1], upper[j]))
            j += 1
    return tris


def triangles():
    points = [tuple(map(float, p)) for p in FACE_TEX_POINTS[:FACE]] + forehead_points()
    tris = list(FIRST)
    for line in FACE_TRIANGLES.split():
        a, b, c = (int(v) - 1 for v in line.split("/"))
        if max(a, b, c) < FACE:
            tris.append((a, b, c))
    # The brows' upper edge from the right end of the contour to its left end, up to the forehead arc.
    brow_line = [32] + list(range(42, 37, -1)) + list(range(37, 32, -1)) + [0]
    tris += strip(brow_line, list(range(FACE, FACE + FOREHEAD)), points)
    ring, forehead_ring = FACE + FOREHEAD, FACE + FOREHEAD + OUTER_FACE
    for j in range(OUTER_FACE - 1):
        tris += [(j, j + 1, ring + j), (j + 1, ring + j + 1, ring + j)]
    for j in range(FOREHEAD - 1):
        f = FACE + j
        tris += [(f, f + 1, forehead_ring + j), (f + 1, forehead_ring + j + 1, forehead_ring + j)]
    # The corners where the rings meet: contour point 33 with the first forehead point, point 1 with
    # the last.
    tris += [(32, FACE, forehead_ring), (32, forehead_ring, ring + 32)]
    tris += [(0, FACE + FOREHEAD - 1, ring), (FACE + FOREHEAD - 1, forehead_ring + FOREHEAD - 1, ring)]
    seen, unique = set(), []
    for t in tris:
        key = tuple(sorted(t))
        if key not in seen:
            seen.add(key)
            unique.append(t)
    assert all(0 <= v < VERTEX_NUM for t in unique for v in t)
    return unique


def tex_coords():
    return [(INNER_U if i < FACE + FOREHEAD else OUTER_U, 0.5) for i in range(VERTEX_NUM)]


def png(width, height, pixel):
    rows = b"".join(b"\0" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def mask_image():
    return png(RAMP, 4, lambda x, y: (round(255 * x / (RAMP - 1)),) * 3)


def table_source():
    tris = triangles()
    indices = ", ".join(str(v) for t in tris for v in t)
    coords = ", ".join(f"{u:.6g}f, {v:.6g}f" for u, v in tex_coords())
    text = f"""// Generated by tools/authoring/skinsmooth_mesh.py: do not edit.
#include "beauty/passes/defined.h"

namespace glimmora::beauty::defined {{

const std::vector<int>& TRIANGLE_INDICES() {{
  static const std::vector<int> kIndices = {{{indices}}};
  return kIndices;
}}

const std::vector<float>& STANDARD_FACE_MASK_TEX_COORD() {{
  static const std::vector<float> kCoords = {{{coords}}};
  return kCoords;
}}

}}  // namespace glimmora::beauty::defined
"""
    formatted = subprocess.run(["clang-format", f"--assume-filename={TABLE}"], input=text.encode(),
                               capture_output=True, check=True, cwd=ROOT).stdout
    return formatted, len(tris)


def main():
    check = "--check" in sys.argv
    source, count = table_source()
    files = {TABLE: source, IMAGE: mask_image()}
    stale = [p for p, data in files.items() if not p.exists() or p.read_bytes() != data]
    if check:
        for p in stale:
            print(f"{p.relative_to(ROOT)} differs from what the tool makes", file=sys.stderr)
        return 1 if stale else 0
    for p, data in files.items():
        p.parent.mkdir(parents=True, exist_ok=True)
        p.write_bytes(data)
    print(f"{count} triangles")
    return 0


if __name__ == "__main__":
    sys.exit(main())
