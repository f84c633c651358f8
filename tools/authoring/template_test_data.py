#!/usr/bin/env python3
"""Writes examples/templatetest: the desktop test data of the template features, which
`glimmora render --test-data examples/templatetest` lays into the desktop's test: folder.

    mask/0001.jpg ... mask/0030.jpg   the mask video: black, with a red rectangle (the R channel's
                                      mask) moving from the left edge to the right over the 30 frames
    customtexture/2.png               the desktop sequence's picture for every id but 1 and 2
    customtexture/output1.jpg         the picture of id 1
    customtexture/output3.png         the picture of id 2

Each picture is four coloured quadrants (a picture drawn upside down or mirrored shows it). The
images are made of flat 8 x 8 blocks, so the JPEGs are exact baseline files of one DC coefficient a
block and component (standard library only).

The live portrait's wrinkle assets and mouth models (liveportrait/):

    wrinkle_coords.config             the 169 points of the morph mesh's template face
                                      (tools/authoring/morph_triangles.py) in the wrinkle images'
                                      texture coordinates, one "u v" pair a line
    wrinkle.jpg                       the wrinkle map: mid grey (flat skin) with darker lines across
                                      the forehead and along the two nasolabial folds
    forehead_mask.jpg, ldecree_mask.jpg, rdecree_mask.jpg
                                      white where the forehead and each fold lie, black elsewhere
    lower_teeth/, upper_teeth/, tongue/
                                      model folders: config.json, box.mesh (a box the size of the
                                      folder's bind box) and a colour texture; the meshes are written
                                      with flatc from the engine's mesh schema
    config.json                       the desktop live portrait's configuration (all seven keys)
    portrait.png                      the template face drawn flat (650 x 800), with its detector
    portrait.record, portrait_hair.png  sidecars: the landmark record (626 numbers) and hair mask
    portrait_anim.json                90 frames of "jawOpen", "eyeBlink_L", "pitch", "yaw", "scale"
    config_face_morphable_3.json, 3dmm_60.bin, config_face_template_3.json, blendshape_41_3.bin,
    config_track.json                 the model files a host names (placeholders: the stand-in model
                                      reads none)

    python3 tools/authoring/template_test_data.py examples/templatetest

With --documents it writes the photo template's desktop inputs, which the desktop mask and line
sequences read from comm:documents/ (the resources tree):

    mask/0001.jpg ... mask/0004.jpg   the first four frames of the mask video above
    customtexture/0374.png            the desktop rectangles' photo (256 x 256, four quadrants)
    customtexture/output3.png         the desktop line's text picture (as above)

    python3 tools/authoring/template_test_data.py --documents resources/documents

With --facemorph it writes the desktop face morph's two faces, which the desktop morph sequence
loads from docs:facemorph/resource/ (the resources tree):

    man.png, women.png                two faces drawn flat (650 x 800) over backgrounds of their own;
                                      the second is the first's layout scaled and moved, in other colours
    man.txt, women.txt                their landmark files: 129 lines "index x y" (the 106 landmarks,
                                      then the 23 forehead points), in pixels of the image

    python3 tools/authoring/template_test_data.py --facemorph resources/docs/facemorph/resource
"""
import json
import pathlib
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from morph_triangles import IMAGE_SIZE as MORPH_IMAGE_SIZE  # noqa: E402
from morph_triangles import layout as morph_layout  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
MESH_SCHEMA = ROOT / "src/platform/meshfile/schema/meshfile.fbs"

MASK_SIZE = (360, 640)  # width, height: the aspect of the template video
MASK_FRAMES = 30
RECT = (96, 160)        # the moving rectangle's width and height, multiples of 8
PICTURE_SIZE = 256
RED = (255, 0, 0)
BLACK = (0, 0, 0)
QUADRANTS = {  # top-left, top-right, bottom-left, bottom-right
    "2.png": [(230, 60, 60), (60, 200, 60), (60, 60, 230), (230, 210, 40)],
    "output1.jpg": [(250, 250, 250), (40, 40, 40), (200, 100, 0), (0, 160, 200)],
    "output3.png": [(120, 0, 160), (0, 200, 160), (250, 140, 180), (90, 90, 90)],
}
DOCUMENT_MASK_FRAMES = 4
PHOTO_QUADRANTS = [(240, 200, 40), (40, 120, 230), (30, 190, 90), (220, 60, 140)]


