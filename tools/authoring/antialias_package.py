#!/usr/bin/env python3
"""Writes the example anti-aliasing package examples/antialias: one scene bundle whose camera draws a
white card with hard edges over the camera picture, turned 17 degrees about the view axis, and smooths
its jagged edges with the library's "fxaa" (stored queue 311).

The scene holds one camera (at (0, 0, 1) looking down -z, an orthographic view two units wide and high,
in which the package scene's input quad, the image after the Sticker layer, fills the view) and the
card: a square of half-size HALF at the origin, drawn with the flat-colour material (white).

    python3 tools/authoring/antialias_package.py gltf /tmp/antialias
    build/ci/tools/glimmora/glimmora mesh import /tmp/antialias/card.gltf examples/antialias/card
    python3 tools/authoring/antialias_package.py scene /tmp/antialias.json
    build/ci/tools/glimmora/glimmora bundle encode /tmp/antialias.json examples/antialias/scene.bundle
    python3 tools/authoring/antialias_package.py package examples/antialias
"""
import math
import pathlib

import scene_json

HALF = 0.4  # in view units: the view is two units wide
TURN = 17.0  # degrees about the view axis
SCENE = scene_json.Scene("5ce4e5ce000000000000700%09x")


def gltf(folder):
    card = [(-HALF, HALF, 0.0), (-HALF, -HALF, 0.0), (HALF, HALF, 0.0), (HALF, -HALF, 0.0)]
    pathlib.Path(folder).mkdir(parents=True, exist_ok=True)
    scene_json.write_coloured_gltf(str(pathlib.Path(folder) / "card.gltf"), "card", card, [0, 1, 2, 2, 1, 3],
                                   (255, 255, 255))


def scene(out):
    fxaa = scene_json.post_effect(scene_json.POST_EFFECT_SCRIPTS + "fxaa", 311, {})
    transform = SCENE.transform(7, (0, 0, 0))
    half = math.radians(TURN) / 2.0
    transform["LocalRotation"] = scene_json.vector("Quaternion", x=0, y=0, z=math.sin(half), w=math.cos(half))
    card = SCENE.node(6, "card", {"#100": transform, "#101": SCENE.mesh_render(8, "ress:card/card.mesh")})
    root = SCENE.node(2, "Root", {})
    root["ChildNodes"] = scene_json.table(
        camera=SCENE.node(3, "camera", {"#100": SCENE.transform(4, (0, 0, 1)), "#102": SCENE.camera(5, [fxaa])}),
        card=card)
    SCENE.write(out, "antialias", root)


def package(folder):
    scene_json.write_scene_config(folder)


if __name__ == "__main__":
    scene_json.run_commands(__doc__, gltf=gltf, scene=scene, package=package)
