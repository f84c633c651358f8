#!/usr/bin/env python3
"""Writes the example glare package examples/glare: one scene bundle whose camera runs the post-effect
library's "glare" over the camera picture (stored queue 500, `BlingShape` 1 with `PreDefinedTex` naming
shape 1's image, since the effect itself loads only the default shape 3: a straight star of four thin
rays on each bright spot; `BlendMode` 8: screened over the picture). The bright highlights of a
recording light up with stars; a picture without bright spots passes through unchanged.

The scene holds one camera, with no render target of its own, so the runtime makes it draw the final
image: it sits at (0, 0, 1) looking down -z with an orthographic view two units wide and high, in
which the package scene's input quad (the image after the Sticker layer) fills the view.

    python3 tools/authoring/glare_package.py scene /tmp/glare.json
    build/ci/tools/glimmora/glimmora bundle encode /tmp/glare.json examples/glare/scene.bundle
    python3 tools/authoring/glare_package.py package examples/glare
"""
import scene_json
from scene_json import v1

SCRIPTS = scene_json.POST_EFFECT_SCRIPTS
SHAPE_1 = "eddc:internal_fodder/glare/Bling1.png"
SCENE = scene_json.Scene("9a7e9a7e00000000000000%010x")


def scene(out):
    effects = [scene_json.post_effect(SCRIPTS + "glare", 500, {"BlingShape": v1(1), "BlendMode": v1(8),
                                                              "PreDefinedTex": SHAPE_1})]
    SCENE.write_camera_scene(out, "glare", effects)


def package(folder):
    scene_json.write_scene_config(folder)


if __name__ == "__main__":
    scene_json.run_commands(__doc__, scene=scene, package=package)
