#!/usr/bin/env python3
"""Writes the toon character model's cartoon images and the example package examples/toonchara.

images: small flat images (8 x 8) into resources/documents/tex/cartoon/, uncompressed 32-bit TGA (BGRA,
top row first) and one PNG (skin_01.png), whose colours the toon materials read as diffuse colour,
shadow tone ("FO_CLOTH1", "FO_SKIN1"), rim light ("FO_RIM1") and specular mask ("*_SPEC").

gltf: the character as boxes (PARTS: mesh name -> centre, half size), each a mesh of its own skinned
to the skeleton "rig" (the joint "root" at the origin and its child "head" at HEAD_REST), with one
clip that nods the head joint (NOD: seconds -> translation). glimmora mesh import turns it into a
version-2 model folder: the meshes, the skeleton and the clip sampled at 30 frames a second.

package: moves the imported meshes into the folder's data/ and names them "./data/<part>.mesh" in its
config.json (the names the toon model's default table knows), and writes the mini-game package
around it: config.json (the lightgame block) and main.lua, which makes a charaModelToonNode of the
folder, files it in the Output layer and advances its animation every frame.

    python3 tools/authoring/toon_character.py images resources/documents/tex/cartoon
    python3 tools/authoring/toon_character.py gltf /tmp/toonchara
    build/ci/tools/glimmora/glimmora mesh import /tmp/toonchara/character.gltf examples/toonchara/character
    python3 tools/authoring/toon_character.py package examples/toonchara
"""
import base64
import json
import os
import pathlib
import struct
import sys

from scene_json import png

SIZE = 8

# file -> (red, green, blue, alpha)
IMAGES = {
    "body_01.tga": (60, 90, 200, 255),
    "body_01_SPEC.tga": (40, 40, 40, 255),
    "hair_01.tga": (200, 120, 60, 255),
    "hair_01_SPEC.tga": (48, 48, 48, 255),
    "face_00.tga": (250, 220, 200, 255),
    "skin_01.png": (245, 215, 195, 255),
    "eyeline_00.tga": (30, 20, 20, 255),
    "eye_iris_L_00.tga": (40, 110, 200, 255),
    "eye_iris_R_00.tga": (40, 160, 120, 255),
    "cheek_00.tga": (250, 150, 150, 128),
    "FO_CLOTH1.tga": (128, 128, 160, 255),
    "FO_SKIN1.tga": (220, 170, 160, 255),
    "FO_RIM1.tga": (255, 255, 255, 255),
}


def tga(width, height, rgba):
    """An uncompressed true-colour TGA, 32 bits a pixel with 8 alpha bits, top row first."""
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, width, height, 32, 0x28)
    r, g, b, a = rgba
    return header + bytes((b, g, r, a)) * (width * height)


def images(folder):
    out = pathlib.Path(folder)
    out.mkdir(parents=True, exist_ok=True)
    for name, rgba in IMAGES.items():
        if name.endswith(".png"):
            data = png(SIZE, SIZE, [bytes(rgba) * SIZE] * SIZE, colour_type=6)
        else:
            data = tga(SIZE, SIZE, rgba)
        (out / name).write_bytes(data)


# mesh name (a key of the default mesh-to-type table) -> (centre, half size), model units, y up.
PARTS = {
    "skin": ((0.0, -0.75, 0.0), (0.22, 0.35, 0.14)),
    "shirts": ((0.0, -0.2, 0.0), (0.34, 0.32, 0.2)),
    "eye_def": ((0.0, 0.42, 0.0), (0.3, 0.28, 0.24)),
    "hair_front": ((0.0, 0.76, 0.0), (0.34, 0.09, 0.28)),
    "eye_l_old": ((-0.12, 0.46, 0.245), (0.05, 0.06, 0.01)),
    "eye_r_old": ((0.12, 0.46, 0.245), (0.05, 0.06, 0.01)),
}
HEAD_REST = (0.0, 0.14, 0.0)
NOD = [(0.0, HEAD_REST), (0.5, (0.0, 0.2, 0.0)), (1.0, HEAD_REST)]


def box(centre, half):
    """24 vertices (four a face, outward normals, texture coordinates 0..1) and 36 indices."""
    faces = [((1, 0, 0), (0, 0, -1), (0, 1, 0)), ((-1, 0, 0), (0, 0, 1), (0, 1, 0)),
             ((0, 1, 0), (1, 0, 0), (0, 0, -1)), ((0, -1, 0), (1, 0, 0), (0, 0, 1)),
             ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (-1, 0, 0), (0, 1, 0))]
    positions, normals, uvs, indices = [], [], [], []
    for n, u, v in faces:
        base = len(positions)
        for su, sv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            positions.append(tuple(centre[i] + half[i] * (n[i] + su * u[i] + sv * v[i]) for i in range(3)))
            normals.append(n)
            uvs.append(((su + 1) / 2, (1 - sv) / 2))
        indices += [base, base + 1, base + 2, base, base + 2, base + 3]
    return positions, normals, uvs, indices


