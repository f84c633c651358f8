#!/usr/bin/env python3
"""Writes the doll's test packages below the test-case root (resources/testcase/documents/tavia): a sky
and fourteen item packages from which the eye-model test entry dresses a small doll.

The doll (metres, y up) stands at DOLL_Z on the view axis, facing +z, where a camera at (0, 0, 1) that
looks at the origin over a near plane of 1 sees it whole. Every part is a box (BOXES: name -> centre,
half sizes, colour), written as glTF with per-face normals and texture coordinates and turned into the
engine's mesh format by `glimmora mesh import`; each package names its meshes with the item-package
writer of avatar_package.py, its textures a 2 x 2 image of the part's colour.

The packages and their item types (PACKAGES: folder/file -> [(item type, material type, boxes)]): of two
packages of one item type the later replaces the earlier, so the load order of the entry decides what
the doll wears. The doll ends up with the head of DollSkin1 (the first head of DollSkin/Halvine3D1 is
replaced), the bottom of ClothBottom/Halvine3D2 and the top of ClothTop3 (which glows: GLOW), its eyes,
torso, arms, legs and hair.
IBLSkybox holds a cube-map Background of six faces (front, back, top, bottom, left, right).

    python3 tools/authoring/doll_packages.py resources/testcase/documents/tavia build/ci/tools/glimmora/glimmora
"""
import base64
import json
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile

import avatar_package
import scene_json

ROOT = pathlib.Path(__file__).resolve().parents[2]
BECKMANN = ROOT / "resources/docs/material/tex/beckmann.png"
DOLL_Z = -1.0

SKIN = (230, 188, 160)
BOXES = {
    "head": ((0.0, 0.55, DOLL_Z), (0.15, 0.17, 0.13), SKIN),
    "head_round": ((0.0, 0.55, DOLL_Z), (0.16, 0.16, 0.14), (236, 196, 170)),
    "torso": ((0.0, 0.15, DOLL_Z), (0.16, 0.22, 0.09), SKIN),
    "arm_r": ((-0.25, 0.12, DOLL_Z), (0.05, 0.24, 0.05), SKIN),
    "arm_l": ((0.25, 0.12, DOLL_Z), (0.05, 0.24, 0.05), SKIN),
    "leg_r": ((-0.08, -0.52, DOLL_Z), (0.06, 0.3, 0.06), SKIN),
    "leg_l": ((0.08, -0.52, DOLL_Z), (0.06, 0.3, 0.06), SKIN),
    "eye_r": ((-0.06, 0.58, DOLL_Z + 0.145), (0.03, 0.03, 0.01), (30, 40, 90)),
    "eye_l": ((0.06, 0.58, DOLL_Z + 0.145), (0.03, 0.03, 0.01), (30, 40, 90)),
    "skirt": ((0.0, -0.2, DOLL_Z), (0.2, 0.14, 0.13), (60, 70, 200)),
    "shorts": ((0.0, -0.18, DOLL_Z), (0.17, 0.12, 0.11), (200, 40, 40)),
    "top_plain": ((0.0, 0.17, DOLL_Z), (0.18, 0.21, 0.105), (80, 160, 80)),
    "top_stripe": ((0.0, 0.17, DOLL_Z), (0.18, 0.21, 0.105), (160, 80, 160)),
    "top_coat": ((0.0, 0.15, DOLL_Z), (0.2, 0.24, 0.115), (90, 90, 90)),
    "top_vest": ((0.0, 0.17, DOLL_Z), (0.175, 0.2, 0.1), (200, 200, 40)),
    "top_bright": ((0.0, 0.17, DOLL_Z), (0.18, 0.21, 0.105), (255, 255, 255)),
    "hair": ((0.0, 0.7, DOLL_Z - 0.02), (0.17, 0.06, 0.15), (90, 50, 20)),
    "hair_back": ((0.0, 0.55, DOLL_Z - 0.12), (0.17, 0.17, 0.03), (90, 50, 20)),
}

# Package file (below the output folder) -> its items: (item type, material type, boxes).
PACKAGES = {
    "DollEye/Halvine3D.json": [("Eye", "DollEye", ["eye_r", "eye_l"])],
    "ClothBottom/Halvine3D1.json": [("Bottom", "Farbric", ["skirt"])],
    "ClothBottom/Halvine3D2.json": [("Bottom", "Farbric", ["shorts"])],
    "ClothTop/Halvine3D1.json": [("Top", "Farbric", ["top_plain"])],
    "ClothTop1/Halvine3D1.json": [("Top", "Farbric", ["top_stripe"])],
    "ClothTop2/Halvine3D1.json": [("Top", "Farbric", ["top_coat"])],
    "ClothTop2/Halvine3D2.json": [("Top", "Farbric", ["top_vest"])],
    "ClothTop3/Halvine3D1.json": [("Top", "Farbric", ["top_bright"])],
    "DollSkin/Halvine3D1.json": [("Head", "Skin", ["head"])],
    "DollSkin/Halvine3D2.json": [("Body", "Skin", ["torso"])],
    "DollSkin/Halvine3D3.json": [("Arm", "Skin", ["arm_r", "arm_l"])],
    "DollSkin/Halvine3D4.json": [("Leg", "Skin", ["leg_r", "leg_l"])],
    "DollSkin1/Halvine3D1.json": [("Head", "Skin", ["head_round"])],
    "DollHair/Halvine3D.json": [("Hair", "DollHair", ["hair", "hair_back"])],
}

SKY_FACES = ["front", "back", "top", "bottom", "left", "right"]
SKY_COLOURS = {"front": (70, 110, 160), "back": (60, 90, 130), "top": (150, 190, 230),
               "bottom": (60, 60, 50), "left": (80, 120, 170), "right": (80, 120, 170)}


