#!/usr/bin/env python3
"""Writes the small 3D avatar: a glTF rig, its skeleton folder and a package of two items.

The rig (metres, y up, the root at the origin) is 16 joints: the root m_avg_Pelvis, the spine
m_avg_Spine1, m_avg_Neck and m_avg_Head above it, and for each side an arm (upper arm, forearm, hand)
from the neck and a leg (thigh, calf, foot) from the root (JOINTS: name -> (parent, rest offset)). Its
one mesh, "body", is a quad bound to the root so that the asset imports. glimmora mesh import turns the
skin "rig" into rig.skeleton.

The skeleton folder's config.json names that file and the 14 pose bones in pose-bone order (POSE_BONES:
neck, right arm, left arm, right leg, left leg, head), without twist bones and without IK.

The package (Halvine3D1.json) holds a version, two items ("Top" with two meshes, the second with two
blend-shape targets; "Hair" with one mesh and an exclusion of "Hat") and a background (background.png);
head.json holds a "Head" item (a mesh with the blend-shape targets "smile" and "blink" under shapes/) and
an "Eyes" item (a morph eye: eye.morph names the target "close", whose channel "eyeBlink" is whole at
1); skin.png, skin_1.png and skin_2.png are a 4 x 4 texture and its mip levels 1 and 2 (red, green,
blue); physics.json names a soft body on the first mesh of "Top". Every mesh is a quad of four vertices in
the engine's mesh format (written with flatc from the engine's mesh schema): a target moves the
quad's vertices by its offset (TARGETS), so the deformed positions follow from the weights.

    python3 tools/authoring/avatar_package.py gltf /tmp/avatar
    build/ci/tools/glimmora/glimmora mesh import /tmp/avatar/rig.gltf /tmp/avatar/out
    cp /tmp/avatar/out/rig.skeleton resources/testcase/documents/3dhalvine2/skeleton/
    python3 tools/authoring/avatar_package.py skeleton resources/testcase/documents/3dhalvine2/skeleton
    python3 tools/authoring/avatar_package.py package tests/data/avatar/pkg/top
"""
import base64
import json
import pathlib
import struct
import subprocess
import tempfile

import scene_json

ROOT = pathlib.Path(__file__).resolve().parents[2]
MESH_SCHEMA = ROOT / "src/platform/meshfile/schema/meshfile.fbs"
QUAD = [(-0.1, 0.9, 0.0), (0.1, 0.9, 0.0), (-0.1, 1.1, 0.0), (0.1, 1.1, 0.0)]
# Blend-shape and morph targets: file -> the offset every vertex of the quad moves by.
TARGETS = {
    "shapes/smile.mesh": (0.0, 0.1, 0.0),
    "shapes/blink.mesh": (0.0, 0.0, 0.2),
    "eye_close.mesh": (0.3, 0.0, 0.0),
}

JOINTS = {
    "m_avg_Pelvis": (None, (0.0, 1.0, 0.0)),
    "m_avg_Spine1": ("m_avg_Pelvis", (0.0, 0.25, 0.0)),
    "m_avg_Neck": ("m_avg_Spine1", (0.0, 0.25, 0.0)),
    "m_avg_Head": ("m_avg_Neck", (0.0, 0.1, 0.0)),
    "m_avg_R_UpperArm": ("m_avg_Neck", (-0.2, 0.0, 0.0)),
    "m_avg_R_ForeArm": ("m_avg_R_UpperArm", (-0.25, 0.0, 0.0)),
    "m_avg_R_Hand": ("m_avg_R_ForeArm", (-0.25, 0.0, 0.0)),
    "m_avg_L_UpperArm": ("m_avg_Neck", (0.2, 0.0, 0.0)),
    "m_avg_L_ForeArm": ("m_avg_L_UpperArm", (0.25, 0.0, 0.0)),
    "m_avg_L_Hand": ("m_avg_L_ForeArm", (0.25, 0.0, 0.0)),
    "m_avg_R_Thigh": ("m_avg_Pelvis", (-0.1, 0.0, 0.0)),
    "m_avg_R_Calf": ("m_avg_R_Thigh", (0.0, -0.45, 0.0)),
    "m_avg_R_Foot": ("m_avg_R_Calf", (0.0, -0.45, 0.0)),
    "m_avg_L_Thigh": ("m_avg_Pelvis", (0.1, 0.0, 0.0)),
    "m_avg_L_Calf": ("m_avg_L_Thigh", (0.0, -0.45, 0.0)),
    "m_avg_L_Foot": ("m_avg_L_Calf", (0.0, -0.45, 0.0)),
}
POSE_BONES = ["m_avg_Neck",
              "m_avg_R_UpperArm", "m_avg_R_ForeArm", "m_avg_R_Hand",
              "m_avg_L_UpperArm", "m_avg_L_ForeArm", "m_avg_L_Hand",
              "m_avg_R_Thigh", "m_avg_R_Calf", "m_avg_R_Foot",
              "m_avg_L_Thigh", "m_avg_L_Calf", "m_avg_L_Foot",
              "m_avg_Head"]