def gltf(folder):
    chunks, accessors, meshes = [], [], []
    for name, (centre, half) in PARTS.items():
        positions, normals, uvs, indices = box(centre, half)
        count, first = len(positions), len(accessors)
        chunks += [b"".join(struct.pack("<3f", *p) for p in positions),
                   b"".join(struct.pack("<3f", *n) for n in normals),
                   b"".join(struct.pack("<2f", *t) for t in uvs),
                   struct.pack("<4H", 0, 0, 0, 0) * count,
                   struct.pack("<4f", 1, 0, 0, 0) * count,
                   b"".join(struct.pack("<H", i) for i in indices)]
        accessors += [{"componentType": 5126, "count": count, "type": "VEC3",
                       "min": [min(p[i] for p in positions) for i in range(3)],
                       "max": [max(p[i] for p in positions) for i in range(3)]},
                      {"componentType": 5126, "count": count, "type": "VEC3"},
                      {"componentType": 5126, "count": count, "type": "VEC2"},
                      {"componentType": 5123, "count": count, "type": "VEC4"},
                      {"componentType": 5126, "count": count, "type": "VEC4"},
                      {"componentType": 5123, "count": len(indices), "type": "SCALAR"}]
        meshes.append({"name": name, "primitives": [{"attributes": {
            "POSITION": first, "NORMAL": first + 1, "TEXCOORD_0": first + 2, "JOINTS_0": first + 3,
            "WEIGHTS_0": first + 4}, "indices": first + 5}]})
    hx, hy, hz = HEAD_REST
    bind = len(accessors)
    chunks.append(struct.pack("<16f", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)
                  + struct.pack("<16f", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -hx, -hy, -hz, 1))
    accessors.append({"componentType": 5126, "count": 2, "type": "MAT4"})
    times = len(accessors)
    chunks.append(b"".join(struct.pack("<f", t) for t, _ in NOD))
    accessors.append({"componentType": 5126, "count": len(NOD), "type": "SCALAR",
                      "min": [NOD[0][0]], "max": [NOD[-1][0]]})
    chunks.append(b"".join(struct.pack("<3f", *v) for _, v in NOD))
    accessors.append({"componentType": 5126, "count": len(NOD), "type": "VEC3"})
    parts = len(PARTS)
    views, data = [], b""
    for k, chunk in enumerate(chunks):
        views.append({"buffer": 0, "byteOffset": len(data), "byteLength": len(chunk)})
        accessors[k]["bufferView"] = k
        data += chunk
        while len(data) % 4:
            data += b"\0"
    asset = {
        "asset": {"version": "2.0"},
        "scene": 0, "scenes": [{"nodes": list(range(parts)) + [parts]}],
        "nodes": [{"name": name, "mesh": k, "skin": 0} for k, name in enumerate(PARTS)]
        + [{"name": "root", "children": [parts + 1]}, {"name": "head", "translation": list(HEAD_REST)}],
        "meshes": meshes,
        "skins": [{"name": "rig", "joints": [parts, parts + 1], "inverseBindMatrices": bind}],
        "animations": [{"name": "nod", "samplers": [{"input": times, "output": times + 1, "interpolation": "LINEAR"}],
                        "channels": [{"sampler": 0, "target": {"node": parts + 1, "path": "translation"}}]}],
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
        "bufferViews": views, "accessors": accessors,
    }
    pathlib.Path(folder).mkdir(parents=True, exist_ok=True)
    (pathlib.Path(folder) / "character.gltf").write_text(json.dumps(asset))


MAIN = """-- The toon character: a charaModelToonNode made from the package's version-2 character folder, its
-- meshes toon-shaded by the default mesh-to-type table, filed in the Output layer and turning slowly;
-- its skeleton's animation is advanced every frame.
local toonmodel = require "tamrixutility.tamrixnode.toonmodel.charamodeltoonnode"
local game = {}
function game:Initialize(camera, config, rootdir, rootconfig)
  self.model = toonmodel.new()
  self.model:Queue("Output")
  self.model:CreateResource(rootdir .. "character")
  self.model:SetLocalPosition(0, 0, -4)
  self.model:SetLocalScale(1.6, 1.6, 1.6)
end
function game:Update(def)
  self.model:UpdateAnimation(def)
end
function game:Exit()
  self.model:Destroy()
end
return game
"""


def package(folder):
    root = pathlib.Path(folder)
    character = root / "character"
    config = json.loads((character / "config.json").read_text())
    (character / "data").mkdir(exist_ok=True)
    for mesh in config["meshes"]:
        name = mesh["name"]
        if name.startswith("./data/"):
            continue
        os.replace(character / name, character / "data" / name)
        mesh["name"] = "./data/" + name
    (character / "config.json").write_text(json.dumps(config, indent=2) + "\n")
    package_config = {"version": 1, "lightgame": {"mainscript": "main.lua"}}
    (root / "config.json").write_text(json.dumps(package_config, indent=2) + "\n")
    (root / "main.lua").write_text(MAIN)


if __name__ == "__main__":
    commands = {"images": images, "gltf": gltf, "package": package}
    if len(sys.argv) != 3 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    commands[sys.argv[1]](sys.argv[2])