def png(width, height, colour):
    """An RGB PNG; colour(x, y) gives each pixel."""
    rows = b"".join(b"\x00" + bytes(c for x in range(width) for c in colour(x, y)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


# The standard luminance DC table (categories 0 to 11); an AC table of end-of-block alone.
DC_COUNTS = [0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0]
DC_CODES = ["00", "010", "011", "100", "101", "110", "1110", "11110", "111110", "1111110", "11111110",
            "111111110"]


def ycbcr(rgb):
    r, g, b = rgb
    return (0.299 * r + 0.587 * g + 0.114 * b,
            -0.168736 * r - 0.331264 * g + 0.5 * b + 128,
            0.5 * r - 0.418688 * g - 0.081312 * b + 128)


def block_jpeg(width, height, block_colour):
    """A baseline colour JPEG (4:4:4) of flat 8 x 8 blocks; block_colour(bx, by) gives each block's RGB."""
    assert width % 8 == 0 and height % 8 == 0
    quant = 8  # a flat block's DC coefficient is 8 (v - 128): quantised by 8 it is v - 128 itself
    bits, previous = [], [0, 0, 0]
    for by in range(height // 8):
        for bx in range(width // 8):
            for component, value in enumerate(ycbcr(block_colour(bx, by))):
                dc = round(value) - 128
                diff, previous[component] = dc - previous[component], dc
                category = abs(diff).bit_length()
                bits.append(DC_CODES[category])
                if category:
                    bits.append(format(diff if diff >= 0 else diff + (1 << category) - 1, "0%db" % category))
                bits.append("0")  # end of block
    stream = "".join(bits)
    stream += "1" * (-len(stream) % 8)
    scan = bytes(int(stream[i:i + 8], 2) for i in range(0, len(stream), 8)).replace(b"\xff", b"\xff\x00")

    def segment(marker, data):
        return b"\xff" + bytes([marker]) + struct.pack(">H", len(data) + 2) + data

    frame = struct.pack(">BHHB", 8, height, width, 3) + bytes([1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0])
    return (b"\xff\xd8" + segment(0xDB, bytes([0]) + bytes([quant] * 64)) + segment(0xC0, frame) +
            segment(0xC4, bytes([0x00]) + bytes(DC_COUNTS) + bytes(range(12))) +
            segment(0xC4, bytes([0x10]) + bytes([1] + [0] * 15) + bytes([0x00])) +
            segment(0xDA, bytes([3, 1, 0x00, 2, 0x00, 3, 0x00, 0, 63, 0])) + scan + b"\xff\xd9")


def mask_frame(n):
    """Frame n (from 0): the rectangle's left edge moves from 0 to the width less its own."""
    width, height = MASK_SIZE
    left = (width - RECT[0]) * n // (MASK_FRAMES - 1) // 8 * 8
    top = (height - RECT[1]) // 2 // 8 * 8

    def colour(bx, by):
        inside = left <= bx * 8 < left + RECT[0] and top <= by * 8 < top + RECT[1]
        return RED if inside else BLACK

    return block_jpeg(width, height, colour)


def quadrant(colours, x, y, size):
    return colours[(0 if y < size // 2 else 2) + (0 if x < size // 2 else 1)]


def files():
    out = {}
    for n in range(MASK_FRAMES):
        out["mask/%04d.jpg" % (n + 1)] = mask_frame(n)
    for name, colours in QUADRANTS.items():
        if name.endswith(".png"):
            out["customtexture/" + name] = png(PICTURE_SIZE, PICTURE_SIZE,
                                               lambda x, y, c=colours: quadrant(c, x, y, PICTURE_SIZE))
        else:
            out["customtexture/" + name] = block_jpeg(PICTURE_SIZE, PICTURE_SIZE,
                                                      lambda bx, by, c=colours: quadrant(c, bx * 8, by * 8,
                                                                                         PICTURE_SIZE))
    out.update(liveportrait_files())
    return out


def document_files():
    out = {"mask/%04d.jpg" % (n + 1): mask_frame(n) for n in range(DOCUMENT_MASK_FRAMES)}
    out["customtexture/0374.png"] = png(PICTURE_SIZE, PICTURE_SIZE,
                                        lambda x, y: quadrant(PHOTO_QUADRANTS, x, y, PICTURE_SIZE))
    out["customtexture/output3.png"] = png(PICTURE_SIZE, PICTURE_SIZE,
                                           lambda x, y: quadrant(QUADRANTS["output3.png"], x, y, PICTURE_SIZE))
    return out


# The live portrait's wrinkle images: the template face's image at half its size, in whole blocks.
WRINKLE_SIZE = (328, 400)
WRINKLE_GREY = (128, 128, 128)
WRINKLE_LINE = (70, 62, 58)
# The mouth models' bind boxes (x, y, z minimum, then maximum) and colours.
MOUTH_MODELS = {
    "lower_teeth": (((-10, -5, 0), (10, 0, 4)), (240, 236, 225)),
    "upper_teeth": (((-9, 0, 1), (9, 6, 5)), (245, 242, 232)),
    "tongue": (((-4, -3, -6), (4, 1, 2)), (200, 90, 100)),
}


def wrinkle_coords():
    """The template face's 169 points over its image, as texture coordinates."""
    w, h = MORPH_IMAGE_SIZE
    return [(x / w, y / h) for x, y in morph_layout()]


def wrinkle_regions():
    """The blocks (bx, by) of the forehead and of each fold, in the wrinkle images' blocks."""
    w, h = WRINKLE_SIZE
    coords = wrinkle_coords()
    px = [(u * w, v * h) for u, v in coords]
    brows_top = min(y for _, y in px[33:43])
    forehead_top = min(y for _, y in px[106:129])
    left_x, right_x = px[33][0], px[42][0]
    forehead = {(bx, by) for bx in range(w // 8) for by in range(h // 8)
                if min(left_x, right_x) <= bx * 8 + 4 <= max(left_x, right_x) and
                forehead_top + 6 <= by * 8 + 4 <= brows_top - 4}

    def fold(wing, corner):
        (x0, y0), (x1, y1) = px[wing], px[corner]
        blocks = set()
        for k in range(33):
            t = k / 32
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            blocks.add((int(x // 8), int(y // 8)))
            blocks.add((int((x + 5) // 8), int(y // 8)))
        return blocks

    # From beside the nose (points 82, 83) down to the mouth corners (84, 90).
    return forehead, fold(82, 84), fold(83, 90)


def wrinkle_files():
    w, h = WRINKLE_SIZE
    forehead, ldecree, rdecree = wrinkle_regions()
    lines = {(bx, by) for bx, by in forehead if by % 3 == 0} | ldecree | rdecree
    white, black = (255, 255, 255), (0, 0, 0)
    out = {
        "wrinkle.jpg": block_jpeg(w, h, lambda bx, by: WRINKLE_LINE if (bx, by) in lines else WRINKLE_GREY),
        "forehead_mask.jpg": block_jpeg(w, h, lambda bx, by: white if (bx, by) in forehead else black),
        "ldecree_mask.jpg": block_jpeg(w, h, lambda bx, by: white if (bx, by) in ldecree else black),
        "rdecree_mask.jpg": block_jpeg(w, h, lambda bx, by: white if (bx, by) in rdecree else black),
        "wrinkle_coords.config": "".join("%.6f %.6f\n" % c for c in wrinkle_coords()).encode(),
    }
    return out


def box_mesh_json(box):
    """A box of 24 vertices (four a face, face normals, texture coordinates), in the mesh schema's JSON."""
    (x0, y0, z0), (x1, y1, z1) = box
    faces = [  # normal, then the corners counter-clockwise seen from outside
        ((0, 0, 1), [(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)]),
        ((0, 0, -1), [(x1, y0, z0), (x0, y0, z0), (x0, y1, z0), (x1, y1, z0)]),
        ((1, 0, 0), [(x1, y0, z1), (x1, y0, z0), (x1, y1, z0), (x1, y1, z1)]),
        ((-1, 0, 0), [(x0, y0, z0), (x0, y0, z1), (x0, y1, z1), (x0, y1, z0)]),
        ((0, 1, 0), [(x0, y1, z1), (x1, y1, z1), (x1, y1, z0), (x0, y1, z0)]),
        ((0, -1, 0), [(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)]),
    ]
    positions, normals, uvs, indices = [], [], [], []
    for normal, corners in faces:
        first = len(positions) // 3
        for (x, y, z), uv in zip(corners, [(0, 1), (1, 1), (1, 0), (0, 0)]):
            positions += [x, y, z]
            normals += list(normal)
            uvs += list(uv)
        indices += [first, first + 1, first + 2, first, first + 2, first + 3]
    return {
        "version": 1, "mode": 0,
        "streams": [{"attribute": 0, "components": 3, "data": positions},
                    {"attribute": 1, "components": 3, "data": normals},
                    {"attribute": 4, "components": 2, "data": uvs}],
        "indices": indices,
        "sub_meshes": [{"name": "box", "first_index": 0, "index_count": len(indices)}],
        "bind_box": {"min": dict(zip("xyz", box[0])), "max": dict(zip("xyz", box[1]))},
    }


def mesh_bytes(box):
    """The box as an engine mesh file, through flatc and the engine's mesh schema."""
    with tempfile.TemporaryDirectory() as work:
        source = pathlib.Path(work) / "box.json"
        source.write_text(json.dumps(box_mesh_json(box)))
        subprocess.run(["flatc", "-b", "-o", work, str(MESH_SCHEMA), str(source)], check=True)
        return (pathlib.Path(work) / "box.bin").read_bytes()


def mouth_files():
    out = {}
    for folder, (box, colour) in MOUTH_MODELS.items():
        (x0, y0, z0), (x1, y1, z1) = box
        config = {"meshes": [{"name": "box.mesh",
                              "material": {"pbrmetallicroughness": {"basecolortexture": {"path": "colour.png"}}},
                              "boundingbox": {"min": [x0, y0, z0], "max": [x1, y1, z1]}}]}
        out[folder + "/config.json"] = (json.dumps(config, indent=2) + "\n").encode()
        out[folder + "/box.mesh"] = mesh_bytes(box)
        out[folder + "/colour.png"] = png(8, 8, lambda x, y, c=colour: c)
    return out


# The test portrait: the template face drawn flat, its record, hair mask and animation.
PORTRAIT_BACKGROUND = (58, 66, 92)
PORTRAIT_HAIR = (70, 48, 36)
PORTRAIT_SKIN = (214, 168, 140)
PORTRAIT_LIPS = (178, 72, 80)
PORTRAIT_BROWS = (96, 70, 56)
PORTRAIT_EYES = (246, 246, 240)
PORTRAIT_PUPILS = (40, 30, 30)
# The colours of a drawn face: hair, skin, brows, eyes, pupils, lips.
FACE_PALETTES = {
    "portrait": (PORTRAIT_HAIR, PORTRAIT_SKIN, PORTRAIT_BROWS, PORTRAIT_EYES, PORTRAIT_PUPILS, PORTRAIT_LIPS),
    "man": ((40, 36, 34), (196, 150, 118), (52, 40, 34), (244, 244, 238), (60, 90, 50), (150, 80, 76)),
    "women": ((150, 90, 40), (236, 196, 172), (120, 80, 50), (250, 250, 246), (50, 80, 150), (200, 40, 90)),
}
# The backgrounds of the face-morph test faces, and the second face's placement: the template face
# scaled about the image centre and moved, so that the morph between the two moves every point.
MORPH_BACKGROUNDS = {"man": (40, 110, 150), "women": (170, 200, 120)}
WOMEN_SCALE = (0.9, 0.94)
WOMEN_SHIFT = (14, 22)
# Head angles of the record in degrees (pitch, roll, yaw): inside the face check's limits.
PORTRAIT_ANGLES = (3.0, 0.0, -2.0)
PORTRAIT_FRAMES = 90
# Where the record's lips come from: point 84 + j is point 106 + p of the 240-point layout.
MOUTH_SUBSTITUTION = [70, 73, 76, 78, 80, 83, 86, 130, 128, 126, 124, 122, 87, 90, 95, 100, 103, 116, 111, 106]
# The five model files the host names; the stand-in model reads none of them.
PORTRAIT_MODEL_FILES = ["config_face_morphable_3.json", "3dmm_60.bin", "config_face_template_3.json",
                        "blendshape_41_3.bin", "config_track.json"]


def spans(polygon, y):
    """The x spans of row centre y inside the polygon (even-odd rule)."""
    xs = []
    for (x0, y0), (x1, y1) in zip(polygon, polygon[1:] + polygon[:1]):
        if (y0 <= y < y1) or (y1 <= y < y0):
            xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
    xs.sort()
    return list(zip(xs[0::2], xs[1::2]))


def portrait_layers(pts=None, palette=None):
    """The photo's shapes, painted in order: (polygon, colour); the template face unless other points
    (the 169 of the morph mesh) and colours (a FACE_PALETTES entry) are given."""
    pts = pts or morph_layout()
    hair_colour, skin, brows, eyes, pupils, lips = palette or FACE_PALETTES["portrait"]
    contour = pts[0:33]
    forehead = pts[106:129]
    face = contour + forehead  # the forehead runs from beside point 32 back to beside point 0

    def circle(cx, cy, r, n=24):
        import math
        return [(cx + r * math.cos(2 * math.pi * k / n), cy + r * math.sin(2 * math.pi * k / n)) for k in range(n)]

    top = min(y for _, y in forehead)
    hair = [(pts[0][0] - 30, pts[0][1]), (pts[0][0] - 30, top - 60), (pts[32][0] + 30, top - 60),
            (pts[32][0] + 30, pts[32][1])]
    return [
        (hair, hair_colour),
        (face, skin),
        (pts[33:38] + pts[64:68][::-1], brows),
        (pts[38:43] + pts[68:72][::-1], brows),
        ([pts[i] for i in (52, 53, 72, 54, 55, 56, 73, 57)], eyes),
        ([pts[i] for i in (58, 59, 75, 60, 61, 62, 76, 63)], eyes),
        (circle(*pts[104], 7), pupils),
        (circle(*pts[105], 7), pupils),
        (pts[84:96], lips),
    ], hair


def portrait_png(pts=None, palette=None, background=PORTRAIT_BACKGROUND):
    w, h = MORPH_IMAGE_SIZE
    layers, _ = portrait_layers(pts, palette)
    rows = []
    for y in range(h):
        row = [background] * w
        for polygon, colour in layers:
            for x0, x1 in spans(polygon, y + 0.5):
                for x in range(max(0, int(x0 + 0.5)), min(w, int(x1 + 0.5))):
                    row[x] = colour
        rows.append(row)
    return png(w, h, lambda x, y: rows[y][x])


def portrait_hair_png():
    w, h = MORPH_IMAGE_SIZE
    _, hair = portrait_layers()
    face = morph_layout()[0:33] + morph_layout()[106:129]
    inside = [[False] * w for _ in range(h)]
    for y in range(h):
        for x0, x1 in spans(hair, y + 0.5):
            for x in range(max(0, int(x0 + 0.5)), min(w, int(x1 + 0.5))):
                inside[y][x] = True
        for x0, x1 in spans(face, y + 0.5):
            for x in range(max(0, int(x0 + 0.5)), min(w, int(x1 + 0.5))):
                inside[y][x] = False
    return png(w, h, lambda x, y: (255, 255, 255) if inside[y][x] else (0, 0, 0))


def portrait_record():
    """The portrait landmark record of the drawn face, as the detector leaves it (626 numbers)."""
    import math
    pts = morph_layout()
    record = [0.0] * 626
    for i in range(106):
        record[2 * i], record[2 * i + 1] = pts[i]
    for j, p in enumerate(MOUTH_SUBSTITUTION):
        record[2 * (106 + p)], record[2 * (106 + p) + 1] = pts[84 + j]
    for i in range(23):
        record[480 + 2 * i], record[481 + 2 * i] = pts[106 + i]
    # The detector's first iris group is the photo's left eye (pupil 104), the second the right (105).
    for group, centre in ((526, pts[104]), (566, pts[105])):
        for k in range(19):
            a = 2 * math.pi * k / 19
            record[group + 2 * k] = centre[0] + 7 * math.cos(a)
            record[group + 2 * k + 1] = centre[1] + 7 * math.sin(a)
        record[group + 38], record[group + 39] = centre
    record[606:609] = PORTRAIT_ANGLES
    return (" ".join("%.3f" % v for v in record) + "\n").encode()


def portrait_animation():
    """jawOpen opens and closes twice, eyeBlink_L blinks once, the head nods, turns and breathes."""
    import math
    n = PORTRAIT_FRAMES
    t = [k / (n - 1) for k in range(n)]
    blink = [max(0.0, 1 - abs(k - 45) / 4) for k in range(n)]
    channels = [
        ("jawOpen", [0.5 - 0.5 * math.cos(4 * math.pi * x) for x in t]),
        ("eyeBlink_L", blink),
        ("pitch", [0.05 * math.sin(2 * math.pi * x) for x in t]),
        ("yaw", [0.08 * math.sin(2 * math.pi * x) for x in t]),
        ("scale", [1 + 0.03 * math.sin(2 * math.pi * x) for x in t]),
    ]
    data = {"frames": n, "channels": [{"name": name, "values": [round(v, 4) for v in values]}
                                      for name, values in channels]}
    return (json.dumps(data) + "\n").encode()


def portrait_files():
    folder = "test:liveportrait/"
    config = {
        "img": folder + "portrait.png",
        "anim_file": "portrait_anim.json",
        "wrinkle_config": folder + "wrinkle_coords.config",
        "wrinkle": folder + "wrinkle.jpg",
        "forehead_mask": folder + "forehead_mask.jpg",
        "ldecree_mask": folder + "ldecree_mask.jpg",
        "rdecree_mask": folder + "rdecree_mask.jpg",
    }
    out = {
        "config.json": (json.dumps(config, indent=2) + "\n").encode(),
        "portrait.png": portrait_png(),
        "portrait.record": portrait_record(),
        "portrait_hair.png": portrait_hair_png(),
        "portrait_anim.json": portrait_animation(),
    }
    for name in PORTRAIT_MODEL_FILES:
        out[name] = ("glimmora test portrait: %s (the stand-in portrait model reads no model file)\n" % name).encode()
    return out


def morph_face_points(name):
    """The 169 mesh points of a face-morph test face in its image."""
    pts = morph_layout()
    if name == "man":
        return pts
    w, h = MORPH_IMAGE_SIZE
    (sx, sy), (dx, dy) = WOMEN_SCALE, WOMEN_SHIFT
    return [(w / 2 + (x - w / 2) * sx + dx, h / 2 + (y - h / 2) * sy + dy) for x, y in pts]


def morph_landmark_text(pts):
    """The face morph's landmark file: the 106 landmarks and 23 forehead points as "index x y" lines."""
    return "".join("%d %.3f %.3f\n" % (i, x, y) for i, (x, y) in enumerate(pts[:129])).encode()


def facemorph_files():
    """The two drawn faces of the desktop morph test (docs:facemorph/resource/) and their landmarks."""
    out = {}
    for name in ("man", "women"):
        pts = morph_face_points(name)
        out[name + ".png"] = portrait_png(pts, FACE_PALETTES[name], MORPH_BACKGROUNDS[name])
        out[name + ".txt"] = morph_landmark_text(pts)
    return out


def liveportrait_files():
    out = {"liveportrait/" + name: data for name, data in wrinkle_files().items()}
    out.update({"liveportrait/" + name: data for name, data in mouth_files().items()})
    out.update({"liveportrait/" + name: data for name, data in portrait_files().items()})
    return out


def write(folder, made=files):
    folder = pathlib.Path(folder)
    for name, data in made().items():
        path = folder / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--documents":
        write(sys.argv[2], document_files)
    elif len(sys.argv) == 3 and sys.argv[1] == "--facemorph":
        write(sys.argv[2], facemorph_files)
    elif len(sys.argv) == 2:
        write(sys.argv[1])
    else:
        sys.exit("usage: template_test_data.py [--documents | --facemorph] OUT_FOLDER")