def box_geometry(centre, half):
    """The 24 vertices (four a face, each with the face's normal) and 36 indices of a box, its faces
    counter-clockwise seen from outside."""
    points, normals, uvs, indices = [], [], [], []
    for axis in range(3):
        for side in (-1.0, 1.0):
            u, v = (axis + 1) % 3, (axis + 2) % 3
            if side < 0:
                u, v = v, u
            first = len(points)
            for a, b in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
                p = [0.0, 0.0, 0.0]
                p[axis] = side
                p[u] = a
                p[v] = b
                points.append(tuple(c + h * d for c, h, d in zip(centre, half, p)))
                n = [0.0, 0.0, 0.0]
                n[axis] = side
                normals.append(tuple(n))
                uvs.append(((a + 1) / 2, (1 - b) / 2))
            indices += [first, first + 1, first + 2, first + 2, first + 1, first + 3]
    return points, normals, uvs, indices


# Vertex colours beyond white (the shaders multiply the texture by them): the last top glows, lit past
# full white under the entry's lights, so that the camera's bloom spills around it.
GLOW = {"top_bright": 1.3}


def write_gltf(path, name, centre, half):
    points, normals, uvs, indices = box_geometry(centre, half)
    glow = GLOW.get(name, 1.0)
    chunks = [b"".join(struct.pack("<3f", *p) for p in points),
              b"".join(struct.pack("<3f", *n) for n in normals),
              b"".join(struct.pack("<2f", *t) for t in uvs),
              b"".join(struct.pack("<4f", glow, glow, glow, 1.0) for _ in points),
              b"".join(struct.pack("<H", i) for i in indices)]
    views, data = [], b""
    for chunk in chunks:
        views.append({"buffer": 0, "byteOffset": len(data), "byteLength": len(chunk)})
        data += chunk
        while len(data) % 4:
            data += b"\0"
    asset = {
        "asset": {"version": "2.0"},
        "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0, "name": name}],
        "meshes": [{"name": name, "primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2,
                                                                 "COLOR_0": 3}, "indices": 4}]}],
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
        "bufferViews": views,
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": len(points), "type": "VEC3",
             "min": [min(p[i] for p in points) for i in range(3)],
             "max": [max(p[i] for p in points) for i in range(3)]},
            {"bufferView": 1, "componentType": 5126, "count": len(points), "type": "VEC3"},
            {"bufferView": 2, "componentType": 5126, "count": len(points), "type": "VEC2"},
            {"bufferView": 3, "componentType": 5126, "count": len(points), "type": "VEC4"},
            {"bufferView": 4, "componentType": 5123, "count": len(indices), "type": "SCALAR"}],
    }
    path.write_text(json.dumps(asset))


def import_mesh(glimmora, name, folder):
    """The box `name` as folder/<name>.mesh, through glimmora mesh import."""
    centre, half, _ = BOXES[name]
    with tempfile.TemporaryDirectory() as work:
        source = pathlib.Path(work) / (name + ".gltf")
        write_gltf(source, name, centre, half)
        out = pathlib.Path(work) / "out"
        subprocess.run([glimmora, "mesh", "import", str(source), str(out)], check=True, stdout=subprocess.DEVNULL)
        shutil.copyfile(out / (name + ".mesh"), folder / (name + ".mesh"))


def bounding_box(name):
    centre, half, _ = BOXES[name]
    return {"min": [c - h for c, h in zip(centre, half)], "max": [c + h for c, h in zip(centre, half)]}


def material(material_type, name):
    """The part's colour as its diffuse (and albedo) texture; the skin family also takes the Beckmann
    table of its specular lobe."""
    textures = [{"Slot": "TEXTURE_DIFFUSE", "Name": name + ".png"}, {"Slot": "TEXTURE_ALDEBO", "Name": name + ".png"}]
    if material_type == "Skin":
        textures.append({"Slot": "TEXTURE_BECKMANN", "Name": "beckmann.png"})
    return {"Type": material_type, "Textures": textures, "Uniforms": []}


def write_package(root, file, items, glimmora):
    path = root / file
    folder = path.parent
    folder.mkdir(parents=True, exist_ok=True)
    entries = []
    for item_type, material_type, names in items:
        meshes = []
        for name in names:
            import_mesh(glimmora, name, folder)
            colour = BOXES[name][2]
            (folder / (name + ".png")).write_bytes(scene_json.png(2, 2, [list(colour) * 2] * 2))
            if material_type == "Skin":
                shutil.copyfile(BECKMANN, folder / "beckmann.png")
            meshes.append(avatar_package.mesh(name + ".mesh", material_type, boundingbox=bounding_box(name),
                                              Material=material(material_type, name)))
        entries.append(avatar_package.item(item_type, meshes))
    scene_json.write_json(path, {"Halvine3D": {"Version": "1.0", "Items": entries}})


def write_sky(root):
    folder = root / "IBLSkybox"
    folder.mkdir(parents=True, exist_ok=True)
    for face in SKY_FACES:
        (folder / (face + ".png")).write_bytes(scene_json.png(4, 4, [list(SKY_COLOURS[face]) * 4] * 4))
    scene_json.write_json(folder / "Halvine3D.json", {"Halvine3D": {"Version": "1.0", "Background": {
        "Type": "CubMap", "Texture": {face: face + ".png" for face in SKY_FACES}, "MipmapLevels": 1}}})


def packages(out, glimmora):
    root = pathlib.Path(out)
    write_sky(root)
    for file, items in PACKAGES.items():
        write_package(root, file, items, glimmora)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    packages(sys.argv[1], sys.argv[2])
