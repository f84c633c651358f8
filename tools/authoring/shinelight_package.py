#!/usr/bin/env python3
"""Writes the example light-ray package examples/shinelight: one scene bundle whose camera runs the
library's "shinelight" over the camera picture with the stored fields `rayColor` (255, 200, 120), a
warm light, and `center` (0, 0.3), the point the rays leave from (relative screen coordinates: the
origin in the middle, y up), the rest at their defaults (threshold 0.9, rays added).

The scene holds one camera, with no render target of its own, so the runtime makes it draw the final
image: it sits at (0, 0, 1) looking down -z with an orthographic view two units wide and high, in
which the package scene's input quad (the image after the Sticker layer) fills the view.

    python3 tools/authoring/shinelight_package.py scene /tmp/shinelight.json
    build/ci/tools/glimmora/glimmora bundle encode /tmp/shinelight.json examples/shinelight/scene.bundle
    python3 tools/authoring/shinelight_package.py package examples/shinelight
"""
import scene_json
from scene_json import v2, v3

SCRIPTS = scene_json.POST_EFFECT_SCRIPTS
SCENE = scene_json.Scene("5ce4e5ce000000000000800%09x")


def scene(out):
    fields = {"rayColor": v3(255, 200, 120), "center": v2(0, 0.3)}
    SCENE.write_camera_scene(out, "shinelight", [scene_json.post_effect(SCRIPTS + "shinelight", 100, fields)])


def package(folder):
    scene_json.write_scene_config(folder)


if __name__ == "__main__":
    scene_json.run_commands(__doc__, scene=scene, package=package)
