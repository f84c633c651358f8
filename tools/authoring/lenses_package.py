#!/usr/bin/env python3
"""Writes the example contact lenses examples/lenses: an editor makeup of coloured lenses on both eyes
of the first person, loaded with the host entry SetMakeupForType(5, path) and faded with
SetStrengthForType(5, strength); the irises come from the host's iris detection (glimmora render
--iris examples/recordings/face-walk/iris.txt).

The scene (lenses.bundle) holds one node, whose opacity group (CosmeticAlpha) scales the lenses'
Opacity by the makeup strength (the editor scene hands the strength to the first of its nodes that
carries a group), and below it:
- the input-frame quad (InputFrameQuadControl): the layer's picture drawn over the whole view, as
  the editor and desktops show it beneath the lenses;
- the eye-opening mask (CosmeticContactLensesMask): both eyes' openings of up to three faces, drawn
  white into the scene's eye mask target, which the lens material reads under the name
  COSMETIC_LENSES_MASK;
- a left and a right lens (CosmeticContactLenses, Type 0 and 1, PeopleID 1, BlendMode 1 Normal,
  Opacity 1, RadiusScale 1): each a 19-vertex patch the behaviour moves onto its iris outline every
  frame, drawn with the package's lens material: LENS at the lens's opacity, inside the eye mask only:
  colour = picture (1 - a) + LENS a, a = Opacity x strength x mask.

    python3 tools/authoring/lenses_package.py gltf /tmp/lens_patch.gltf
    build/dev/tools/glimmora/glimmora mesh import /tmp/lens_patch.gltf examples/lenses/patch
    python3 tools/authoring/lenses_package.py scene /tmp/lenses.json
    build/dev/tools/glimmora/glimmora bundle encode /tmp/lenses.json examples/lenses/lenses.bundle
    python3 tools/authoring/lenses_package.py package examples/lenses
"""
import base64
import json
import math
import pathlib
import struct
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import scene_json  # noqa: E402

LENS = (40, 200, 90)
LENSES = "comm:script/behavior/cosmetic_contact_lenses/cosmetic_contact_lenses.lua"
MASK = "comm:script/behavior/cosmetic_contact_lenses/cosmetic_contact_lenses_mask.lua"
ALPHA = "comm:script/behavior/cosmetic_contact_lenses/cosmetic_alpha.lua"
INPUT_QUAD = "comm:script/behavior/cosmetic_contact_lenses/input_frame_quad_control.lua"
QUAD_MESH = "comm:documents/make_up/eyemask/eyemask.mesh"
MASK_MATERIAL = "comm:documents/make_up/Mat/contact_lens_mask.material"
MASK_NAME = "COSMETIC_LENSES_MASK"
SCENE = scene_json.Scene("lenses-%04d")


def patch_vertices():
    """The 19 vertices of a lens patch: vertex 2 at the centre of the lens picture, the outline
    vertices (eye points 1, 18, then 2 to 17 on vertices 0, 1, 3 to 18) round its rim."""
    texcoords = [None] * 19
    texcoords[2] = (0.5, 0.5)
    for point in range(1, 19):
        vertex = 0 if point == 1 else 1 if point == 18 else point + 1
        angle = 2 * math.pi * (point - 1) / 18
        texcoords[vertex] = (0.5 + 0.5 * math.cos(angle), 0.5 + 0.5 * math.sin(angle))
    return texcoords


def gltf(out):
    texcoords = patch_vertices()
    positions = [(0.0, 0.0, 0.0)] * 19
    indices = [0, 1, 2]  # the behaviour draws its own fan
    data = b"".join(struct.pack("<3f", *p) for p in positions)
    data += b"".join(struct.pack("<2f", *t) for t in texcoords)
    data += b"".join(struct.pack("<H", i) for i in indices)
    views = [{"buffer": 0, "byteOffset": 0, "byteLength": 12 * 19},
             {"buffer": 0, "byteOffset": 12 * 19, "byteLength": 8 * 19},
             {"buffer": 0, "byteOffset": 20 * 19, "byteLength": 2 * len(indices)}]
    asset = {
        "asset": {"version": "2.0"},
        "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0, "name": "patch"}],
        "meshes": [{"name": "patch", "primitives": [{"attributes": {"POSITION": 0, "TEXCOORD_0": 1},
                                                      "indices": 2}]}],
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
        "bufferViews": views,
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 19, "type": "VEC3",
                       "min": [0, 0, 0], "max": [0, 0, 0]},
                      {"bufferView": 1, "componentType": 5126, "count": 19, "type": "VEC2"},
                      {"bufferView": 2, "componentType": 5123, "count": len(indices), "type": "SCALAR"}],
    }
    with open(out, "w") as f:
        json.dump(asset, f)


def behaviour(n, path, class_name, members):
    instance = dict({"__typename": class_name}, **members)
    return {"__typename": "ScriptComponent", "__reference_uuid": SCENE.static_id(n), "Active": True,
            "Instances": scene_json.table(**{path: instance})}


def drawn_node(n, name, mesh, material, inputs, order, script):
    render = SCENE.mesh_render(n + 2, mesh, material, inputs)
    render["RenderOrder"] = float(order)
    components = {"#100": SCENE.transform(n + 1, (0, 0, 0)), "#101": render, "#102": script(n + 3)}
    return SCENE.node(n, name, components)


