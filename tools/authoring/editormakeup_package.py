#!/usr/bin/env python3
"""Writes the example editor makeup examples/editormakeup: a lips makeup made in the effect editor as
one scene bundle, loaded with the host entry SetMakeupForType(5, path) (5: lips) and faded with
SetStrengthForType(5, strength).

The bundle holds no camera: the runtime's shared makeup camera (docs:makeup/camera/scene.json, an
orthographic view two units wide and high over the EditorMakeUp layer's image) draws it. It holds one
tinted quad, x from -0.4 to 0.4 and y from -0.5 to -0.2 in view units (pixels 0.3 W to 0.7 W across,
0.6 H to 0.75 H down), drawn over the picture with the package's tint material: TINT blended at
alpha TINT_ALPHA times the makeup strength "_Strength" (1 until the host sets one):
colour = picture (1 - a) + TINT a.

    python3 tools/authoring/editormakeup_package.py gltf /tmp/lips.gltf
    build/dev/tools/glimmora/glimmora mesh import /tmp/lips.gltf examples/editormakeup/lips
    python3 tools/authoring/editormakeup_package.py scene /tmp/lips.json
    build/dev/tools/glimmora/glimmora bundle encode /tmp/lips.json examples/editormakeup/lips.bundle
    python3 tools/authoring/editormakeup_package.py package examples/editormakeup
"""
import base64
import json
import pathlib
import struct
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import scene_json  # noqa: E402
from scenesticker_package import SCENE  # noqa: E402

LEFT, RIGHT, BOTTOM, TOP = -0.4, 0.4, -0.5, -0.2
TINT = (220, 30, 80)
TINT_ALPHA = 0.8


def gltf(out):
    positions = [(LEFT, TOP, 0), (LEFT, BOTTOM, 0), (RIGHT, BOTTOM, 0), (RIGHT, TOP, 0)]
    indices = [0, 1, 2, 0, 2, 3]
    data = b"".join(struct.pack("<3f", *p) for p in positions)
    data += b"".join(struct.pack("<H", i) for i in indices)
    views = [{"buffer": 0, "byteOffset": 0, "byteLength": 48},
             {"buffer": 0, "byteOffset": 48, "byteLength": 2 * len(indices)}]
    asset = {
        "asset": {"version": "2.0"},
        "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0, "name": "lips"}],
        "meshes": [{"name": "lips", "primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
        "bufferViews": views,
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3",
                       "min": [LEFT, BOTTOM, 0], "max": [RIGHT, TOP, 0]},
                      {"bufferView": 1, "componentType": 5123, "count": len(indices), "type": "SCALAR"}],
    }
    with open(out, "w") as f:
        json.dump(asset, f)


def scene(out):
    root = SCENE.node(2, "Root", {})
    lips = {"#100": SCENE.transform(4, (0, 0, 0)), "#101": SCENE.mesh_render(5, "ress:lips/lips.mesh", "ress:tint.material")}
    root["ChildNodes"] = scene_json.table(lips=SCENE.node(3, "lips", lips))
    SCENE.write(out, "lips", root)


MATERIAL = """// The lips tint of the example editor makeup: TINT at TINT's alpha times the makeup strength.
#include "comm:documents/material/shaders/transform.shader"
#include "ress:tint.shader"
#include "comm:documents/material/shaders/outputs.shader"

#MATERIAL_DEFINE LipsTint
RENDER_QUEUE = TRANSPARENT
ALPAH_MODE = { ALPAH_BLEND, SRC_ALPHA, ONE_MINUS_SRC_ALPHA }
DRAW_MODE = { CULL_FACE_OFF, DEPTH_MASK_OFF, DEPTH_TEST_OFF }
VERTEX_SHADER = { "TransformPosition" }
FRAGMENT_SHADER = { "Tint", "OutputColor" }
PARAMETERS = { TINT = %s, _Strength = 1 }
#END_DEFINE
"""

SHADER = """// A flat tint whose alpha the makeup strength scales.
#FRAGMENT
uniform vec4 TINT;
uniform float _Strength;

void Tint() {
  FRAGMENT_COLOR = vec4(TINT.rgb, TINT.a * clamp(_Strength, 0.0, 1.0));
}
"""


def package(folder):
    folder = pathlib.Path(folder)
    (folder / "config.json").write_text(json.dumps({"scene": "ress:lips.bundle"}, indent=2) + "\n")
    tint = " ".join("%.6f" % (c / 255.0) for c in TINT) + " %g" % TINT_ALPHA
    (folder / "tint.material").write_text(MATERIAL % tint)
    (folder / "tint.shader").write_text(SHADER)


if __name__ == "__main__":
    commands = {"gltf": gltf, "scene": scene, "package": package}
    if len(sys.argv) != 3 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    commands[sys.argv[1]](sys.argv[2])
