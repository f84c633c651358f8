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

    python3 tools/authoring/template_test_data.py examples/templatetest

With --documents it writes the photo template's desktop inputs, which the desktop mask and line
sequences read from comm:documents/ (the resources tree):

    mask/0001.jpg ... mask/0004.jpg   the first four frames of the mask video above
    customtexture/0374.png            the desktop rectangles' photo (256 x 256, four quadrants)
    customtexture/output3.png         the desktop line's text picture (as above)

    python3 tools/authoring/template_test_data.py --documents resources/documents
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


def liveportrait_files():
    out = {"liveportrait/" + name: data for name, data in wrinkle_files().items()}
    out.update({"liveportrait/" + name: data for name, data in mouth_files().items()})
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
    elif len(sys.argv) == 2:
        write(sys.argv[1])
    else:
        sys.exit("usage: template_test_data.py [--documents] OUT_FOLDER")
