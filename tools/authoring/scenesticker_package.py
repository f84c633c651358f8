#!/usr/bin/env python3
"""Writes the example scene-sticker package examples/scenesticker: an effect made as one scene bundle,
as the effect editor makes them, that frames the camera picture.

The scene holds one camera and one frame. The camera has no render target of its own, so the runtime
makes it draw the final image: it sits at (0, 0, 1) looking down -z with an orthographic view two
units wide and high, in which the package scene's input quad (the image after the Sticker layer, a
quad from -1 to 1 at z = 0) fills the view. The frame is a square ring over the same quad, its band
BORDER wide (a tenth of the view's width on each side), drawn in FRAME_COLOUR with the built-in flat
colour material after the input quad (render order 1), its centre left open.

    python3 tools/authoring/scenesticker_package.py gltf /tmp/frame.gltf
    build/ci/tools/glimmora/glimmora mesh import /tmp/frame.gltf examples/scenesticker/frame
    python3 tools/authoring/scenesticker_package.py scene /tmp/scene.json
    build/ci/tools/glimmora/glimmora bundle encode /tmp/scene.json examples/scenesticker/scene.bundle
    python3 tools/authoring/scenesticker_package.py package examples/scenesticker

The second step converts the glTF ring into the engine's mesh file (frame/frame.mesh, which the scene
names as ress:frame/frame.mesh); the fourth writes the scene bundle from its JSON form; the last
writes the package's config.json.
"""
import pathlib
import sys

import scene_json

BORDER = 0.2  # in view units: the view is two units wide
FRAME_COLOUR = (235, 178, 40)


def ring():
    """The frame: 8 corners (outer, then inner, counter-clockwise from the top left), 8 triangles."""
    outer, inner = 1.0, 1.0 - BORDER
    corners = [(-1, 1), (-1, -1), (1, -1), (1, 1)]
    positions = [(x * outer, y * outer, 0.0) for x, y in corners] + [(x * inner, y * inner, 0.0) for x, y in corners]
    indices = []
    for side in range(4):
        o0, o1 = side, (side + 1) % 4
        i0, i1 = 4 + side, 4 + (side + 1) % 4
        indices += [o0, o1, i0, i0, o1, i1]
    return positions, indices


def gltf(out):
    positions, indices = ring()
    scene_json.write_coloured_gltf(out, "frame", positions, indices, FRAME_COLOUR)


# ---- the scene bundle's JSON form (docs/formats.md, "JSON form") ----

SCENE = scene_json.Scene("5ce4e5ce0000000000000000%08x")


def scene(out):
    root = SCENE.node(2, "Root", {})
    root["ChildNodes"] = scene_json.table(
        camera=SCENE.node(3, "camera", {"#100": SCENE.transform(4, (0, 0, 1)), "#102": SCENE.camera(5)}),
        frame=SCENE.node(6, "frame", {"#100": SCENE.transform(7, (0, 0, 0)),
                                      "#101": SCENE.mesh_render(8, "ress:frame/frame.mesh")}))
    SCENE.write(out, "scenesticker", root)


def package(folder):
    scene_json.write_scene_config(folder)


if __name__ == "__main__":
    commands = {"gltf": gltf, "scene": scene, "package": package}
    if len(sys.argv) != 3 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    commands[sys.argv[1]](sys.argv[2])
