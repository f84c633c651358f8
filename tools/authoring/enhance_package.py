#!/usr/bin/env python3
"""Writes the example enhancement package examples/enhance: one scene bundle whose camera runs two effects
of the post-effect library over the camera picture, in this order: "smart_enhance" (stored queue 100,
`split_ratio` 0.5: the left half of the frame enhanced by its block histograms, the right half as it
is) and "clear" (stored queue 320, `sharpen_params` 0.3: the frame's clarity raised everywhere).

The scene holds one camera, with no render target of its own, so the runtime makes it draw the final
image: it sits at (0, 0, 1) looking down -z with an orthographic view two units wide and high, in
which the package scene's input quad (the image after the Sticker layer) fills the view.

    python3 tools/authoring/enhance_package.py scene /tmp/enhance.json
    build/ci/tools/glimmora/glimmora bundle encode /tmp/enhance.json examples/enhance/scene.bundle
    python3 tools/authoring/enhance_package.py package examples/enhance
"""
import scene_json

SCRIPTS = scene_json.POST_EFFECT_SCRIPTS
SCENE = scene_json.Scene("5ce4e5ce000000000000a00%09x")

CHAIN = [
    ("smart_enhance", 100, {"split_ratio": 0.5}),
    ("clear", 320, {"sharpen_params": 0.3}),
]


def scene(out):
    effects = [scene_json.post_effect(SCRIPTS + name, queue, fields) for name, queue, fields in CHAIN]
    SCENE.write_camera_scene(out, "enhance", effects)


def package(folder):
    scene_json.write_scene_config(folder)


if __name__ == "__main__":
    scene_json.run_commands(__doc__, scene=scene, package=package)
