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

    python3 tools/authoring/template_test_data.py examples/templatetest

With --documents it writes the photo template's desktop inputs, which the desktop mask and line
sequences read from comm:documents/ (the resources tree):

    mask/0001.jpg ... mask/0004.jpg   the first four frames of the mask video above
    customtexture/0374.png            the desktop rectangles' photo (256 x 256, four quadrants)
    customtexture/output3.png         the desktop line's text picture (as above)

    python3 tools/authoring/template_test_data.py --documents resources/documents
"""
import pathlib
import struct
import sys
import zlib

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
    return out


def document_files():
    out = {"mask/%04d.jpg" % (n + 1): mask_frame(n) for n in range(DOCUMENT_MASK_FRAMES)}
    out["customtexture/0374.png"] = png(PICTURE_SIZE, PICTURE_SIZE,
                                        lambda x, y: quadrant(PHOTO_QUADRANTS, x, y, PICTURE_SIZE))
    out["customtexture/output3.png"] = png(PICTURE_SIZE, PICTURE_SIZE,
                                           lambda x, y: quadrant(QUADRANTS["output3.png"], x, y, PICTURE_SIZE))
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
