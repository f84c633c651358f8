#!/usr/bin/env python3
"""Writes the example look-up-table package examples/lutgrade: an effect made as one scene bundle, as
the effect editor makes them, whose camera grades the camera picture warm through the library's
"lut" post effect.

The scene holds one camera, with no render target of its own, so the runtime makes it draw the final
image: it sits at (0, 0, 1) looking down -z with an orthographic view two units wide and high, in
which the package scene's input quad (the image after the Sticker layer) fills the view. Its
post-effect list holds one "lut" effect (queue 310, active) whose stored parameters name the
package's table, warm.png, by its field `lutPath`: a square look-up table (docs/formats.md) of the
warm grade of tools/authoring/lut_images.py (reds lifted, blues lowered).

    python3 tools/authoring/lutgrade_package.py table examples/lutgrade/warm.png
    python3 tools/authoring/lutgrade_package.py scene /tmp/lutgrade.json
    build/ci/tools/glimmora/glimmora bundle encode /tmp/lutgrade.json examples/lutgrade/scene.bundle
    python3 tools/authoring/lutgrade_package.py package examples/lutgrade
"""
import pathlib
import sys

import lut_images
import scene_json

LUT_SCRIPT = scene_json.POST_EFFECT_SCRIPTS + "lut"
SCENE = scene_json.Scene("5ce4e5ce000000000000100%09x")


def lut_effect():
    return scene_json.post_effect(LUT_SCRIPT, 310, {"lutPath": "ress:warm.png"})


def scene(out):
    root = SCENE.node(2, "Root", {})
    camera = {"#100": SCENE.transform(4, (0, 0, 1)), "#102": SCENE.camera(5, [lut_effect()])}
    root["ChildNodes"] = scene_json.table(camera=SCENE.node(3, "camera", camera))
    SCENE.write(out, "lutgrade", root)


def table_image(out):
    pathlib.Path(out).write_bytes(lut_images.square_table(lut_images.warm))


def package(folder):
    scene_json.write_scene_config(folder)


if __name__ == "__main__":
    commands = {"table": table_image, "scene": scene, "package": package}
    if len(sys.argv) != 3 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    commands[sys.argv[1]](sys.argv[2])
