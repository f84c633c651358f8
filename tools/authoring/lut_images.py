#!/usr/bin/env python3
"""Writes the look-up-table images of the post-effect library, in the layouts of docs/formats.md
("Look-up tables"), with nothing but the standard library (PNG through zlib, a baseline JPEG of one
flat block written by hand).

    python3 tools/authoring/lut_images.py defaults resources
        resources/documents/texture/posteffect/lut.png       the identity square table (512 x 512)
        resources/documents/texture/posteffect/lutpv.png     the identity Hald image (512 x 512)
        resources/documents/texture/lut/uerlut.png           the identity strip (256 x 16)
        resources/documents/texture/lut/pass7-lut.png        the identity strip (256 x 16)
        resources/documents/texture/material/blank.jpg       8 x 8 of white
        resources/documents/texture/material/black.png       64 x 64 of black (the dither's noise)
    python3 tools/authoring/lut_images.py warm OUT.png       the warm grade, as a square table

`--check` after the folder compares instead of writing (exit 1 when a file differs).
"""
import pathlib
import struct
import sys
import zlib


def png(width, height, pixel):
    """PNG bytes of an RGB image; pixel(x, y) gives (r, g, b) in 0..255, rows top-down."""
    rows = bytearray()
    for y in range(height):
        line = bytearray()
        for x in range(width):
            line.extend(pixel(x, y))
        # Filter 1 (Sub): each byte less the one of the pixel before, which tables compress well.
        rows.append(1)
        rows.extend((line[i] - (line[i - 3] if i >= 3 else 0)) & 0xFF for i in range(len(line)))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
            chunk(b"IEND", b""))


def byte(v):
    return max(0, min(255, int(round(v * 255.0))))


def square_table(grade, n=8):
    """The square layout: an n x n grid of n*n slices of L = n*n texels; blue picks the slice
    (row-major from the top left), red runs across and green down within it."""
    levels = n * n
    side = n * levels

    def pixel(x, y):
        slice_ = (y // levels) * n + x // levels
        r, g, b = (x % levels) / (levels - 1), (y % levels) / (levels - 1), slice_ / (levels - 1)
        return bytes(byte(c) for c in grade(r, g, b))
    return png(side, side, pixel)


def hald_table(grade, n=8):
    """The Hald layout: L = n*n levels, entry r + L * (g + L * b) at column i % side, row i // side."""
    levels = n * n
    side = n * levels

    def pixel(x, y):
        i = y * side + x
        r, g, b = i % levels, (i // levels) % levels, i // (levels * levels)
        return bytes(byte(c) for c in grade(r / (levels - 1), g / (levels - 1), b / (levels - 1)))
    return png(side, side, pixel)


def strip_table(grade, n=16):
    """The strip layout: n slices of n x n side by side, blue picks the slice, red across, green down."""
    def pixel(x, y):
        r, g, b = (x % n) / (n - 1), y / (n - 1), (x // n) / (n - 1)
        return bytes(byte(c) for c in grade(r, g, b))
    return png(n * n, n, pixel)


def identity(r, g, b):
    return (r, g, b)


def warm(r, g, b):
    """The example's warm grade: reds lifted, blues lowered."""
    return (min(1.0, r * 1.10 + 0.04), min(1.0, g * 1.02 + 0.02), b * 0.80)


def flat_jpeg(value, size=8):
    """A baseline greyscale JPEG of size x size pixels of one value: one 8 x 8 block, its DC alone."""
    assert size == 8
    quant = 8
    dc = round((value - 128) * 8 / quant)  # the DC coefficient of a flat block, quantised
    category = abs(dc).bit_length()
    bits = dc if dc >= 0 else dc + (1 << category) - 1
    # Both Huffman tables hold one code of length 1 ("0"): the DC table for `category`, the AC table
    # for end-of-block.
    stream = "0" + (format(bits, "0%db" % category) if category else "") + "0"
    stream += "1" * (-len(stream) % 8)
    scan = bytes(int(stream[i:i + 8], 2) for i in range(0, len(stream), 8))
    scan = scan.replace(b"\xff", b"\xff\x00")

    def segment(marker, data):
        return b"\xff" + bytes([marker]) + struct.pack(">H", len(data) + 2) + data

    counts = bytes([1] + [0] * 15)
    return (b"\xff\xd8" +
            segment(0xDB, bytes([0]) + bytes([quant] * 64)) +
            segment(0xC0, struct.pack(">BHHB", 8, size, size, 1) + bytes([1, 0x11, 0])) +
            segment(0xC4, bytes([0x00]) + counts + bytes([category])) +
            segment(0xC4, bytes([0x10]) + counts + bytes([0x00])) +
            segment(0xDA, bytes([1, 1, 0x00, 0, 63, 0])) + scan + b"\xff\xd9")


def defaults(root):
    base = pathlib.Path(root) / "documents" / "texture"
    return {
        base / "posteffect" / "lut.png": square_table(identity),
        base / "posteffect" / "lutpv.png": hald_table(identity),
        base / "lut" / "uerlut.png": strip_table(identity),
        base / "lut" / "pass7-lut.png": strip_table(identity),
        base / "material" / "blank.jpg": flat_jpeg(255),
        base / "material" / "black.png": png(64, 64, lambda x, y: (0, 0, 0)),
    }


def write_command(files, doc):
    """The command line of a generator whose files(root) maps paths to bytes: ROOT [--check]; exits
    with write's answer, or with the usage `doc` for other arguments."""
    args = sys.argv[1:]
    check = "--check" in args
    args = [a for a in args if a != "--check"]
    if len(args) != 1:
        sys.exit(doc)
    sys.exit(write(files(args[0]), check))


def write(files, check):
    differ = False
    for path, data in files.items():
        if check:
            if not path.exists() or path.read_bytes() != data:
                print("differs:", path)
                differ = True
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
    return 1 if differ else 0


if __name__ == "__main__":
    args = sys.argv[1:]
    check = "--check" in args
    args = [a for a in args if a != "--check"]
    if len(args) == 2 and args[0] == "defaults":
        sys.exit(write(defaults(args[1]), check))
    if len(args) == 2 and args[0] == "warm":
        sys.exit(write({pathlib.Path(args[1]): square_table(warm)}, check))
    sys.exit(__doc__)