SKELETON_FILE = "rig.skeleton"


def world_rest(name):
    parent, (x, y, z) = JOINTS[name]
    if parent is None:
        return (x, y, z)
    px, py, pz = world_rest(parent)
    return (px + x, py + y, pz + z)


def gltf(folder):
    names = list(JOINTS)
    positions = [(-0.1, 0.9, 0.0), (-0.1, 1.1, 0.0), (0.1, 0.9, 0.0), (0.1, 1.1, 0.0)]
    indices = [0, 2, 1, 1, 2, 3]
    chunks = [b"".join(struct.pack("<3f", *p) for p in positions),
              b"".join(struct.pack("<4H", 0, 0, 0, 0) for _ in positions),
              b"".join(struct.pack("<4f", 1, 0, 0, 0) for _ in positions),
              b"".join(struct.pack("<H", i) for i in indices) + b"\0\0"]
    # Inverse bind matrices (column-major): each joint's rest translation undone.
    chunks.append(b"".join(struct.pack("<16f", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0,
                                       *[-c for c in world_rest(n)], 1) for n in names))
    accessors = [
        {"componentType": 5126, "count": 4, "type": "VEC3",
         "min": [min(p[i] for p in positions) for i in range(3)],
         "max": [max(p[i] for p in positions) for i in range(3)]},
        {"componentType": 5123, "count": 4, "type": "VEC4"},
        {"componentType": 5126, "count": 4, "type": "VEC4"},
        {"componentType": 5123, "count": len(indices), "type": "SCALAR"},
        {"componentType": 5126, "count": len(names), "type": "MAT4"},
    ]
    views, data = [], b""
    for k, chunk in enumerate(chunks):
        views.append({"buffer": 0, "byteOffset": len(data), "byteLength": len(chunk)})
        accessors[k]["bufferView"] = k
        data += chunk
        while len(data) % 4:
            data += b"\0"
    # Node 0 is the mesh; joint i is node i + 1.
    nodes = [{"name": "body", "mesh": 0, "skin": 0}]
    for name in names:
        node = {"name": name, "translation": list(JOINTS[name][1])}
        children = [k + 1 for k, other in enumerate(names) if JOINTS[other][0] == name]
        if children:
            node["children"] = children
        nodes.append(node)
    asset = {
        "asset": {"version": "2.0"},
        "scene": 0, "scenes": [{"nodes": [0, 1]}],
        "nodes": nodes,
        "meshes": [{"name": "body", "primitives": [{"attributes": {"POSITION": 0, "JOINTS_0": 1, "WEIGHTS_0": 2},
                                                    "indices": 3}]}],
        "skins": [{"name": "rig", "joints": list(range(1, len(names) + 1)), "inverseBindMatrices": 4}],
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
        "bufferViews": views, "accessors": accessors,
    }
    pathlib.Path(folder).mkdir(parents=True, exist_ok=True)
    (pathlib.Path(folder) / "rig.gltf").write_text(json.dumps(asset))


def skeleton_record():
    return {"name": SKELETON_FILE, "scale": {"hasscale": True}, "rootbone": "m_avg_Pelvis",
            "spinebone": ["m_avg_Spine1"], "bonenames": POSE_BONES, "twistnames": [""] * len(POSE_BONES)}


def skeleton(folder):
    pathlib.Path(folder).mkdir(parents=True, exist_ok=True)
    scene_json.write_json(pathlib.Path(folder) / "config.json",
                          {"Halvine3D": {"Version": "1.0", "Skeleton": skeleton_record()}})


