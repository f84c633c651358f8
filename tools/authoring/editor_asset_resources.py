#!/usr/bin/env python3
"""Writes the editor resources of the asset tools:

- the cel materials of the material-parameter import (comm:documents/editor_shaders/3d/*.material): the
  files the import's shader map names, each a small toon material drawing with the one shader beside
  them (cel.shader) and declaring the parameters an exported cel material carries: the texture
  "_MainTex" with its scale and offset "_MainTex_ST", the tint "_Color", the shadow colour
  "_ShadowColor", the light-to-shadow step "_ShadowThreshold" and the outline width "_OutlineWidth";
- the inspector icons comm:documents/icons/particular.png (a white four-pointed spark on clear) and
  comm:documents/icons/play.png (a white triangle pointing right), 30 x 30.

    python3 tools/authoring/editor_asset_resources.py resources/documents
"""
import os
import struct
import sys
import zlib

# The engine material files of the import's shader map, with the define each one names.
CEL_MATERIALS = [
    "cel_hair_old", "cel_cloth_old", "cel_metal_old", "cel_transparentcloth_old", "vtuber_body_old",
    "orvel_zelk_head_old", "cel_hair", "cel_metal", "cel_transparentcloth", "cel_cloth",
    "orvel_zelk_head", "cel_eye", "cel_eyebrow", "cel_nose", "cel_eyelashes", "cel_eyebottom",
    "cel_tongue", "fur_smooth_edge", "cel_highlight_old",
]
# Materials drawn with alpha blending (see-through cloth, lashes, highlights); the others are opaque.
BLENDED = {"cel_transparentcloth_old", "cel_transparentcloth", "cel_eyelashes", "cel_highlight_old",
           "fur_smooth_edge"}


def define_name(stem):
    return "".join(part.capitalize() for part in stem.split("_"))


def material_text(stem):
    blended = stem in BLENDED
    return "\n".join([
        "// The import's cel material %s.material: cel.shader's two-tone shading of _MainTex." % stem,
        '#include "comm:documents/material/shaders/lit.shader"',
        '#include "comm:documents/editor_shaders/3d/cel.shader"',
        '#include "comm:documents/material/shaders/outputs.shader"',
        "",
        "#MATERIAL_DEFINE " + define_name(stem),
        "RENDER_QUEUE = " + ("TRANSPARENT" if blended else "OPAQUE"),
        "COLOR_MASK = COLOR_RGBA",
        "ALPAH_MODE = { " + ("ALPAH_BLEND, SRC_ALPHA, ONE_MINUS_SRC_ALPHA, ONE, ONE_MINUS_SRC_ALPHA" if blended else "ALPAH_OFF") + " }",
        "DRAW_MODE = { CULL_FACE_BACK, " + ("DEPTH_MASK_OFF" if blended else "DEPTH_MASK_ON") +
        ", DEPTH_TEST_ON, DEPTH_FUNCTION_LEQUAL }",
        "STENCIL_MODE = { STENCIL_OFF }",
        'VERTEX_SHADER = { "TransformLit" }',
        'FRAGMENT_SHADER = { "CelShade", "OutputColor" }',
        "PARAMETERS = { _MainTex = TEXTURE2D, _MainTex_ST = 1 1 0 0, _Color = 1 1 1 1, "
        "_ShadowColor = 0.7 0.6 0.65 1, _ShadowThreshold = RANGE 0 1 0.5, _OutlineWidth = RANGE 0 10 1, "
        "LIGHT_DIRECTION = 0 0 1, LIGHT_AMBIENT = 0.35 }",
        "#END_DEFINE",
        "",
    ])


def png(path, width, height, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def spark(x, y):
    dx, dy = abs(x + 0.5 - 15), abs(y + 0.5 - 15)
    inside = dx * dy <= 6 and dx + dy <= 14
    return (255, 255, 255, 255 if inside else 0)


def triangle(x, y):
    cx, cy = x + 0.5, y + 0.5
    inside = 8 <= cx <= 24 and abs(cy - 15) <= (24 - cx) / 16 * 9
    return (255, 255, 255, 255 if inside else 0)


def main(documents):
    shaders = os.path.join(documents, "editor_shaders", "3d")
    icons = os.path.join(documents, "icons")
    os.makedirs(shaders, exist_ok=True)
    os.makedirs(icons, exist_ok=True)
    for stem in CEL_MATERIALS:
        with open(os.path.join(shaders, stem + ".material"), "w") as f:
            f.write(material_text(stem))
    png(os.path.join(icons, "particular.png"), 30, 30, spark)
    png(os.path.join(icons, "play.png"), 30, 30, triangle)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
