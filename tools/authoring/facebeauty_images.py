#!/usr/bin/env python3
"""Authors the face-beauty images and the face-item mesh of the face-beauty renderer.

The mesh has the 106 face landmarks as its vertices: the face template's triangles over them
(tools/authoring/face_template.py), the two eyes closed by fans around the pupils (landmarks 105 and
106) and the mouth's opening closed by a fan over the inner lip. Each vertex's texture coordinate is
its template position divided by CANVAS, so the four mask images below are drawn in template pixels.

Images (resources/docs/facebeauty/resource/):
    shadow_light_mask511.png   red: the highlight (nose bridge and chin)
    standard_face_v4.png       red: the nasolabial folds, green: the eye bags
    eye_face_mask.png          red: the eyes, green: the mouth's opening (the teeth)
    whiten_teeth_lut.png       square table: teeth lifted and the yellow taken out
    clear_lut.png              square table: an S curve about mid grey (clarity)
    whiten_lut.png             square table: every channel lifted (whitening)

Masks are 1 inside a region and fall to 0 over FADE template pixels outside it. Square tables have
LEVELS levels: a grid of N x N tiles (N * N = LEVELS), blue choosing the tile row-major from the top
left, red across and green down within it, as the face-beauty shader reads them.

    python3 tools/authoring/facebeauty_images.py           # rewrite the images and the mesh table
    python3 tools/authoring/facebeauty_images.py --check   # fail when the committed files differ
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
RESOURCE = ROOT / "resources/docs/facebeauty/resource"
TABLE = ROOT / "src/platform/face/face_item_mesh_tables.cpp"

LANDMARKS = 106
CANVAS = 648.0  # template pixels across (and down) a mask image
MASK_SIZE = 128
FADE = 6.0
TILES = 4
LEVELS = TILES * TILES

LEFT_EYE = [53, 54, 73, 55, 56, 57, 74, 58]  # landmarks from 1, around the eye
RIGHT_EYE = [62, 61, 76, 60, 59, 64, 77, 63]
INNER_LIP = [97, 98, 99, 100, 101, 102, 103, 104]

# Regions in template pixels. Ellipses: centre x, centre y, radius x, radius y.
NOSE_BRIDGE = (324, 215, 14, 45)
CHIN = (324, 488, 38, 16)
EYE_BAGS = [(223, 212, 40, 12), (425, 210, 40, 12)]
EYES = [(218, 170, 50, 22), (430, 169, 50, 22)]
# Segments (from, to) with a half width.
FOLDS = [((236, 305), (214, 380)), ((412, 305), (434, 380))]
FOLD_HALF_WIDTH = 9.0
TEETH_MARGIN = 3.0


def point(n):
    return tuple(map(float, FACE_TEX_POINTS[n - 1]))


def triangles():
    tris = []
    for line in FACE_TRIANGLES.split():
        a, b, c = (int(v) for v in line.split("/"))
        if max(a, b, c) <= LANDMARKS:
            tris.append((a, b, c))
    for pupil, loop in ((105, LEFT_EYE), (106, RIGHT_EYE)):
        tris += [(pupil, loop[i], loop[(i + 1) % len(loop)]) for i in range(len(loop))]
    tris += [(INNER_LIP[0], INNER_LIP[i], INNER_LIP[i + 1]) for i in range(1, len(INNER_LIP) - 1)]
    seen, unique = set(), []
    for t in tris:
        key = tuple(sorted(t))
        if key not in seen:
            seen.add(key)
            unique.append(tuple(v - 1 for v in t))
    return unique


def ellipse(p, e):
    """Inside 1, else falling to 0 over FADE pixels, measured on the ray from the centre."""
    dx, dy = (p[0] - e[0]) / e[2], (p[1] - e[1]) / e[3]
    r = math.hypot(dx, dy)
    if r <= 1:
        return 1.0
    outside = math.hypot(p[0] - e[0], p[1] - e[1]) * (1 - 1 / r)
    return max(0.0, 1.0 - outside / FADE)


def segment_distance(p, a, b):
    ax, ay, bx, by = *a, *b
    t = max(0.0, min(1.0, ((p[0] - ax) * (bx - ax) + (p[1] - ay) * (by - ay)) / ((bx - ax) ** 2 + (by - ay) ** 2)))
    return math.hypot(p[0] - ax - t * (bx - ax), p[1] - ay - t * (by - ay))


def band(p, segment):
    d = segment_distance(p, *segment)
    return 1.0 if d <= FOLD_HALF_WIDTH else max(0.0, 1.0 - (d - FOLD_HALF_WIDTH) / FADE)


def polygon_distance(p, poly):
    """0 inside the polygon, else the distance to its edge."""
    inside = False
    for i in range(len(poly)):
        a, b = poly[i], poly[(i + 1) % len(poly)]
        if (a[1] > p[1]) != (b[1] > p[1]) and p[0] < a[0] + (p[1] - a[1]) * (b[0] - a[0]) / (b[1] - a[1]):
            inside = not inside
    if inside:
        return 0.0
    return min(segment_distance(p, poly[i], poly[(i + 1) % len(poly)]) for i in range(len(poly)))


def teeth(p):
    d = polygon_distance(p, [point(n) for n in INNER_LIP])
    return 1.0 if d <= TEETH_MARGIN else max(0.0, 1.0 - (d - TEETH_MARGIN) / FADE)


def byte(v):
    return max(0, min(255, round(255 * v)))


def png(width, height, pixel):
    rows = b"".join(b"\0" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def mask(channels):
    """A mask image; channels are functions of a template point giving red, green, blue."""
    def pixel(x, y):
        p = ((x + 0.5) * CANVAS / MASK_SIZE, (y + 0.5) * CANVAS / MASK_SIZE)
        return tuple(byte(f(p)) for f in channels)
    return png(MASK_SIZE, MASK_SIZE, pixel)


def nothing(_):
    return 0.0


def table(curve):
    """A square table of the colour curve (r, g, b in 0..1 -> r, g, b)."""
    side = TILES * LEVELS

    def pixel(x, y):
        tile = (y // LEVELS) * TILES + x // LEVELS
        r, g, b = (x % LEVELS) / (LEVELS - 1), (y % LEVELS) / (LEVELS - 1), tile / (LEVELS - 1)
        return tuple(byte(v) for v in curve(r, g, b))
    return png(side, side, pixel)


def clarity(r, g, b):
    def s(v):  # an S curve about mid grey: slope 1.45 there, 0.55 at the ends, which stay
        return v + 0.45 * (v - 0.5) * (1 - abs(2 * v - 1))
    return s(r), s(g), s(b)


def whitening(r, g, b):
    def lift(v):
        return 1 - (1 - v) ** 1.6
    return lift(r), lift(g), lift(b)


def teeth_whitening(r, g, b):
    def lift(v):
        return 1 - (1 - v) ** 1.3
    blue = min(1.0, lift(b) + 0.1 * (1 - b))
    return lift(r) * 0.97, lift(g), blue


def images():
    return {
        "shadow_light_mask511.png": mask([lambda p: max(ellipse(p, NOSE_BRIDGE), ellipse(p, CHIN)), nothing, nothing]),
        "standard_face_v4.png": mask([lambda p: max(band(p, s) for s in FOLDS),
                                      lambda p: max(ellipse(p, e) for e in EYE_BAGS), nothing]),
        "eye_face_mask.png": mask([lambda p: max(ellipse(p, e) for e in EYES), teeth, nothing]),
        "whiten_teeth_lut.png": table(teeth_whitening),
        "clear_lut.png": table(clarity),
        "whiten_lut.png": table(whitening),
    }


def table_source():
    tris = triangles()
    indices = ", ".join(str(v) for t in tris for v in t)
    coords = ", ".join(f"{x / CANVAS:.6g}f, {y / CANVAS:.6g}f" for x, y in FACE_TEX_POINTS[:LANDMARKS])
    text = f"""// Generated by tools/authoring/facebeauty_images.py: do not edit.
#include "platform/face/face_item_mesh.h"

namespace glimmora::face {{

const std::vector<std::uint16_t>& FaceItemIndices() {{
  static const std::vector<std::uint16_t> kIndices = {{{indices}}};
  return kIndices;
}}

const std::vector<float>& FaceItemTexCoords() {{
  static const std::vector<float> kCoords = {{{coords}}};
  return kCoords;
}}

}}  // namespace glimmora::face
"""
    return subprocess.run(["clang-format", f"--assume-filename={TABLE}"], input=text.encode(),
                          capture_output=True, check=True, cwd=ROOT).stdout


def main():
    check = "--check" in sys.argv
    files = {RESOURCE / name: data for name, data in images().items()}
    files[TABLE] = table_source()
    differ = []
    for path, data in files.items():
        if check:
            if not path.exists() or path.read_bytes() != data:
                differ.append(path)
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)
    for path in differ:
        print(f"differs: {path.relative_to(ROOT)}")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
