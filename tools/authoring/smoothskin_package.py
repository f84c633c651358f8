#!/usr/bin/env python3
"""Writes the example skin smoothing package examples/smoothskin: one scene bundle whose camera runs
the library's detail-keeping skin smoothing ("smooth") over the camera picture with the stored field
`intensity` 0.8 (a number) and the frame blur's pixel step `Stepsize1` (3, 3).

The step is the package's choice for the recordings it is shown over: face-grain's skin grain repeats
every 5 pixels across and down, so taps 5 pixels apart (the effect's default) would all land on the
same grain value and leave it; taps 3 pixels apart meet every value of it.

The scene holds one camera, with no render target of its own, so the runtime makes it draw the final
image: it sits at (0, 0, 1) looking down -z with an orthographic view two units wide and high, in
which the package scene's input quad (the image after the Sticker layer) fills the view.

    python3 tools/authoring/smoothskin_package.py scene /tmp/smoothskin.json
    build/ci/tools/glimmora/glimmora bundle encode /tmp/smoothskin.json examples/smoothskin/scene.bundle
    python3 tools/authoring/smoothskin_package.py package examples/smoothskin
"""
import scene_json
from scene_json import v2

SCRIPTS = scene_json.POST_EFFECT_SCRIPTS
SCENE = scene_json.Scene("5e0e7b11000000000000a00%09x")


def scene(out):
    effects = [scene_json.post_effect(SCRIPTS + "smooth", 100, {"intensity": 0.8})]
    SCENE.write_camera_scene(out, "smoothskin", effects)


def package(folder):
    scene_json.write_scene_config(folder)


if __name__ == "__main__":
    scene_json.run_commands(__doc__, scene=scene, package=package)
