#!/usr/bin/env python3
"""Writes the example package examples/fluid: one scene bundle whose camera runs the post-effect
library's "fluid" over the camera picture (stored queue 100, `color_mode` 1: new dye takes the
picture's own colour where it moves, `blend_mode` 2: the dye is added to the picture, `curl` 60). The
moving face of a recording stirs it; a still picture passes through unchanged.

The scene holds one camera, with no render target of its own, so the runtime makes it draw the final
image: it sits at (0, 0, 1) looking down -z with an orthographic view two units wide and high, in
which the package scene's input quad (the image after the Sticker layer) fills the view.

    python3 tools/authoring/fluid_package.py scene /tmp/fluid.json
    build/ci/tools/glimmora/glimmora bundle encode /tmp/fluid.json examples/fluid/scene.bundle
    python3 tools/authoring/fluid_package.py package examples/fluid
"""
import scene_json
from scene_json import v1

SCRIPTS = scene_json.POST_EFFECT_SCRIPTS
SCENE = scene_json.Scene("f1d0f1d00000000000000000%08x")


def scene(out):
    effects = [scene_json.post_effect(SCRIPTS + "fluid", 100,
                                      {"color_mode": v1(1), "blend_mode": v1(2), "curl": v1(60)})]
    SCENE.write_camera_scene(out, "fluid", effects)


def package(folder):
    scene_json.write_scene_config(folder)


if __name__ == "__main__":
    scene_json.run_commands(__doc__, scene=scene, package=package)
