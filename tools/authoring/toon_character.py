#!/usr/bin/env python3
"""Writes the toon character model's cartoon images into resources/documents/tex/cartoon/: small flat
images (8 x 8), uncompressed 32-bit TGA (BGRA, top row first) and one PNG (skin_01.png), whose colours
the toon materials read as diffuse colour, shadow tone ("FO_CLOTH1", "FO_SKIN1"), rim light
("FO_RIM1") and specular mask ("*_SPEC").

    python3 tools/authoring/toon_character.py images resources/documents/tex/cartoon
"""
import pathlib
import struct
import sys

from scene_json import png

SIZE = 8

# file -> (red, green, blue, alpha)
IMAGES = {
    "body_01.tga": (60, 90, 200, 255),
    "body_01_SPEC.tga": (40, 40, 40, 255),
    "hair_01.tga": (200, 120, 60, 255),
    "hair_01_SPEC.tga": (48, 48, 48, 255),
    "face_00.tga": (250, 220, 200, 255),
    "skin_01.png": (245, 215, 195, 255),
    "eyeline_00.tga": (30, 20, 20, 255),
    "eye_iris_L_00.tga": (40, 110, 200, 255),
    "eye_iris_R_00.tga": (40, 160, 120, 255),
    "cheek_00.tga": (250, 150, 150, 128),
    "FO_CLOTH1.tga": (128, 128, 160, 255),
    "FO_SKIN1.tga": (220, 170, 160, 255),
    "FO_RIM1.tga": (255, 255, 255, 255),
}


def tga(width, height, rgba):
    """An uncompressed true-colour TGA, 32 bits a pixel with 8 alpha bits, top row first."""
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, width, height, 32, 0x28)
    r, g, b, a = rgba
    return header + bytes((b, g, r, a)) * (width * height)


def images(folder):
    out = pathlib.Path(folder)
    out.mkdir(parents=True, exist_ok=True)
    for name, rgba in IMAGES.items():
        if name.endswith(".png"):
            data = png(SIZE, SIZE, [bytes(rgba) * SIZE] * SIZE, colour_type=6)
        else:
            data = tga(SIZE, SIZE, rgba)
        (out / name).write_bytes(data)


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] != "images":
        sys.exit(__doc__)
    images(sys.argv[2])
