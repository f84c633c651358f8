#!/usr/bin/env python3
"""Writes the example stylish filter examples/stylish: a duotone made in the effect editor as one scene
bundle, loaded with the host entry LoadStylishFilter.

The scene holds one camera without a render target of its own, at (0, 0, 1) looking down -z with an
orthographic view two units wide and high (the runtime makes it draw into the filter's output after
the Stylish layer), and one quad from -1 to 1 that fills the view, drawn after the picture quad
(render order 1) with the package's duotone material. The material samples the image before the
filter by its device-texture name "LAST_QUEUE_TEXTURE" (the runtime binds it to the Stylish layer's
image) and maps its luminance l = 0.299 r + 0.587 g + 0.114 b onto the line from DARK to LIGHT:
colour = DARK + l (LIGHT - DARK).

    python3 tools/authoring/stylish_package.py gltf /tmp/duotone.gltf
    build/dev/tools/glimmora/glimmora mesh import /tmp/duotone.gltf examples/stylish/duotone
    python3 tools/authoring/stylish_package.py scene /tmp/stylish.json
    build/dev/tools/glimmora/glimmora bundle encode /tmp/stylish.json examples/stylish/scene.bundle
    python3 tools/authoring/stylish_package.py package examples/stylish

The quad's texture coordinates run from (0, 0) at the bottom left to (1, 1) at the top right, as the
layer images lie in their targets.
"""
import base64
import json
import pathlib
import struct
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from scene_json import table  # noqa: E402
from scenesticker_package import SCENE  # noqa: E402

DARK = (40, 20, 90)
LIGHT = (250, 215, 120)


def gltf(out):
    positions = [(-1, 1, 0), (-1, -1, 0), (1, -1, 0), (1, 1, 0)]
    uvs = [(0, 1), (0, 0), (1, 0), (1, 1)]
    indices = [0, 1, 2, 0, 2, 3]
    data = b"".join(struct.pack("<3f", *p) for p in positions)
    data += b"".join(struct.pack("<2f", *t) for t in uvs)
    data += b"".join(struct.pack("<H", i) for i in indices)
    views, offset = [], 0
    for size in (12 * 4, 8 * 4, 2 * len(indices)):
        views.append({"buffer": 0, "byteOffset": offset, "byteLength": size})
        offset += size
    asset = {
        "asset": {"version": "2.0"},
        "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0, "name": "duotone"}],
        "meshes": [{"name": "duotone", "primitives": [{"attributes": {"POSITION": 0, "TEXCOORD_0": 1},
                                                        "indices": 2}]}],
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
        "bufferViews": views,
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3",
                       "min": [-1, -1, 0], "max": [1, 1, 0]},
                      {"bufferView": 1, "componentType": 5126, "count": 4, "type": "VEC2"},
                      {"bufferView": 2, "componentType": 5123, "count": len(indices), "type": "SCALAR"}],
    }
    with open(out, "w") as f:
        json.dump(asset, f)


def duotone_render(n):
    material = "ress:duotone.material"
    layer_image = {"__typename": "TextureEntity", "__reference_uuid": SCENE.static_id(n + 1),
                   "ReferenceName": "LAST_QUEUE_TEXTURE"}
    # The material in its first form: its source and the parameters set on it.
    return {"__typename": "RenderComponent", "__reference_uuid": SCENE.static_id(n), "Sequence": 0.0,
            "RenderOrder": 1.0, "RenderMode": 0.0, "RenderProperty": 5.0, "ResourceType": 0.0,
            "MaterialEntities": table(**{"#1": {
                "__typename": "MaterialEntity", "__reference_uuid": SCENE.static_id(n + 2), "Path": material,
                "SourceMetadata": table(**{"#1": {"__typename": "PathMetadata", "Path": material}}),
                "ParameterList": table(TEXTURE_DIFFUSE=layer_image)}}),
            "MeshPath": "ress:duotone/duotone.mesh", "Active": True}


def scene(out):
    root = SCENE.node(2, "Root", {})
    root["ChildNodes"] = table(
        camera=SCENE.node(3, "camera", {"#100": SCENE.transform(4, (0, 0, 1)), "#102": SCENE.camera(5)}),
        duotone=SCENE.node(6, "duotone", {"#100": SCENE.transform(7, (0, 0, 0)), "#101": duotone_render(8)}))
    SCENE.write(out, "stylish", root)


def colour(rgb):
    return " ".join("%.6f" % (c / 255.0) for c in rgb) + " 1"


MATERIAL = """// The duotone of the example stylish filter: the image before it, by luminance, from DARK to LIGHT.
#include "comm:documents/material/shaders/transform.shader"
#include "ress:duotone.shader"
#include "comm:documents/material/shaders/outputs.shader"

#MATERIAL_DEFINE Duotone
RENDER_QUEUE = OPAQUE
ALPAH_MODE = { ALPAH_OFF }
DRAW_MODE = { CULL_FACE_OFF, DEPTH_MASK_OFF, DEPTH_TEST_OFF }
VERTEX_SHADER = { "TransformPosition" }
FRAGMENT_SHADER = { "Duotone", "OutputColor" }
PARAMETERS = { DUOTONE_DARK = %s, DUOTONE_LIGHT = %s }
#END_DEFINE
"""

SHADER = """// The duotone: the luminance of TEXTURE_DIFFUSE between two colours.
#FRAGMENT
uniform sampler2D TEXTURE_DIFFUSE;
uniform vec4 DUOTONE_DARK;
uniform vec4 DUOTONE_LIGHT;

void Duotone() {
  vec3 picture = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0).rgb;
  float luminance = dot(picture, vec3(0.299, 0.587, 0.114));
  FRAGMENT_COLOR = vec4(mix(DUOTONE_DARK.rgb, DUOTONE_LIGHT.rgb, luminance), 1.0);
}
"""


def package(folder):
    folder = pathlib.Path(folder)
    (folder / "config.json").write_text(json.dumps({"scene": "ress:scene.bundle"}, indent=2) + "\n")
    (folder / "duotone.material").write_text(MATERIAL % (colour(DARK), colour(LIGHT)))
    (folder / "duotone.shader").write_text(SHADER)


if __name__ == "__main__":
    commands = {"gltf": gltf, "scene": scene, "package": package}
    if len(sys.argv) != 3 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    commands[sys.argv[1]](sys.argv[2])
