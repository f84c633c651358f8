#!/usr/bin/env python3
"""Writes the small 3D avatar: a glTF rig, its skeleton folder and a package of two items.

The rig (metres, y up, the root at the origin) is 16 joints: the root m_avg_Pelvis, the spine
m_avg_Spine1, m_avg_Neck and m_avg_Head above it, and for each side an arm (upper arm, forearm, hand)
from the neck and a leg (thigh, calf, foot) from the root (JOINTS: name -> (parent, rest offset)). Its
one mesh, "body", is a quad bound to the root so that the asset imports. glimmora mesh import turns the
skin "rig" into rig.skeleton.

The skeleton folder's config.json names that file and the 14 pose bones in pose-bone order (POSE_BONES:
right arm, left arm, right leg, left leg, then the head bone from the neck and its end, the head),
without twist bones and without IK.

The package (Halvine3D1.json) holds a version, two items ("Top" with two meshes, the second with two
blend-shape targets; "Hair" with one mesh and an exclusion of "Hat") and a background (background.png);
head.json holds a "Head" item (a mesh with the blend-shape targets "smile" and "blink" under shapes/) and
an "Eyes" item (a morph eye: eye.morph names the target "close", whose channel "eyeBlink" is whole at
1); skin.png, skin_1.png and skin_2.png are a 4 x 4 texture and its mip levels 1 and 2 (red, green,
blue); physics.json names a soft body on the first mesh of "Top". The skirt (skirt.json, a "Skirt" item
whose one mesh skirt.mesh is a proxy of three rings of eight vertices around the hips, the top ring
first) has its baked soft body skirt.softbody (its top ring anchored to "m_avg_Pelvis", two joints bound
to vertices of its hem) named by skirt_physics.json. Every other mesh is a quad of four vertices in
the engine's mesh format (written with flatc from the engine's mesh schema): a target moves the
quad's vertices by its offset (TARGETS), so the deformed positions follow from the weights.

    python3 tools/authoring/avatar_package.py gltf /tmp/avatar
    build/ci/tools/glimmora/glimmora mesh import /tmp/avatar/rig.gltf /tmp/avatar/out
    cp /tmp/avatar/out/rig.skeleton resources/testcase/documents/3dhalvine2/skeleton/
    python3 tools/authoring/avatar_package.py skeleton resources/testcase/documents/3dhalvine2/skeleton
    python3 tools/authoring/avatar_package.py package tests/data/avatar/pkg/top
    python3 tools/authoring/avatar_package.py skirt tests/data/avatar/pkg/top

The posing rig (rig): a 19-joint skeleton with twist bones and a skinned figure as glTF, its skeleton
folder, the figure's item package and a body pose file of its right arm raised over 20 frames:

    python3 tools/authoring/avatar_package.py rig tests/data/avatar/rig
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
POSE_BONES = ["m_avg_R_UpperArm", "m_avg_R_ForeArm", "m_avg_R_Hand",
              "m_avg_L_UpperArm", "m_avg_L_ForeArm", "m_avg_L_Hand",
              "m_avg_R_Thigh", "m_avg_R_Calf", "m_avg_R_Foot",
              "m_avg_L_Thigh", "m_avg_L_Calf", "m_avg_L_Foot",
              "m_avg_Neck", "m_avg_Head"]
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


def mesh_bytes(points, normals, uvs, indices, name="mesh", box_points=None):
    """A mesh of one sub-mesh as an engine mesh file, through flatc and the engine's mesh schema; its bind
    box spans box_points (the points themselves unless given)."""
    box_points = box_points or points
    mesh = {
        "version": 1, "mode": 0,
        "streams": [{"attribute": 0, "components": 3, "data": [c for p in points for c in p]},
                    {"attribute": 1, "components": 3, "data": [c for n in normals for c in n]},
                    {"attribute": 4, "components": 2, "data": [c for t in uvs for c in t]}],
        "indices": indices,
        "sub_meshes": [{"name": name, "first_index": 0, "index_count": len(indices)}],
        "bind_box": {"min": dict(zip("xyz", [min(p[i] for p in box_points) for i in range(3)])),
                     "max": dict(zip("xyz", [max(p[i] for p in box_points) for i in range(3)]))},
    }
    with tempfile.TemporaryDirectory() as work:
        source = pathlib.Path(work) / "quad.json"
        source.write_text(json.dumps(mesh))
        subprocess.run(["flatc", "-b", "-o", work, str(MESH_SCHEMA), str(source)], check=True)
        return (pathlib.Path(work) / "quad.bin").read_bytes()


def quad_mesh_bytes(offset=(0.0, 0.0, 0.0)):
    """The quad moved by the offset (its bind box the quad's at rest)."""
    positions = [tuple(c + d for c, d in zip(p, offset)) for p in QUAD]
    return mesh_bytes(positions, [(0, 0, 1)] * 4, [(0, 1), (1, 1), (0, 0), (1, 0)], [0, 1, 2, 2, 1, 3], "quad", QUAD)


# The skirt proxy: rings from the hips down (height, radius), eight vertices each; vertex k * 8 + i
# lies at angle 2 pi i / 8 on ring k, its normal pointing out. Triangles face outwards.
SKIRT_RINGS = [(1.0, 0.2), (0.88, 0.24), (0.76, 0.28)]
SKIRT_SIDES = 8
# Joint ids (positions in rig.skeleton: the hands, which carry no collider) bound to hem vertices.
SKIRT_BIND = {"14": 17, "15": 21}


def skirt_geometry():
    import math
    points, normals, uvs = [], [], []
    for k, (y, r) in enumerate(SKIRT_RINGS):
        for i in range(SKIRT_SIDES):
            a = 2 * math.pi * i / SKIRT_SIDES
            points.append((r * math.cos(a), y, r * math.sin(a)))
            normals.append((math.cos(a), 0.0, math.sin(a)))
            uvs.append((i / SKIRT_SIDES, k / (len(SKIRT_RINGS) - 1)))
    indices = []
    for k in range(len(SKIRT_RINGS) - 1):
        for i in range(SKIRT_SIDES):
            a, b = k * SKIRT_SIDES + i, k * SKIRT_SIDES + (i + 1) % SKIRT_SIDES
            c, d = a + SKIRT_SIDES, b + SKIRT_SIDES
            indices += [a, b, c, b, d, c]
    return points, normals, uvs, indices


def skirt_baked():
    points, normals, _, _ = skirt_geometry()
    adjacent = [(v // SKIRT_SIDES) * SKIRT_SIDES + (v % SKIRT_SIDES + 1) % SKIRT_SIDES for v in range(len(points))]
    znormals = []
    for v, n in enumerate(normals):
        e = [q - p for p, q in zip(points[v], points[adjacent[v]])]
        z = (n[1] * e[2] - n[2] * e[1], n[2] * e[0] - n[0] * e[2], n[0] * e[1] - n[1] * e[0])
        length = sum(c * c for c in z) ** 0.5
        znormals.append([round(c / length, 6) for c in z])
    return {"param": {"mass": 1.0, "Magin": 0.01, "Piterations": 2, "Stiffness": 0.1},
            "inverse": {"znormal": znormals, "adjinfo": adjacent, "bind": SKIRT_BIND},
            "anchor": {"m_avg_Pelvis": {str(i): 1.0 for i in range(SKIRT_SIDES)}}}


def skirt(folder):
    root = pathlib.Path(folder)
    scene_json.write_json(root / "skirt.json", {"Halvine3D": {
        "Version": "1.0", "Items": [item("Skirt", [dict(mesh("skirt.mesh", "Farbric"), boundingbox={
            "min": [-0.28, 0.76, -0.28], "max": [0.28, 1.0, 0.28]})])]}})
    scene_json.write_json(root / "skirt_physics.json", {"Halvine3D": {
        "Version": "1.0", "physics": "ress:skirt.softbody", "mesh": "Skirt", "meshidx": 1}})
    scene_json.write_json(root / "skirt.softbody", skirt_baked())
    (root / "skirt.mesh").write_bytes(mesh_bytes(*skirt_geometry()))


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
    skirt(root)


# The posing rig of tests/data/avatar/rig/ (metres, y up): hips, two spine bones, a head with its end,
# arms out to the sides with the elbows slightly bent forward, legs, and a twist bone under each upper
# arm. Pose bones in pose-bone order: right arm, left arm, right leg, left leg, head, head end.
RIG_JOINTS = {
    "Hips": (None, (0.0, 1.0, 0.0)),
    "Spine1": ("Hips", (0.0, 0.15, 0.0)),
    "Spine2": ("Spine1", (0.0, 0.15, 0.0)),
    "Head": ("Spine2", (0.0, 0.15, 0.0)),
    "HeadEnd": ("Head", (0.0, 0.2, 0.0)),
    "R_UpperArm": ("Spine2", (-0.18, 0.1, 0.0)),
    "R_UpperArmTwist": ("R_UpperArm", (-0.12, 0.0, 0.0)),
    "R_ForeArm": ("R_UpperArm", (-0.25, 0.0, 0.0)),
    "R_Hand": ("R_ForeArm", (-0.22, 0.0, 0.04)),
    "L_UpperArm": ("Spine2", (0.18, 0.1, 0.0)),
    "L_UpperArmTwist": ("L_UpperArm", (0.12, 0.0, 0.0)),
    "L_ForeArm": ("L_UpperArm", (0.25, 0.0, 0.0)),
    "L_Hand": ("L_ForeArm", (0.22, 0.0, 0.04)),
    "R_Thigh": ("Hips", (-0.1, 0.0, 0.0)),
    "R_Calf": ("R_Thigh", (0.0, -0.45, 0.0)),
    "R_Foot": ("R_Calf", (0.0, -0.45, 0.0)),
    "L_Thigh": ("Hips", (0.1, 0.0, 0.0)),
    "L_Calf": ("L_Thigh", (0.0, -0.45, 0.0)),
    "L_Foot": ("L_Calf", (0.0, -0.45, 0.0)),
}
RIG_POSE_BONES = ["R_UpperArm", "R_ForeArm", "R_Hand", "L_UpperArm", "L_ForeArm", "L_Hand",
                  "R_Thigh", "R_Calf", "R_Foot", "L_Thigh", "L_Calf", "L_Foot", "Head", "HeadEnd"]
RIG_TWIST = ["R_UpperArmTwist", "", "", "L_UpperArmTwist"] + [""] * 10
RIG_FRAMES = 20
RIG_RAISE_DEGREES = 80.0


def rig_rest(name):
    parent, (x, y, z) = RIG_JOINTS[name]
    if parent is None:
        return (x, y, z)
    px, py, pz = rig_rest(parent)
    return (px + x, py + y, pz + z)


def rig_gltf(path):
    """The rig with a simple skinned figure, "figure": one quad a bone from each pose bone with a child
    to that child (and the torso from the hips to the upper spine), every vertex wholly on that bone."""
    names = list(RIG_JOINTS)
    quads = [("Hips", "Hips", "Spine2")] + [(b, b, c) for b, c in zip(RIG_POSE_BONES, RIG_POSE_BONES[1:])
                                            if RIG_JOINTS[c][0] == b]
    positions, joints, indices = [], [], []
    for bone, start, end in quads:
        a, b = rig_rest(start), rig_rest(end)
        horizontal = abs(b[0] - a[0]) > abs(b[1] - a[1])
        w = 0.03
        side = (0.0, w, 0.0) if horizontal else (w, 0.0, 0.0)
        first = len(positions)
        for p, sign in ((a, -1), (a, 1), (b, -1), (b, 1)):
            positions.append(tuple(p[i] + sign * side[i] for i in range(3)))
            joints.append(names.index(bone))
        # Counter-clockwise seen from +z, the side the camera looks at the figure from.
        p0, p1, p2 = positions[first], positions[first + 1], positions[first + 2]
        turn = (p1[0] - p0[0]) * (p2[1] - p0[1]) - (p1[1] - p0[1]) * (p2[0] - p0[0])
        if turn > 0:
            indices += [first, first + 1, first + 2, first + 2, first + 1, first + 3]
        else:
            indices += [first, first + 2, first + 1, first + 1, first + 2, first + 3]
    chunks = [b"".join(struct.pack("<3f", *p) for p in positions),
              b"".join(struct.pack("<4H", j, 0, 0, 0) for j in joints),
              b"".join(struct.pack("<4f", 1, 0, 0, 0) for _ in positions),
              b"".join(struct.pack("<H", i) for i in indices)]
    if len(chunks[3]) % 4:
        chunks[3] += b"\0\0"
    chunks.append(b"".join(struct.pack("<16f", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0,
                                       *[-c for c in rig_rest(n)], 1) for n in names))
    accessors = [
        {"componentType": 5126, "count": len(positions), "type": "VEC3",
         "min": [min(p[i] for p in positions) for i in range(3)],
         "max": [max(p[i] for p in positions) for i in range(3)]},
        {"componentType": 5123, "count": len(positions), "type": "VEC4"},
        {"componentType": 5126, "count": len(positions), "type": "VEC4"},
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
    nodes = [{"name": "figure", "mesh": 0, "skin": 0}]
    for name in names:
        node = {"name": name, "translation": list(RIG_JOINTS[name][1])}
        children = [k + 1 for k, other in enumerate(names) if RIG_JOINTS[other][0] == name]
        if children:
            node["children"] = children
        nodes.append(node)
    asset = {
        "asset": {"version": "2.0"},
        "scene": 0, "scenes": [{"nodes": [0, 1]}],
        "nodes": nodes,
        "meshes": [{"name": "figure", "primitives": [{"attributes": {"POSITION": 0, "JOINTS_0": 1, "WEIGHTS_0": 2},
                                                      "indices": 3}]}],
        "skins": [{"name": "rig", "joints": list(range(1, len(names) + 1)), "inverseBindMatrices": 4}],
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
        "bufferViews": views, "accessors": accessors,
    }
    pathlib.Path(path).write_text(json.dumps(asset))


def rig_points(frame):
    """The 14 pose points of a frame (metres, y up): the rest pose with the right arm raised about the
    shoulder, from level at frame 0 to RIG_RAISE_DEGREES at the last frame."""
    import math
    angle = math.radians(RIG_RAISE_DEGREES * frame / (RIG_FRAMES - 1))
    points = [rig_rest(name) for name in RIG_POSE_BONES]
    sx, sy, sz = points[0]
    for i in (1, 2):
        x, y, z = points[i][0] - sx, points[i][1] - sy, points[i][2] - sz
        # About z, lifting the arm that points along -x: x' = x cos + y sin, y' = -x sin + y cos.
        points[i] = (sx + x * math.cos(angle) + y * math.sin(angle), sy - x * math.sin(angle) + y * math.cos(angle),
                     sz + z)
    return points


def rig(folder):
    """tests/data/avatar/rig/: skeleton/ (config.json and rig.gltf, imported by the tests with the
    mesh importer), item/ (the figure's item package) and body-points.txt (the raised arm)."""
    root = pathlib.Path(folder)
    (root / "skeleton").mkdir(parents=True, exist_ok=True)
    (root / "item").mkdir(parents=True, exist_ok=True)
    rig_gltf(root / "skeleton" / "rig.gltf")
    scene_json.write_json(root / "skeleton" / "config.json", {"Halvine3D": {"Version": "1.0", "Skeleton": {
        "name": "rig.skeleton", "scale": {"hasscale": False}, "rootbone": "Hips", "spinebone": ["Spine1", "Spine2"],
        "bonenames": RIG_POSE_BONES, "twistnames": RIG_TWIST}}})
    scene_json.write_json(root / "item" / "Halvine3D1.json", {"Halvine3D": {"Version": "1.0", "Items": [{
        "ItemType": "Body",
        "Meshes": [{"Name": "figure.mesh", "boundingbox": {"min": [-0.7, 0.1, -0.05], "max": [0.7, 1.7, 0.1]},
                    "Material": {"Type": "Simple", "Textures": {}, "Uniforms": {}}, "KeepSource": False}]}]}})
    lines = ["# The rig's right arm raised over %d frames: 14 joints in millimetres in the camera's axes" % RIG_FRAMES,
             "# (x right, y down, z away from the camera: the avatar's y and z negated)."]
    for frame in range(RIG_FRAMES):
        lines.append("frame %d" % frame)
        values = []
        for x, y, z in rig_points(frame):
            values += ["%.3f" % (v if v != 0 else 0.0) for v in (x * 1000, -y * 1000, -z * 1000)]
        lines.append("joints " + " ".join(values))
        lines.append("scores " + " ".join(["0.9"] * 14))
    (root / "body-points.txt").write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    scene_json.run_commands(__doc__, gltf=gltf, skeleton=skeleton, package=package, rig=rig, skirt=skirt)
