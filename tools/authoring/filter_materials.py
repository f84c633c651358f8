#!/usr/bin/env python3
"""Writes the materials of the filters the runtime ships, with nothing but the standard library:

    resources/documents/filter/material/<name>.material   the library filters (comm:script/filter/<name>),
                                                          one full-screen pass of library.shader each
    resources/documents/Filter/material/fourimg.material  (the four-tile filter reads it from there)
    resources/documents/material/background.jpg           8 x 8 of mid grey (128), what addblendfilter mixes in
    resources/docs/material/<name>.material               the eight passes of the comic filter
                                                          (docs:filter/comic/comic), of comic.shader

    python3 tools/authoring/filter_materials.py resources [--check]
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from lut_images import flat_jpeg, write_command  # noqa: E402

# Module name and the fragment function of library.shader that draws it.
FILTERS = [
    ("addblendfilter", "AddBlendFilter"),
    ("brightnessfilter", "BrightnessFilter"),
    ("bulgedistortion", "BulgeDistortion"),
    ("colorinvertfilter", "ColorInvertFilter"),
    ("contrastfilter", "ContrastFilter"),
    ("fainted", "Fainted"),
    ("fourimg", "FourImg"),
    ("mirror", "Mirror"),
    ("radialblur", "RadialBlur"),
    ("rgb2gray", "RgbToGray"),
    ("saturationfilter", "SaturationFilter"),
    ("sharpen", "Sharpen"),
    ("siximg", "SixImg"),
    ("sobel", "Sobel"),
    ("soulhit", "SoulHit"),
    ("stretchdistortion", "StretchDistortion"),
    ("thresholding", "Thresholding"),
    ("toning", "Toning"),
    ("twomirror", "TwoMirror"),
    ("waterripple", "WaterRipple"),
]

# The comic filter's materials and their fragment functions of comic.shader.
COMIC = [
    ("labcolor", "ComicLabColor"),
    ("dirmap", "ComicDirMap"),
    ("dirblur", "ComicDirBlur"),
    ("dirfinal", "ComicDirFinal"),
    ("disgauss", "ComicDisGauss"),
    ("outline1", "ComicOutline1"),
    ("outline2", "ComicOutline2"),
    ("comic", "ComicFinal"),
]


def material(what, function, shader):
    return f"""// {what}: one full-screen pass of {function} ({shader}).
#include "comm:documents/material/shaders/transform.shader"
#include "comm:documents/filter/material/shaders/{shader}"
#include "comm:documents/material/shaders/outputs.shader"

#MATERIAL_DEFINE {function}
RENDER_QUEUE = OPAQUE
COLOR_MASK = COLOR_RGBA
ALPAH_MODE = {{ ALPAH_OFF }}
DRAW_MODE = {{ CULL_FACE_OFF, DEPTH_MASK_OFF, DEPTH_TEST_OFF }}
STENCIL_MODE = {{ STENCIL_OFF }}
VERTEX_SHADER = {{ "TransformPosition" }}
FRAGMENT_SHADER = {{ "{function}", "OutputColor" }}
#END_DEFINE
""".encode()


def files(root):
    documents = pathlib.Path(root) / "documents"
    out = {}
    for name, function in FILTERS:
        folder = "Filter" if name == "fourimg" else "filter"
        out[documents / folder / "material" / f"{name}.material"] = material(
            f"The library filter {name}", function, "library.shader")
    out[documents / "material" / "background.jpg"] = flat_jpeg(128)
    docs = pathlib.Path(root) / "docs" / "material"
    for name, function in COMIC:
        out[docs / f"{name}.material"] = material(f"The comic filter's {name} pass", function, "comic.shader")
    return out


if __name__ == "__main__":
    write_command(files, __doc__)
