#!/usr/bin/env python3
"""Writes the example comic filter package examples/filters/comic, with nothing but the standard
library: a filter main script of its own that puts the runtime's comic post effect
("docs:filter/comic/comic") on the filter layer's camera, and the effect's two look-up images in the
package folder, where the effect looks by default:

    config.json                    {"filter": {"mainscript": "filter/comicmain.lua", ...}}
    filter/comicmain.lua           attaches the effect by path; sets its levels and saturation from
                                   the config ("Levels", "Saturation"); takes it off at exit
    filter/resource/lut_pre.png    the pre-LUT, 512 x 512 (8 x 8 slices of 64 x 64, the square layout
                                   of docs/formats.md): each sRGB colour to its Lab (D65), stored as
                                   L / 100, (a + 128) / 255, (b + 128) / 255
    filter/resource/lut.png        the LUT of the last pass, 256 x 16 (the strip layout): a print look,
                                   saturation lifted by a fifth about the grey of each colour

    python3 tools/authoring/comic_filter_package.py examples/filters/comic [--check]

The same two tables are the library comic's defaults ("comm:script/tamrixengine/posteffect/comic"),
written beneath the resources tree as documents/texture/posteffect/lut_pre.png and lut_ramp.png:

    python3 tools/authoring/comic_filter_package.py tables resources [--check]
"""
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from lut_images import square_table, strip_table, write_command  # noqa: E402

LEVELS = 6.0
SATURATION = 0.9


def srgb_to_lab(r, g, b):
    def linear(c):
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4

    lr, lg, lb = linear(r), linear(g), linear(b)
    x = (0.4124564 * lr + 0.3575761 * lg + 0.1804375 * lb) / 0.95047
    y = 0.2126729 * lr + 0.7151522 * lg + 0.0721750 * lb
    z = (0.0193339 * lr + 0.1191920 * lg + 0.9503041 * lb) / 1.08883

    def f(t):
        return t ** (1.0 / 3.0) if t > 0.008856 else 7.787 * t + 16.0 / 116.0

    return 116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))


def encoded_lab(r, g, b):
    lightness, a, b_ = srgb_to_lab(r, g, b)
    return (lightness / 100.0, (a + 128.0) / 255.0, (b_ + 128.0) / 255.0)


def print_look(r, g, b):
    grey = 0.299 * r + 0.587 * g + 0.114 * b
    return tuple(grey + (c - grey) * 1.2 for c in (r, g, b))


MAIN = """-- The example comic filter: the runtime's comic post effect on the filter layer's camera, with the
-- levels and saturation of the filter config; its look-up images are the package's own
-- (filter/resource/lut_pre.png and lut.png), where the effect looks by default.
local comicmain = {}

function comicmain:Initialize(camera, rootconfig)
  self.camera = camera
  self.effect = camera:CreatePostEffect()
  if not self.effect:CreateResource("docs:filter/comic/comic") then
    ERROR("comic filter: the comic effect did not start")
    self.effect = nil
    return
  end
  local filter = rootconfig.filter
  self.effect:SetScriptParameter("uLop", filter.Levels or 8.0)
  self.effect:SetScriptParameter("saturation", filter.Saturation or 1.0)
end

function comicmain:Update(dt)
end

function comicmain:Exit()
  if not self.effect then return end
  self.effect:Disable()
  self.camera:DeletePostEffect(self.effect)
  self.effect = nil
end

return comicmain
"""


def files(root):
    base = pathlib.Path(root)
    config = {"filter": {"mainscript": "filter/comicmain.lua", "Levels": LEVELS, "Saturation": SATURATION}}
    return {
        base / "config.json": (json.dumps(config, indent=2) + "\n").encode(),
        base / "filter" / "comicmain.lua": MAIN.encode(),
        base / "filter" / "resource" / "lut_pre.png": square_table(encoded_lab),
        base / "filter" / "resource" / "lut.png": strip_table(print_look),
    }


def library_tables(root):
    base = pathlib.Path(root) / "documents" / "texture" / "posteffect"
    return {
        base / "lut_pre.png": square_table(encoded_lab),
        base / "lut_ramp.png": strip_table(print_look),
    }


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "tables":
        del sys.argv[1]
        write_command(library_tables, __doc__)
    write_command(files, __doc__)
