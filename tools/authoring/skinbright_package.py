#!/usr/bin/env python3
"""Writes the example skin-brightening package examples/skinbright: one scene bundle whose camera
runs two effects of the post-effect library over the camera picture, in this order: "mopi" (the
edge-preserving smoothing, range sigma 0.3) and "skinbright" (the picture mapped through the
package's table bright.png and mixed in at its default intensity 1). Stored queue numbers 100 and
101 fix the order; the table is named by the stored field `lutPath` = "ress:bright.png".

bright.png is a square look-up table (docs/formats.md) that lifts each channel c to
c + 0.3 c (1 - c), a stronger lift than the runtime's default table.

The scene holds one camera, with no render target of its own, so the runtime makes it draw the final
image: it sits at (0, 0, 1) looking down -z with an orthographic view two units wide and high, in
which the package scene's input quad (the image after the Sticker layer) fills the view.

    python3 tools/authoring/skinbright_package.py table examples/skinbright/bright.png
    python3 tools/authoring/skinbright_package.py scene /tmp/skinbright.json
    build/ci/tools/glimmora/glimmora bundle encode /tmp/skinbright.json examples/skinbright/scene.bundle
    python3 tools/authoring/skinbright_package.py package examples/skinbright
"""
import pathlib

import lut_images
import scene_json
from scene_json import v1

SCRIPTS = scene_json.POST_EFFECT_SCRIPTS
SCENE = scene_json.Scene("5ce4e5ce000000000000500%09x")

CHAIN = [
    ("mopi", 100, {"sigma_r": v1(0.3)}),
    ("skinbright", 101, {"lutPath": "ress:bright.png"}),
]


def bright(r, g, b):
    """The example's lift: mid-tones up by at most 0.075, black and white kept."""
    return tuple(c + 0.3 * c * (1.0 - c) for c in (r, g, b))


def scene(out):
    effects = [scene_json.post_effect(SCRIPTS + name, queue, parameters) for name, queue, parameters in CHAIN]
    SCENE.write_camera_scene(out, "skinbright", effects)


def table(out):
    pathlib.Path(out).write_bytes(lut_images.square_table(bright))


def package(folder):
    scene_json.write_scene_config(folder)


if __name__ == "__main__":
    scene_json.run_commands(__doc__, scene=scene, table=table, package=package)
