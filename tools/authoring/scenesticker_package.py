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
import base64
import json
import pathlib
import struct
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
    colour = tuple(c / 255.0 for c in FRAME_COLOUR) + (1.0,)
    data = b"".join(struct.pack("<3f", *p) for p in positions)
    data += b"".join(struct.pack("<4f", *colour) for _ in positions)
    data += b"".join(struct.pack("<H", i) for i in indices)
    count = len(positions)
    views, offset = [], 0
    for size in (12 * count, 16 * count, 2 * len(indices)):
        views.append({"buffer": 0, "byteOffset": offset, "byteLength": size})
        offset += size
    lo = [min(p[i] for p in positions) for i in range(3)]
    hi = [max(p[i] for p in positions) for i in range(3)]
    asset = {
        "asset": {"version": "2.0"},
        "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0, "name": "frame"}],
        "meshes": [{"name": "frame", "primitives": [{"attributes": {"POSITION": 0, "COLOR_0": 1}, "indices": 2}]}],
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
        "bufferViews": views,
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": count, "type": "VEC3", "min": lo, "max": hi},
                      {"bufferView": 1, "componentType": 5126, "count": count, "type": "VEC4"},
                      {"bufferView": 2, "componentType": 5123, "count": len(indices), "type": "SCALAR"}],
    }
    with open(out, "w") as f:
        json.dump(asset, f)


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
