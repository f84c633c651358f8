#!/usr/bin/env python3
"""Writes the eye-mask resources of the iris makeup layers, resources/documents/make_up (comm:
documents/make_up/), and the example editor makeup examples/makeuplayers.

Eye masks: per side a prefab (eyemask_l.prefab, eyemask_r.prefab) of one node whose makeup_base
behaviour (region 6, left eye, or 7, right eye) writes that eye region's mesh from the node's
recognition component every frame; its material (Mat/iris_left.mat, Mat/iris_right.mat) draws the
mask image (lut/eye_l_mask.png, lut/eye_r_mask.png: white, opaque inside an ellipse filling the image,
fading over its outer EDGE of the radius) over the region's box, in clip-space positions. The mask
camera draws them into makeup_mask.fbo, a 720 x 1280 RGBA target.

    python3 tools/authoring/makeup_layers_package.py gltf /tmp/eyemask.gltf
    build/dev/tools/glimmora/glimmora mesh import /tmp/eyemask.gltf resources/documents/make_up/eyemask
    python3 tools/authoring/makeup_layers_package.py prefabs /tmp/eyemask
    build/dev/tools/glimmora/glimmora bundle encode /tmp/eyemask_l.json resources/documents/make_up/eyemask_l.prefab
    build/dev/tools/glimmora/glimmora bundle encode /tmp/eyemask_r.json resources/documents/make_up/eyemask_r.prefab
    python3 tools/authoring/makeup_layers_package.py resources resources/documents/make_up

The mesh file only gives the renders a mesh to start from: the behaviour replaces it every frame.
"""
import base64
import json
import math
import pathlib
import struct
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import scene_json  # noqa: E402

MAKEUP_BASE = "comm:script/behavior/makeup/makeup_base.lua"
EDGE = 0.25
MASK_SIDE = 64
EYES = {"l": ("iris_left", 6), "r": ("iris_right", 7)}


def quad_gltf(out, name):
    positions = [(-1, 1, 0), (-1, -1, 0), (1, -1, 0), (1, 1, 0)]
    indices = [0, 1, 2, 0, 2, 3]
    data = b"".join(struct.pack("<3f", *p) for p in positions)
    data += b"".join(struct.pack("<H", i) for i in indices)
    asset = {
        "asset": {"version": "2.0"},
        "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0, "name": name}],
        "meshes": [{"name": name, "primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
        "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 48},
                        {"buffer": 0, "byteOffset": 48, "byteLength": 2 * len(indices)}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3",
                       "min": [-1, -1, 0], "max": [1, 1, 0]},
                      {"bufferView": 1, "componentType": 5123, "count": len(indices), "type": "SCALAR"}],
    }
    with open(out, "w") as f:
        json.dump(asset, f)


def recognition(scene, n):
    # Runs the face detector (Type 1: faces) on the camera frame.
    return {"__typename": "RecognitionComponent", "__reference_uuid": scene.static_id(n), "Enable": True,
            "Mode": 1.0, "Type": 1.0, "ShareCV": True, "Active": True}


def behaviour(scene, n, path, class_name, members):
    instance = dict({"__typename": class_name}, **members)
    return {"__typename": "ScriptComponent", "__reference_uuid": scene.static_id(n), "Active": True,
            "Instances": scene_json.table(**{path: instance})}


def layer_node(scene, n, name, mesh, material, script_path, class_name, members):
    components = {"#100": scene.transform(n + 1, (0, 0, 0)),
                  "#101": scene.mesh_render(n + 2, mesh, material),
                  "#102": recognition(scene, n + 3),
                  "#103": behaviour(scene, n + 4, script_path, class_name, members)}
    return scene.node(n, name, components)


def prefabs(prefix):
    for side, (config, region) in EYES.items():
        scene = scene_json.Scene("eyemask-%s-%%04d" % side)
        root = scene.node(2, "Root", {})
        node = layer_node(scene, 10, "eyemask_" + side, "comm:documents/make_up/eyemask/eyemask.mesh",
                          "comm:documents/make_up/Mat/%s.mat" % config, MAKEUP_BASE, "makeup_base",
                          {"MakeupType": float(region)})
        root["ChildNodes"] = scene_json.table(eyemask=node)
        scene.write("%s_%s.json" % (prefix, side), "eyemask_" + side, root)


def mask_rows():
    rows = []
    for y in range(MASK_SIDE):
        row = []
        for x in range(MASK_SIDE):
            dx = (x + 0.5) / MASK_SIDE * 2 - 1
            dy = (y + 0.5) / MASK_SIDE * 2 - 1
            r = math.hypot(dx, dy)
            a = max(0.0, min(1.0, (1.0 - r) / EDGE))
            row += [255, 255, 255, round(255 * a)]
        rows.append(row)
    return rows


MASK_MATERIAL = """// The eye mask of the %s iris layers: the mask image over the eye region's mesh, whose texture
// coordinates span the region's box, drawn as it is into the mask target.
#include "comm:documents/material/shaders/clipspace.shader"
#include "comm:documents/make_up/Mat/eye_mask.shader"
#include "comm:documents/material/shaders/outputs.shader"

#MATERIAL_DEFINE EyeMask
RENDER_QUEUE = TRANSPARENT
DRAW_MODE = { CULL_FACE_OFF, DEPTH_MASK_OFF, DEPTH_TEST_OFF }
VERTEX_SHADER = { "ClipSpacePosition" }
FRAGMENT_SHADER = { "EyeMask", "OutputColor" }
PARAMETERS = { _MaskInfo = %s }
#END_DEFINE
"""

MASK_SHADER = """// The mask image, premultiplied: white where the eye is, black elsewhere.
#FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _MaskInfo;

void EyeMask() {
  vec4 mask = texture(_MainTex, VARYING_TEXCOORD0);
  FRAGMENT_COLOR = vec4(mask.rgb * mask.a, 1.0);
}
"""


def resources(folder):
    folder = pathlib.Path(folder)
    (folder / "Mat").mkdir(parents=True, exist_ok=True)
    (folder / "lut").mkdir(parents=True, exist_ok=True)
    (folder / "makeup_mask.fbo").write_text(
        json.dumps({"size": [720, 1280], "color": ["PF_R8G8B8A8"]}) + "\n")
    (folder / "Mat" / "eye_mask.shader").write_text(MASK_SHADER)
    boxes = {"l": "140 426 360 415", "r": "500 426 360 415"}
    for side, (config, _) in EYES.items():
        name = "left" if side == "l" else "right"
        (folder / "Mat" / ("%s.mat" % config)).write_text(MASK_MATERIAL % (name, boxes[side]))
        (folder / "lut" / ("eye_%s_mask.png" % side)).write_bytes(
            scene_json.png(MASK_SIDE, MASK_SIDE, mask_rows(), colour_type=6))


if __name__ == "__main__":
    commands = {"gltf": lambda out: quad_gltf(out, "eyemask"), "prefabs": prefabs, "resources": resources}
    if len(sys.argv) != 3 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    commands[sys.argv[1]](sys.argv[2])
