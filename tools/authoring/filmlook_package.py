#!/usr/bin/env python3
"""Writes the example film-look package examples/filmlook: one scene bundle whose camera runs four
effects of the post-effect library over the camera picture, in this order: "adjustlevel" (input
levels 16 to 235, gamma 1.2, output levels 8 to 240), "hsladj" (saturation 20 percent lower),
"tunes" (a dark blue, a warm middle and a cream light mixed in at 35 percent) and "dither" (its
default black noise, which adds nothing to the picture). Stored queue numbers 100 to 103 fix the
order.

The scene holds one camera, with no render target of its own, so the runtime makes it draw the final
image: it sits at (0, 0, 1) looking down -z with an orthographic view two units wide and high, in
which the package scene's input quad (the image after the Sticker layer) fills the view.

    python3 tools/authoring/filmlook_package.py scene /tmp/filmlook.json
    build/dev/tools/glimmora/glimmora bundle encode /tmp/filmlook.json examples/filmlook/scene.bundle
    python3 tools/authoring/filmlook_package.py package examples/filmlook
"""

import scene_json
from scene_json import v1, v2, v3

SCRIPTS = scene_json.POST_EFFECT_SCRIPTS
SCENE = scene_json.Scene("5ce4e5ce000000000000200%09x")


# The chain: script name, queue, stored parameters.
CHAIN = [
    ("adjustlevel", 100, {"input": v2(16, 235), "gamma": 1.2, "output": v2(8, 240)}),
    ("hsladj", 101, {"satAdj": v1(-20)}),
    ("tunes", 102, {"colorDark": v3(20, 30, 90), "colorMiddle": v3(170, 130, 100),
                    "colorLight": v3(255, 245, 220), "blendFactor": v1(35)}),
    ("dither", 103, {}),
]


def scene(out):
    effects = [scene_json.post_effect(SCRIPTS + name, queue, parameters) for name, queue, parameters in CHAIN]
    SCENE.write_camera_scene(out, "filmlook", effects)


def package(folder):
    scene_json.write_scene_config(folder)


if __name__ == "__main__":
    scene_json.run_commands(__doc__, scene=scene, package=package)