def quad_mesh_bytes(offset=(0.0, 0.0, 0.0)):
    """The quad moved by the offset as an engine mesh file, through flatc and the engine's mesh schema."""
    positions = [c + d for p in QUAD for c, d in zip(p, offset)]
    mesh = {
        "version": 1, "mode": 0,
        "streams": [{"attribute": 0, "components": 3, "data": positions},
                    {"attribute": 1, "components": 3, "data": [0, 0, 1] * 4},
                    {"attribute": 4, "components": 2, "data": [0, 1, 1, 1, 0, 0, 1, 0]}],
        "indices": [0, 1, 2, 2, 1, 3],
        "sub_meshes": [{"name": "quad", "first_index": 0, "index_count": 6}],
        "bind_box": {"min": dict(zip("xyz", [min(p[i] for p in QUAD) for i in range(3)])),
                     "max": dict(zip("xyz", [max(p[i] for p in QUAD) for i in range(3)]))},
    }
    with tempfile.TemporaryDirectory() as work:
        source = pathlib.Path(work) / "quad.json"
        source.write_text(json.dumps(mesh))
        subprocess.run(["flatc", "-b", "-o", work, str(MESH_SCHEMA), str(source)], check=True)
        return (pathlib.Path(work) / "quad.bin").read_bytes()


def mesh(name, material, **extra):
    entry = {"Name": name, "boundingbox": {"min": [-0.1, 0.9, 0.0], "max": [0.1, 1.1, 0.0]},
             "Material": {"Type": material, "Textures": {}, "Uniforms": {}}, "KeepSource": False}
    entry.update(extra)
    return entry


def item(item_type, meshes, exclusion=None):
    entry = {"ItemType": item_type, "Meshes": meshes}
    if exclusion:
        entry["Exclusion"] = exclusion
    return entry


# A skin texture whose mip levels lie in files of their own: file, side, colour.
MIP_LEVELS = [("skin.png", 4, [200, 0, 0]), ("skin_1.png", 2, [0, 200, 0]), ("skin_2.png", 1, [0, 0, 200])]
SHAPES = {"path": "shapes/", "models": ["smile", "blink"]}
EYE_MORPH = {"morpher": [{"modellist": [{"path": "eye.morph", "group": [
    {"gid": 7, "name": "eye", "channels": [
        {"cid": 3, "name": "eyeBlink", "position": ["close"], "normal": ["close"], "weights": [1.0]}]}]}]}]}


def package(folder):
    root = pathlib.Path(folder)
    root.mkdir(parents=True, exist_ok=True)
    scene_json.write_json(root / "Halvine3D1.json", {"Halvine3D": {
        "Version": "1.0",
        "Items": [item("Top", [mesh("top.mesh", "Farbric"), mesh("top_inner.mesh", "Farbric", blendshape=SHAPES)]),
                  item("Hair", [mesh("hair.mesh", "Hair")], ["Hat"])],
        "Background": {"Type": "Normal", "Texture": "background.png", "MipmapLevels": 1}}})
    scene_json.write_json(root / "physics.json", {"Halvine3D": {
        "Version": "1.0", "physics": "ress:top.softbody", "mesh": "Top", "meshidx": 1}})
    scene_json.write_json(root / "head.json", {"Halvine3D": {
        "Version": "1.0",
        "Items": [item("Head", [mesh("head.mesh", "Skin", blendshape=SHAPES)]),
                  item("Eyes", [mesh("eye.mesh", "DollEye", morph=EYE_MORPH)])]}})
    scene_json.write_json(root / "eye.morph", {"targets": {"close": "eye_close.mesh"}})
    (root / "shapes").mkdir(exist_ok=True)
    for name in ["top.mesh", "top_inner.mesh", "hair.mesh", "head.mesh", "eye.mesh"]:
        (root / name).write_bytes(quad_mesh_bytes())
    for name, offset in TARGETS.items():
        (root / name).write_bytes(quad_mesh_bytes(offset))
    (root / "background.png").write_bytes(scene_json.png(2, 2, [[40, 60, 90] * 2] * 2))
    for name, size, colour in MIP_LEVELS:
        (root / name).write_bytes(scene_json.png(size, size, [colour * size] * size))
    skeleton(root / "skeleton")


if __name__ == "__main__":
    scene_json.run_commands(__doc__, gltf=gltf, skeleton=skeleton, package=package)