def lens(n, name, side):
    inputs = {"TEXTURE_BASE": scene_json.named_texture("LAST_QUEUE_TEXTURE"),
              "TEXTURE_MASK": scene_json.named_texture(MASK_NAME)}
    members = {"FaceDetection": True, "IrisDetection": True, "UseVideoTexture": True, "Type": float(side),
               "PeopleID": 1.0, "Opacity": 1.0, "RadiusScale": 1.0, "BlendMode": 1.0}
    return drawn_node(n, name, "ress:patch/patch.mesh", "ress:lens.material", inputs, 3,
                      lambda m: behaviour(m, LENSES, "CosmeticContactLenses", members))


def scene(out):
    root = SCENE.node(2, "Root", {})
    group = SCENE.node(5, "lenses", {"#100": SCENE.transform(3, (0, 0, 0)),
                                     "#101": behaviour(4, ALPHA, "CosmeticAlpha", {})})
    frame_inputs = {"TEXTURE_DIFFUSE": scene_json.named_texture("LAST_QUEUE_TEXTURE")}
    children = {
        "inputframe": drawn_node(10, "inputframe", QUAD_MESH, "ress:inputframe.material", frame_inputs, 1,
                                 lambda m: behaviour(m, INPUT_QUAD, "InputFrameQuadControl", {})),
        "eyemask": drawn_node(20, "eyemask", QUAD_MESH, MASK_MATERIAL, None, 2,
                              lambda m: behaviour(m, MASK, "CosmeticContactLensesMask",
                                                  {"FaceDetection": True, "IrisDetection": True,
                                                   "UseVideoTexture": True})),
        "lens_left": lens(30, "lens_left", 0),
        "lens_right": lens(40, "lens_right", 1),
    }
    group["ChildNodes"] = scene_json.table(**children)
    root["ChildNodes"] = scene_json.table(lenses=group)
    SCENE.write(out, "lenses", root)


SHADER = """// The example's lens and input frame. The lens is the colour LENS_COLOUR blended with the picture
// beneath (TEXTURE_BASE) by BLEND_MODE, lying over it by BLEND_OPACITY times the eye mask
// (TEXTURE_MASK, read where the fragment lies on the view). The input frame is TEXTURE_DIFFUSE over
// the whole view.
#VERTEX
out vec2 VARYING_VIEWUV;

void ViewQuad() {
  gl_Position = vec4(ATTRIBUTE_POSITION.xy, 0.0, 1.0);
  VARYING_VIEWUV = ATTRIBUTE_POSITION.xy * 0.5 + 0.5;
}

#FRAGMENT
uniform vec4 LENS_COLOUR;
in vec2 VARYING_VIEWUV;

void TintedLens() {
  vec3 base = texture(TEXTURE_BASE, VARYING_SCREENUV).rgb;
  float mask = texture(TEXTURE_MASK, VARYING_SCREENUV).r;
  float weight = clamp(BLEND_OPACITY, 0.0, 1.0) * LENS_COLOUR.a * mask;
  FRAGMENT_COLOR = vec4(BlendByMode(base, LENS_COLOUR.rgb, BLEND_MODE), weight);
}

void InputFrame() {
  FRAGMENT_COLOR = vec4(texture(TEXTURE_DIFFUSE, VARYING_VIEWUV).rgb, 1.0);
}
"""

LENS_MATERIAL = """// The example's lens: LENS_COLOUR inside the eye mask, by the lens's blend mode and opacity.
#include "comm:documents/material/shaders/blend.shader"
#include "comm:documents/make_up/Mat/contact_lens.shader"
#include "ress:lenses.shader"
#include "comm:documents/material/shaders/outputs.shader"

#MATERIAL_DEFINE TintedLens
RENDER_QUEUE = TRANSPARENT
COLOR_MASK = COLOR_RGBA
ALPAH_MODE = { ALPAH_BLEND, SRC_ALPHA, ONE_MINUS_SRC_ALPHA, ZERO, ONE }
DRAW_MODE = { CULL_FACE_OFF, DEPTH_MASK_OFF, DEPTH_TEST_OFF }
STENCIL_MODE = { STENCIL_OFF }
VERTEX_SHADER = { "LensPosition" }
FRAGMENT_SHADER = { "TintedLens", "OutputColor" }
PARAMETERS = { BLEND_MODE = 1, BLEND_OPACITY = 1, LENS_COLOUR = %s 1 }
#END_DEFINE
"""

FRAME_MATERIAL = """// The example's input frame: the layer's picture over the whole view.
#include "comm:documents/material/shaders/blend.shader"
#include "comm:documents/make_up/Mat/contact_lens.shader"
#include "ress:lenses.shader"
#include "comm:documents/material/shaders/outputs.shader"

#MATERIAL_DEFINE InputFrame
RENDER_QUEUE = OPAQUE
COLOR_MASK = COLOR_RGBA
ALPAH_MODE = { ALPAH_OFF }
DRAW_MODE = { CULL_FACE_OFF, DEPTH_MASK_OFF, DEPTH_TEST_OFF }
STENCIL_MODE = { STENCIL_OFF }
VERTEX_SHADER = { "ViewQuad" }
FRAGMENT_SHADER = { "InputFrame", "OutputColor" }
#END_DEFINE
"""


def package(folder):
    folder = pathlib.Path(folder)
    (folder / "config.json").write_text(json.dumps({"scene": "ress:lenses.bundle"}, indent=2) + "\n")
    (folder / "lenses.shader").write_text(SHADER)
    (folder / "lens.material").write_text(LENS_MATERIAL % " ".join("%.6f" % (c / 255.0) for c in LENS))
    (folder / "inputframe.material").write_text(FRAME_MATERIAL)


if __name__ == "__main__":
    scene_json.run_commands(__doc__, gltf=gltf, scene=scene, package=package)
