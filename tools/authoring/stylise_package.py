#!/usr/bin/env python3
"""Writes the example stylisation packages, each one scene bundle whose camera runs library filters
over the camera picture:

- examples/stylise: "toon" (stored queue 310: four tone levels with dark outlines) and then
  "outline_expand" (stored queue 311, `sigma` 1.5: the toon picture's outlines widened by 1.5 pixels,
  dark on white), a line drawing of the cartoon;
- examples/halftone: "lightdot" (stored queue 310) with `uv_dotRadius` 0.006, `uv_dotInternal` 0.012
  and `angle_channel` 45: dots of the picture's colours on white paper, on a screen turned 45 degrees
  with cells 0.012 of the picture's width across.

Each scene holds one camera with no render target of its own (the runtime makes it draw the final
image) at (0, 0, 1) looking down -z, an orthographic view two units wide and high in which the package
scene's input quad (the image after the Sticker layer) fills the view.

    python3 tools/authoring/stylise_package.py stylise-scene /tmp/stylise.json
    build/ci/tools/glimmora/glimmora bundle encode /tmp/stylise.json examples/stylise/scene.bundle
    python3 tools/authoring/stylise_package.py package examples/stylise
    python3 tools/authoring/stylise_package.py halftone-scene /tmp/halftone.json
    build/ci/tools/glimmora/glimmora bundle encode /tmp/halftone.json examples/halftone/scene.bundle
    python3 tools/authoring/stylise_package.py package examples/halftone
"""
import scene_json
from scene_json import v1

SCRIPTS = scene_json.POST_EFFECT_SCRIPTS
STYLISE = scene_json.Scene("5ce4e5ce000000000000c00%09x")
HALFTONE = scene_json.Scene("5ce4e5ce000000000000d00%09x")


def stylise_scene(out):
    effects = [scene_json.post_effect(SCRIPTS + "toon", 310, {}),
               scene_json.post_effect(SCRIPTS + "outline_expand", 311, {"sigma": v1(1.5)})]
    STYLISE.write_camera_scene(out, "stylise", effects)


def halftone_scene(out):
    dots = {"uv_dotRadius": v1(0.006), "uv_dotInternal": v1(0.012), "angle_channel": v1(45)}
    HALFTONE.write_camera_scene(out, "halftone", [scene_json.post_effect(SCRIPTS + "lightdot", 310, dots)])


def package(folder):
    scene_json.write_scene_config(folder)


if __name__ == "__main__":
    scene_json.run_commands(__doc__, **{"stylise-scene": stylise_scene, "halftone-scene": halftone_scene,
                                        "package": package})
