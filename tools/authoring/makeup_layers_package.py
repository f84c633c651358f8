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

Example examples/makeuplayers: an editor makeup of four layers, loaded with the host entry
SetMakeupForType(1, path): lips (region 8, makeup_mark) tinted LIPS at LIPS_ALPHA, the left brow
(region 4, makeup_base) tinted BROW at BROW_ALPHA, and both irises (regions 9 and 10, makeup_mark)
tinted IRIS at IRIS_ALPHA times the eye mask the mask camera drew (its red, read where the fragment
lies in the view): colour = picture (1 - a) + tint a over each region's mesh.

    python3 tools/authoring/makeup_layers_package.py scene /tmp/layers.json
    build/dev/tools/glimmora/glimmora bundle encode /tmp/layers.json examples/makeuplayers/layers.bundle
    python3 tools/authoring/makeup_layers_package.py package examples/makeuplayers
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
MAKEUP_MARK = "comm:script/behavior/makeup/makeup_mark.lua"
LIPS, LIPS_ALPHA = (220, 30, 80), 0.7
BROW, BROW_ALPHA = (40, 200, 60), 0.7
IRIS, IRIS_ALPHA = (30, 90, 255), 0.8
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


LAYERS = [  # name, region, behaviour file, class, material
    ("lips", 8, MAKEUP_MARK, "makeup_mark", "ress:lips.material"),
    ("brow_left", 4, MAKEUP_BASE, "makeup_base", "ress:brow.material"),
    ("iris_left", 9, MAKEUP_MARK, "makeup_mark", "ress:iris.material"),
    ("iris_right", 10, MAKEUP_MARK, "makeup_mark", "ress:iris.material"),
]


def scene(out):
    layers = scene_json.Scene("makeuplayers-%04d")
    root = layers.node(2, "Root", {})
    children = {}
    for i, (name, region, path, class_name, material) in enumerate(LAYERS):
        children[name] = layer_node(layers, 10 * (i + 1), name, "comm:documents/make_up/eyemask/eyemask.mesh",
                                    material, path, class_name, {"MakeupType": float(region)})
    root["ChildNodes"] = scene_json.table(**children)
    layers.write(out, "makeuplayers", root)


TINT_MATERIAL = """// The %s layer of the example: %s at its alpha over the region's mesh.
#include "comm:documents/material/shaders/transform.shader"
#include "ress:layers.shader"
#include "comm:documents/material/shaders/outputs.shader"

#MATERIAL_DEFINE %s
RENDER_QUEUE = TRANSPARENT
ALPAH_MODE = { ALPAH_BLEND, SRC_ALPHA, ONE_MINUS_SRC_ALPHA }
DRAW_MODE = { CULL_FACE_OFF, DEPTH_MASK_OFF, DEPTH_TEST_OFF }
VERTEX_SHADER = { "%s" }
FRAGMENT_SHADER = { "%s", "OutputColor" }
PARAMETERS = { TINT = %s }
#END_DEFINE
"""

LAYERS_SHADER = """// The example's layers: a flat tint, and the iris tint kept to the eye mask.
#VERTEX
// The place in the view (0..1, from the bottom left) rides in the colour.
void ViewPosition() {
  gl_Position = MATRIX_MVP * vec4(ATTRIBUTE_POSITION, 1.0);
  VARYING_TEXCOORD0 = ATTRIBUTE_TEXCOORD0;
  VARYING_COLOR0 = vec4(gl_Position.xy / gl_Position.w * 0.5 + 0.5, 0.0, 1.0);
}

#FRAGMENT
uniform vec4 TINT;
uniform sampler2D _MaskMap;

void Tint() {
  FRAGMENT_COLOR = TINT;
}

void MaskedTint() {
  FRAGMENT_COLOR = vec4(TINT.rgb, TINT.a * texture(_MaskMap, VARYING_COLOR0.xy).r);
}
"""


def tint(colour, alpha):
    return " ".join("%.6f" % (c / 255.0) for c in colour) + " %g" % alpha


def package(folder):
    folder = pathlib.Path(folder)
    (folder / "config.json").write_text(json.dumps({"scene": "ress:layers.bundle"}, indent=2) + "\n")
    (folder / "layers.shader").write_text(LAYERS_SHADER)
    (folder / "lips.material").write_text(
        TINT_MATERIAL % ("lips", "LIPS", "LipsTint", "TransformPosition", "Tint", tint(LIPS, LIPS_ALPHA)))
    (folder / "brow.material").write_text(
        TINT_MATERIAL % ("left brow", "BROW", "BrowTint", "TransformPosition", "Tint", tint(BROW, BROW_ALPHA)))
    (folder / "iris.material").write_text(
        TINT_MATERIAL % ("iris", "IRIS", "IrisTint", "ViewPosition", "MaskedTint", tint(IRIS, IRIS_ALPHA)))


if __name__ == "__main__":
    commands = {"gltf": lambda out: quad_gltf(out, "eyemask"), "prefabs": prefabs, "resources": resources,
                "scene": scene, "package": package}
    if len(sys.argv) != 3 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    commands[sys.argv[1]](sys.argv[2])
