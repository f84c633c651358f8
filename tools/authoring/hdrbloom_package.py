#!/usr/bin/env python3
"""Writes the example package examples/hdrbloom: one scene bundle whose camera runs two floating-point
blooms of the post-effect library over the camera picture, in this order: "advancedbloom_v2_HQ"
(stored queue 100, its defaults: the adaptive pyramid of levels a half apart, as deep as the view
allows) and "advancedbloom_upSample_zelk" (stored queue 310, `vignetteEnable` true and
`vignetteIntensity` 0.4: the bloom graded through the cel strip, the corners darkened to black).

The scene holds one camera, with no render target of its own, so the runtime makes it draw the final
image: it sits at (0, 0, 1) looking down -z with an orthographic view two units wide and high, in
which the package scene's input quad (the image after the Sticker layer) fills the view.

    python3 tools/authoring/hdrbloom_package.py scene /tmp/hdrbloom.json
    build/ci/tools/glimmora/glimmora bundle encode /tmp/hdrbloom.json examples/hdrbloom/scene.bundle
    python3 tools/authoring/hdrbloom_package.py package examples/hdrbloom
"""
import scene_json
from scene_json import v1

SCRIPTS = scene_json.POST_EFFECT_SCRIPTS
SCENE = scene_json.Scene("4db10000000000000000b00%09x")


def scene(out):
    effects = [scene_json.post_effect(SCRIPTS + "advancedbloom_v2_HQ", 100, {}),
               scene_json.post_effect(SCRIPTS + "advancedbloom_upSample_zelk", 310,
                                      {"vignetteEnable": True, "vignetteIntensity": v1(0.4)})]
    SCENE.write_camera_scene(out, "hdrbloom", effects)


def package(folder):
    scene_json.write_scene_config(folder)


if __name__ == "__main__":
    scene_json.run_commands(__doc__, scene=scene, package=package)
