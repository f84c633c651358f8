#!/usr/bin/env python3
"""Writes the example package examples/facemesh: a painted mask on the face tracker's face mesh,
which FacemeshBehavior fits to the recorded face and places at the tracked head pose every frame.

The mesh is the tracker's own (src/detection/face_mesh/face_mesh.cpp): 1040 vertices in the head
model's frame (metres; x to the image's right, y up, z out of the face), 40 columns by 26 rows over
the front half of an ellipsoid, row 0 at the chin, with five named vertices moved onto places of the
face (counted from 1: the mouth 683, the left eye 315, the right eye 1000, the forehead 407 and the
nose tip 580, on the head model's nose point). A package's mesh must hold the tracker's vertex count
in the tracker's order: the behaviour writes the tracked positions vertex by vertex. The triangles are
the grid's quads, less those touching the mouth, eye and forehead vertices (moved far from their grid
places, they would draw as spikes); the nose tip lies next to its grid place and keeps its quads.

Texture coordinates map the mask texture flat onto the face, seen from the front: u = 0.5 + x / U_SPAN,
v = 0.5 - (y - NOSE_Y) / V_SPAN (an image's first row is v = 0), so the texture's middle lies on the
nose tip. The texture (mask.png, TEXTURE_SIDE square, upright as the face shows it) is the mask
colour with brows, a mouth and a bright nose tip: an ellipse of NOSE_COLOUR about the middle,
NOSE_HALF metres wide and high on the face.

The scene: a camera at the origin looking down -z (perspective, a vertical view of 60 degrees, as the
tracker's pinhole), a node "detector" with a recognition component finding faces (Type 1, cvFace),
and a node "mask" drawing the mesh through mask.material (the texture, unlit, both sides) with a
script component holding FacemeshBehavior (camera and recognition naming the two).

    python3 tools/authoring/facemesh_package.py gltf /tmp/facemesh
    build/ci/tools/glimmora/glimmora mesh import /tmp/facemesh/facemesh.gltf examples/facemesh/mesh
    python3 tools/authoring/facemesh_package.py scene /tmp/facemesh.json
    build/ci/tools/glimmora/glimmora bundle encode /tmp/facemesh.json examples/facemesh/scene.bundle
    python3 tools/authoring/facemesh_package.py package examples/facemesh
"""
import base64
import json
import math
import pathlib
import struct

import scene_json

COLUMNS, ROWS = 40, 26
HALF_WIDTH, HALF_HEIGHT, DEPTH = 0.075, 0.11, 0.09  # the ellipsoid's half axes
CENTRE_Y, CENTRE_Z = 0.0, -0.03
NOSE = (0.0, 0.017, 0.0633)  # the head model's nose point (landmark 46, from 0)
NAMED = {683: (0.0, -0.028, 0.05), 315: (-0.0293, 0.0454, 0.0282), 1000: (0.0293, 0.0454, 0.0282),
         407: (0.0, 0.085, 0.045), 580: NOSE}
NOSE_VERTEX = 580
FAR_MOVED = (683, 315, 1000, 407)  # vertices whose quads are left out
U_SPAN, V_SPAN, NOSE_Y = 0.16, 0.26, NOSE[1]
TEXTURE_SIDE = 256
MASK_COLOUR, BROW_COLOUR, MOUTH_COLOUR, NOSE_COLOUR = (70, 110, 200), (40, 60, 130), (150, 40, 90), (20, 235, 60)
NOSE_HALF = (0.006, 0.005)  # metres on the face: the painted tip's half width and half height
MATERIAL = "ress:mask.material"
FACEMESH_BEHAVIOR = "scrs:behavior/facemesh_behavior"
SCENE = scene_json.Scene("fac3e5000000000000000000%08x")
CAMERA, RECOGNITION = 5, 12


def vertices():
    """The tracker's face mesh, vertex k (from 1) at index k - 1."""
    out = []
    for row in range(ROWS):
        polar = math.pi * (0.1 + 0.8 * row / (ROWS - 1))
        for column in range(COLUMNS):
            around = math.pi * (0.05 + 0.9 * column / (COLUMNS - 1))
            ring = math.sin(polar)
            out.append((-HALF_WIDTH * ring * math.cos(around), CENTRE_Y - HALF_HEIGHT * math.cos(polar),
                        CENTRE_Z + DEPTH * ring * math.sin(around)))
    for number, at in NAMED.items():
        out[number - 1] = at
    return out


def uv(position):
    x, y, _ = position
    return (0.5 + x / U_SPAN, 0.5 - (y - NOSE_Y) / V_SPAN)


def triangles():
    """Two triangles a grid quad (0-based indices), facing +z, less the quads of the far-moved vertices."""
    left_out = {n - 1 for n in FAR_MOVED}
    indices = []
    for row in range(ROWS - 1):
        for column in range(COLUMNS - 1):
            a = row * COLUMNS + column
            b, c, d = a + 1, a + COLUMNS, a + COLUMNS + 1
            if left_out & {a, b, c, d}:
                continue
            indices += [a, c, b, b, c, d]
    return indices


