#!/usr/bin/env python3
"""Writes the example cartoon package examples/cartoon: one scene bundle whose camera runs the
library's comic cartoon effect ("comic") over the camera picture with the stored fields `uLop` 4 (a
one-component value: four lightness levels) and `saturation` 0.6 (a number: the colours at 60
percent), its tables the library's defaults.

The scene holds one camera, with no render target of its own, so the runtime makes it draw the final
image: it sits at (0, 0, 1) looking down -z with an orthographic view two units wide and high, in
which the package scene's input quad (the image after the Sticker layer) fills the view.

    python3 tools/authoring/cartoon_package.py scene /tmp/cartoon.json
    build/ci/tools/glimmora/glimmora bundle encode /tmp/cartoon.json examples/cartoon/scene.bundle
    python3 tools/authoring/cartoon_package.py package examples/cartoon
"""
import scene_json
from scene_json import v1

SCRIPTS = scene_json.POST_EFFECT_SCRIPTS
SCENE = scene_json.Scene("5ce4e5ce000000000000600%09x")


def scene(out):
    effects = [scene_json.post_effect(SCRIPTS + "comic", 320, {"uLop": v1(4), "saturation": 0.6})]
    SCENE.write_camera_scene(out, "cartoon", effects)


def package(folder):
    scene_json.write_scene_config(folder)


if __name__ == "__main__":
    scene_json.run_commands(__doc__, scene=scene, package=package)
