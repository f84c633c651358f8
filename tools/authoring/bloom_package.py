#!/usr/bin/env python3
"""Writes the example bloom package examples/bloom: one scene bundle whose camera runs two blooms of the
post-effect library over the camera picture, in this order: "advancedbloom" (stored queue 100, its
defaults: the three-level pyramid above the threshold 0.83) and "TEbloom" (stored queue 500,
`bloomMode` 2 and `bloomcolor` (1, 0.8, 0.2, 1): the bright pixels' glow painted gold).

The scene holds one camera, with no render target of its own, so the runtime makes it draw the final
image: it sits at (0, 0, 1) looking down -z with an orthographic view two units wide and high, in
which the package scene's input quad (the image after the Sticker layer) fills the view.

    python3 tools/authoring/bloom_package.py scene /tmp/bloom.json
    build/ci/tools/glimmora/glimmora bundle encode /tmp/bloom.json examples/bloom/scene.bundle
    python3 tools/authoring/bloom_package.py package examples/bloom
"""
import scene_json
from scene_json import v1

SCRIPTS = scene_json.POST_EFFECT_SCRIPTS
SCENE = scene_json.Scene("5ce4e5ce000000000000b00%09x")


def scene(out):
    colour = scene_json.vector("vector4", x=1, y=0.8, z=0.2, w=1)
    effects = [scene_json.post_effect(SCRIPTS + "advancedbloom", 100, {}),
               scene_json.post_effect(SCRIPTS + "TEbloom", 500, {"bloomMode": v1(2), "bloomcolor": colour})]
    SCENE.write_camera_scene(out, "bloom", effects)


def package(folder):
    scene_json.write_scene_config(folder)


if __name__ == "__main__":
    scene_json.run_commands(__doc__, scene=scene, package=package)