def gltf(folder):
    positions = vertices()
    coordinates = [uv(p) for p in positions]
    indices = triangles()
    count = len(positions)
    data = b"".join(struct.pack("<3f", *p) for p in positions)
    data += b"".join(struct.pack("<2f", *t) for t in coordinates)
    data += b"".join(struct.pack("<H", i) for i in indices)
    views, offset = [], 0
    for size in (12 * count, 8 * count, 2 * len(indices)):
        views.append({"buffer": 0, "byteOffset": offset, "byteLength": size})
        offset += size
    lo = [min(p[i] for p in positions) for i in range(3)]
    hi = [max(p[i] for p in positions) for i in range(3)]
    asset = {
        "asset": {"version": "2.0"},
        "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0, "name": "facemesh"}],
        "meshes": [{"name": "facemesh",
                    "primitives": [{"attributes": {"POSITION": 0, "TEXCOORD_0": 1}, "indices": 2}]}],
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
        "bufferViews": views,
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": count, "type": "VEC3", "min": lo, "max": hi},
                      {"bufferView": 1, "componentType": 5126, "count": count, "type": "VEC2"},
                      {"bufferView": 2, "componentType": 5123, "count": len(indices), "type": "SCALAR"}],
    }
    pathlib.Path(folder).mkdir(parents=True, exist_ok=True)
    (pathlib.Path(folder) / "facemesh.gltf").write_text(json.dumps(asset))


def texel_colour(u, v):
    """The mask texture at (u, v): the nose tip in the middle, two brows above it, a mouth below, the
    mask colour elsewhere."""
    x, y = (u - 0.5) * U_SPAN, (0.5 - v) * V_SPAN  # metres on the face from the nose tip
    if (x / NOSE_HALF[0]) ** 2 + (y / NOSE_HALF[1]) ** 2 <= 1.0:
        return NOSE_COLOUR
    if 0.006 < abs(x) < 0.05 and abs(y - 0.045) < 0.006:
        return BROW_COLOUR
    if abs(x) < 0.022 and abs(y + 0.045) < 0.005:
        return MOUTH_COLOUR
    return MASK_COLOUR


def texture():
    rows = []
    for j in range(TEXTURE_SIDE):
        row = []
        for i in range(TEXTURE_SIDE):
            row += texel_colour((i + 0.5) / TEXTURE_SIDE, (j + 0.5) / TEXTURE_SIDE)
        rows.append(row)
    return scene_json.png(TEXTURE_SIDE, TEXTURE_SIDE, rows)


def reference(n):
    return {"__typename": "reference", "refid": SCENE.static_id(n)}


def scene(out):
    camera = SCENE.camera(CAMERA)
    camera.update({"ProjectionType": 1.0, "Fov": 60.0, "Near": 0.01, "Far": 10.0})
    recognition = {"__typename": "RecognitionComponent", "__reference_uuid": SCENE.static_id(RECOGNITION),
                   "Enable": True, "Mode": 1.0, "Type": 1.0, "ShareCV": True, "Active": True}
    render = SCENE.mesh_render(22, "ress:mesh/facemesh.mesh", MATERIAL,
                               {"TEXTURE_DIFFUSE": {"__typename": "TextureEntity", "Path": "ress:mask.png"}})
    behaviour = {"__typename": "ScriptComponent", "__reference_uuid": SCENE.static_id(23), "Active": True,
                 "Instances": scene_json.table(**{FACEMESH_BEHAVIOR: {
                     "__typename": "FacemeshBehavior", "camera": reference(CAMERA),
                     "recognition": reference(RECOGNITION)}})}
    root = SCENE.node(2, "Root", {})
    root["ChildNodes"] = scene_json.table(
        camera=SCENE.node(3, "camera", {"#100": SCENE.transform(4, (0, 0, 0)), "#102": camera}),
        detector=SCENE.node(10, "detector", {"#100": SCENE.transform(11, (0, 0, 0)), "#101": recognition}),
        mask=SCENE.node(20, "mask", {"#100": SCENE.transform(21, (0, 0, -0.5)), "#101": render,
                                     "#102": behaviour}))
    SCENE.write(out, "facemesh", root)


MATERIAL_TEXT = """// The example's mask: TEXTURE_DIFFUSE on the face mesh, unlit, both sides, over the camera picture.
#include "comm:documents/material/shaders/transform.shader"
#include "ress:mask.shader"
#include "comm:documents/material/shaders/outputs.shader"

#MATERIAL_DEFINE FaceMask
RENDER_QUEUE = OPAQUE
COLOR_MASK = COLOR_RGBA
ALPAH_MODE = { ALPAH_OFF }
DRAW_MODE = { CULL_FACE_OFF, DEPTH_MASK_ON, DEPTH_TEST_ON, DEPTH_FUNCTION_LEQUAL }
STENCIL_MODE = { STENCIL_OFF }
VERTEX_SHADER = { "TransformPosition" }
FRAGMENT_SHADER = { "MaskDiffuse", "OutputColor" }
#END_DEFINE
"""

SHADER_TEXT = """// Fragment parts: the mask texture as it is painted.
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;

void MaskDiffuse() {
  FRAGMENT_COLOR = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0);
}
"""


def package(folder):
    folder = pathlib.Path(folder)
    scene_json.write_scene_config(folder)
    (folder / "mask.png").write_bytes(texture())
    (folder / "mask.material").write_text(MATERIAL_TEXT)
    (folder / "mask.shader").write_text(SHADER_TEXT)


if __name__ == "__main__":
    scene_json.run_commands(__doc__, gltf=gltf, scene=scene, package=package)
