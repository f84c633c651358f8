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

def static_id(n):
    return "5ce4e5ce0000000000000000%08x" % n


def vector(kind, **parts):
    return dict({"__typename": kind}, **{k: float(v) for k, v in parts.items()})


def table(**entries):
    return dict({"__typename": "table"}, **entries)


def transform(n, position):
    x, y, z = position
    return {"__typename": "TransformComponent", "__reference_uuid": static_id(n),
            "LocalPosition": vector("vector3", x=x, y=y, z=z),
            "LocalRotation": vector("Quaternion", x=0, y=0, z=0, w=1),
            "LocalScale": vector("vector3", x=1, y=1, z=1), "Active": True}


def node(n, name, components):
    return {"__typename": "Node", "__reference_uuid": static_id(n), "Name": name, "Active": True, "Layer": "1",
            "Components": table(**components), "ChildNodes": table(), "Version": 2.0}


def camera(n):
    # ProjectionType 2: orthographic.
    return {"__typename": "CameraComponent", "__reference_uuid": static_id(n), "Sequence": 0.0,
            "SequenceCulling": False, "LayerMask": "18446744073709551615",
            "ClearColor": vector("Color", r=0, g=0, b=0, a=1), "ClearFlag": 3.0, "ProjectionType": 2.0,
            "Fov": 60.0, "Aspect": 0.0, "OrthographicWidth": 2.0, "OrthographicHeight": 2.0, "Near": 0.1,
            "Far": 10.0, "Activated": True, "PosteffctList": table(), "Active": True}


def frame_render(n):
    material = "comm:documents/material/flatcolor.material"
    # RenderProperty 5: shown and casting shadows, never culled by its (empty) bind box.
    return {"__typename": "RenderComponent", "__reference_uuid": static_id(n), "Sequence": 0.0,
            "RenderOrder": 1.0, "RenderMode": 0.0, "RenderProperty": 5.0, "ResourceType": 0.0,
            "MaterialEntities": table(**{"#1": {
                "__typename": "MaterialEntity", "Path": material, "Version": 2.0,
                "SourceMetadata": table(**{"#1": {"__typename": "PathMetadata", "Path": material}})}}),
            "MeshPath": "ress:frame/frame.mesh", "Active": True}


def scene(out):
    root = node(2, "Root", {})
    root["ChildNodes"] = table(
        camera=node(3, "camera", {"#100": transform(4, (0, 0, 1)), "#102": camera(5)}),
        frame=node(6, "frame", {"#100": transform(7, (0, 0, 0)), "#101": frame_render(8)}))
    document = [{"version": 2, "typename": "Scene",
                 "attributes": {"__typename": "Scene", "__reference_uuid": static_id(1), "Name": "scenesticker",
                                "RootNode": root, "Sequence": 0.0}}]
    with open(out, "w") as f:
        json.dump(document, f, indent=2)
        f.write("\n")


def package(folder):
    config = {"scene": "ress:scene.bundle", "AdvancedShading": False}
    (pathlib.Path(folder) / "config.json").write_text(json.dumps(config, indent=2) + "\n")


if __name__ == "__main__":
    commands = {"gltf": gltf, "scene": scene, "package": package}
    if len(sys.argv) != 3 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    commands[sys.argv[1]](sys.argv[2])
