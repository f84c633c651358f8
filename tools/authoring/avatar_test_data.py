#!/usr/bin/env python3
"""Writes the dressed-avatar test data (examples/avatar/test/), which `glimmora render --test-data` lays
into test: for the entry tavia_test:

bodyvnect/: a short walk recorded as the body-pose estimator would answer it. pose.txt is its body pose
file (docs/formats.md "Body pose files": FRAMES records, the 14 joints in millimetres about the root in
the camera's axes, the root, the 2D points and the scores), 0001.jpg ... the frames (the 2D points drawn
as light blocks on a 23 x 46 grid of 8-pixel blocks), point.txt the empty point file of the frames
(nobody's face in them) and rt07.ep_120.karvnn the estimator's model, a placeholder (the stand-in
estimator replays pose.txt).

tavia_ske/: the dressed avatar. skeleton/ holds tavia.skeleton (the engine's skeleton file, written with
flatc from the engine's mesh schema) and config.json: the rig of JOINTS ("m_avg_" joints, metres, y up,
the root m_avg_Pelvis one metre above the ground, the arms out to the sides), its 14 pose bones, a
Jacobian ikconfig over every joint and a colliderconfig of two capsules. Ten garment packages, written
with the item writer of avatar_package.py, each a mesh of boxes (GARMENTS), every box wholly skinned to
one joint, coloured by a 2 x 2 texture: bottom/Halvine3D1.json (the "skirt", a ring), top/Halvine3D1-3.json,
leg/, hair/ (a "DollHair" item with two sub-meshes, front and back), neck/, head/, eye/ and hand/ (the
right hand red, the left hand orange: nothing else is red). IBLSkybox/Halvine3D.json is a cube-map sky.

The walk (walk_points): frame 0 is the bind pose; over the first frames the arms come down to the sides,
then arms and legs swing about the hips and shoulders while the root moves to the right. Every bone keeps
the rig's length, so the retargeting leaves each pose as it is; the 2D points are the joints projected
through the root with the entry's camera parameters (23, 23, 6, 12), so the root estimation finds the
recorded root, (0, 0, 3000) on frame 0.

physicsdoc/: the character model of the soft-body bind baker tavia_output and its settings
(physicsdoc_model.py).

    python3 tools/authoring/avatar_test_data.py write examples/avatar/test
"""
import json
import math
import pathlib
import struct
import subprocess
import tempfile

import avatar_package
import physicsdoc_model
import scene_json
import template_test_data

FRAMES = 24
FOCAL, CENTRE_U, CENTRE_V = 23.0, 6.0, 12.0
FIRST_ROOT = (0.0, 0.0, 3000.0)
ROOT_STEP_X = 15.0  # millimetres a frame
LOWERING_FRAMES = 5
ARMS_DOWN_DEGREES = 75.0
SWING_RADIANS = 0.35
SWING_PERIOD = 12
GRID_W, GRID_H = 23, 46  # the frames' blocks: 184 x 368 pixels

JOINTS = {
    "m_avg_Pelvis": (None, (0.0, 1.0, 0.0)),
    "m_avg_R_Hip": ("m_avg_Pelvis", (-0.1, -0.05, 0.0)),
    "m_avg_R_Knee": ("m_avg_R_Hip", (0.0, -0.42, 0.01)),
    "m_avg_R_Ankle": ("m_avg_R_Knee", (0.0, -0.42, -0.01)),
    "m_avg_L_Hip": ("m_avg_Pelvis", (0.1, -0.05, 0.0)),
    "m_avg_L_Knee": ("m_avg_L_Hip", (0.0, -0.42, 0.01)),
    "m_avg_L_Ankle": ("m_avg_L_Knee", (0.0, -0.42, -0.01)),
    "m_avg_Spine1": ("m_avg_Pelvis", (0.0, 0.12, 0.0)),
    "m_avg_Spine2": ("m_avg_Spine1", (0.0, 0.12, 0.0)),
    "m_avg_Spine3": ("m_avg_Spine2", (0.0, 0.12, 0.0)),
    "m_avg_Neck": ("m_avg_Spine3", (0.0, 0.14, 0.0)),
    "m_avg_Head": ("m_avg_Neck", (0.0, 0.1, 0.0)),
    "m_avg_R_Shoulder": ("m_avg_Spine3", (-0.17, 0.08, 0.0)),
    "m_avg_R_Elbow": ("m_avg_R_Shoulder", (-0.26, 0.0, -0.02)),
    "m_avg_R_Wrist": ("m_avg_R_Elbow", (-0.24, 0.0, 0.02)),
    "m_avg_L_Shoulder": ("m_avg_Spine3", (0.17, 0.08, 0.0)),
    "m_avg_L_Elbow": ("m_avg_L_Shoulder", (0.26, 0.0, -0.02)),
    "m_avg_L_Wrist": ("m_avg_L_Elbow", (0.24, 0.0, 0.02)),
}
POSE_BONES = ["m_avg_R_Shoulder", "m_avg_R_Elbow", "m_avg_R_Wrist",
              "m_avg_L_Shoulder", "m_avg_L_Elbow", "m_avg_L_Wrist",
              "m_avg_R_Hip", "m_avg_R_Knee", "m_avg_R_Ankle",
              "m_avg_L_Hip", "m_avg_L_Knee", "m_avg_L_Ankle",
              "m_avg_Neck", "m_avg_Head"]
SPINE = ["m_avg_Spine1", "m_avg_Spine2", "m_avg_Spine3"]
SKELETON_FILE = "tavia.skeleton"
COLLIDERS = [["m_avg_Head", 0.1, 0.12, 2, 0.0, 0.06, 0.0], ["m_avg_Spine2", 0.14, 0.25, 2, 0.0, 0.0, 0.0]]


def rest(name):
    parent, (x, y, z) = JOINTS[name]
    if parent is None:
        return (x, y, z)
    px, py, pz = rest(parent)
    return (px + x, py + y, pz + z)


def add(a, b):
    return tuple(p + q for p, q in zip(a, b))


def sub(a, b):
    return tuple(p - q for p, q in zip(a, b))


def rot_x(v, a):
    x, y, z = v
    return (x, y * math.cos(a) - z * math.sin(a), y * math.sin(a) + z * math.cos(a))


def rot_z(v, a):
    x, y, z = v
    return (x * math.cos(a) - y * math.sin(a), x * math.sin(a) + y * math.cos(a), z)


def walk_angles(frame):
    """(arms lowered, swing) in radians on a frame: the arms come down over LOWERING_FRAMES, then the
    limbs swing with a period of SWING_PERIOD frames."""
    lowered = math.radians(ARMS_DOWN_DEGREES) * min(frame / LOWERING_FRAMES, 1.0)
    swing = SWING_RADIANS * math.sin(2 * math.pi * max(frame - LOWERING_FRAMES, 0) / SWING_PERIOD)
    return lowered, swing


def walk_points(frame):
    """The 14 pose points of a frame in the avatar's frame (metres, y up): each arm turned about its
    shoulder (lowered about z, then swung about x), each leg swung about its hip, the rest at rest."""
    lowered, swing = walk_angles(frame)
    points = {name: rest(name) for name in POSE_BONES}
    for side, sign in (("R", 1.0), ("L", -1.0)):
        shoulder = rest("m_avg_%s_Shoulder" % side)
        for joint in ("Elbow", "Wrist"):
            name = "m_avg_%s_%s" % (side, joint)
            arm = rot_x(rot_z(sub(rest(name), shoulder), sign * lowered), sign * swing)
            points[name] = add(shoulder, arm)
        hip = rest("m_avg_%s_Hip" % side)
        for joint in ("Knee", "Ankle"):
            name = "m_avg_%s_%s" % (side, joint)
            points[name] = add(hip, rot_x(sub(rest(name), hip), -sign * swing))
    return [points[name] for name in POSE_BONES]


def walk_root(frame):
    return (FIRST_ROOT[0] + ROOT_STEP_X * frame, FIRST_ROOT[1], FIRST_ROOT[2])


def camera_joints(frame):
    """The pose points in millimetres about the root in the camera's axes (y and z negated)."""
    root = rest("m_avg_Pelvis")
    return [(1000 * x, -1000 * y, -1000 * z) for x, y, z in (sub(p, root) for p in walk_points(frame))]


def project(joint, root):
    x, y, z = (j + r for j, r in zip(joint, root))
    return (FOCAL * x / z + CENTRE_U, FOCAL * y / z + CENTRE_V)


def number(v):
    text = "%.4f" % v
    return "0.0000" if text in ("-0.0000",) else text


def pose_file():
    lines = ["# A short walk: %d frames of the 14 joints in millimetres about the root (camera axes: x right," % FRAMES,
             "# y down, z away), the root, the joints projected through the root with focal %g and centre" % FOCAL,
             "# (%g, %g), and the scores." % (CENTRE_U, CENTRE_V)]
    for frame in range(FRAMES):
        joints, root = camera_joints(frame), walk_root(frame)
        lines.append("frame %d" % frame)
        lines.append("joints " + " ".join(number(c) for j in joints for c in j))
        lines.append("root " + " ".join(number(c) for c in root))
        lines.append("points2d " + " ".join(number(c) for j in joints for c in project(j, root)))
        lines.append("scores " + " ".join(["0.9"] * len(joints)))
    return "\n".join(lines) + "\n"


def frame_jpeg(frame):
    """The frame: a dark picture with a light block at each 2D point and along the limbs."""
    joints, root = camera_joints(frame), walk_root(frame)
    points = [project(j, root) for j in joints]
    lit = set()
    for a, b in [(0, 1), (1, 2), (3, 4), (4, 5), (6, 7), (7, 8), (9, 10), (10, 11), (12, 13), (0, 3), (6, 9)]:
        for s in range(9):
            t = s / 8
            u = points[a][0] + (points[b][0] - points[a][0]) * t
            v = points[a][1] + (points[b][1] - points[a][1]) * t
            lit.add((math.floor(u), math.floor(v)))
    return template_test_data.block_jpeg(
        GRID_W * 8, GRID_H * 8, lambda bx, by: (230, 230, 220) if (bx, by) in lit else (30, 34, 44))


def flatc_binary(source, root_type, identifier):
    """The binary of a JSON document through flatc and the engine's mesh schema, as `root_type`, marked
    with the file identifier."""
    with tempfile.TemporaryDirectory() as work:
        path = pathlib.Path(work) / "file.json"
        path.write_text(json.dumps(source))
        subprocess.run(["flatc", "-b", "--root-type", root_type, "-o", work, str(avatar_package.MESH_SCHEMA),
                        str(path)], check=True)
        data = bytearray((pathlib.Path(work) / "file.bin").read_bytes())
    data[4:8] = identifier
    return bytes(data)


def skeleton_bytes():
    names = list(JOINTS)
    joints = []
    for name in names:
        parent, translation = JOINTS[name]
        wx, wy, wz = rest(name)
        joints.append({"name": name, "parent": names.index(parent) if parent else -1,
                       "translation": dict(zip("xyz", translation)), "rotation": {"x": 0, "y": 0, "z": 0, "w": 1},
                       "scale": {"x": 1, "y": 1, "z": 1},
                       "inverse_bind": [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -wx, -wy, -wz, 1]})
    return flatc_binary({"version": 1, "joints": joints}, "glimmora.meshfile.fb.Skeleton", b"GSKL")


def box(centre, half, joint):
    """A box (24 vertices, flat faces) wholly skinned to the joint: (points, normals, uvs, indices, joint)."""
    points, normals, uvs, indices = [], [], [], []
    for axis in range(3):
        for sign in (-1.0, 1.0):
            u_axis, v_axis = [(a) for a in range(3) if a != axis]
            first = len(points)
            for du, dv in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
                p = [0.0, 0.0, 0.0]
                p[axis] = sign * half[axis]
                p[u_axis] = du * half[u_axis]
                p[v_axis] = dv * half[v_axis]
                points.append(tuple(c + o for c, o in zip(centre, p)))
                n = [0.0, 0.0, 0.0]
                n[axis] = sign
                normals.append(tuple(n))
                uvs.append(((du + 1) / 2, (dv + 1) / 2))
            # Outward-facing: counter-clockwise seen from outside.
            quad = [first, first + 1, first + 2, first + 2, first + 1, first + 3]
            if (sign > 0) != (axis == 1):
                quad = [first, first + 2, first + 1, first + 1, first + 2, first + 3]
            indices += quad
    return points, normals, uvs, indices, joint


def ring(top_y, bottom_y, top_r, bottom_r, joint, sides=12):
    """A skirt ring from the hips down, both faces drawn by its material, skinned to the joint."""
    points, normals, uvs, indices = [], [], [], []
    for k, (y, r) in enumerate(((top_y, top_r), (bottom_y, bottom_r))):
        for i in range(sides):
            a = 2 * math.pi * i / sides
            points.append((r * math.cos(a), y, r * math.sin(a)))
            normals.append((math.cos(a), 0.0, math.sin(a)))
            uvs.append((i / sides, float(k)))
    for i in range(sides):
        a, b = i, (i + 1) % sides
        indices += [a, b, a + sides, b, b + sides, a + sides]
    return points, normals, uvs, indices, joint


def skinned_mesh_bytes(parts, name):
    """One sub-mesh of the parts, each skinned wholly to its joint."""
    joints = sorted({part[4] for part in parts})
    points, normals, uvs, indices, bones = [], [], [], [], []
    for p, n, t, i, joint in parts:
        base = len(points)
        points += p
        normals += n
        uvs += t
        indices += [base + k for k in i]
        bones += [joints.index(joint)] * len(p)
    mesh = {
        "version": 1, "mode": 0,
        "streams": [{"attribute": 0, "components": 3, "data": [c for p in points for c in p]},
                    {"attribute": 1, "components": 3, "data": [c for n in normals for c in n]},
                    {"attribute": 4, "components": 2, "data": [c for t in uvs for c in t]}],
        "indices": indices,
        "sub_meshes": [{"name": name, "first_index": 0, "index_count": len(indices)}],
        "bind_box": {"min": dict(zip("xyz", [min(p[i] for p in points) for i in range(3)])),
                     "max": dict(zip("xyz", [max(p[i] for p in points) for i in range(3)]))},
        "skin": {"joints": joints, "bone_indices": [b for bone in bones for b in (bone, 0, 0, 0)],
                 "bone_weights": [w for _ in bones for w in (1.0, 0.0, 0.0, 0.0)]},
    }
    return flatc_binary(mesh, "glimmora.meshfile.fb.Mesh", b"GMSH")


def at(name, offset=(0.0, 0.0, 0.0)):
    return add(rest(name), offset)


def between(a, b):
    return tuple((p + q) / 2 for p, q in zip(rest(a), rest(b)))


def limb_boxes(start, end, thickness):
    """A box along the bone from start to end, skinned to start."""
    centre = between(start, end)
    span = [abs(p - q) / 2 for p, q in zip(rest(start), rest(end))]
    return box(centre, tuple(max(s, thickness) for s in span), start)


# Garment package (folder, file) -> item type and its meshes: (file name, colour, parts).
def garments():
    return {
        ("bottom", "Halvine3D1.json"): ("skirt", [("skirt.mesh", (60, 80, 200), [
            ring(1.0, 0.62, 0.15, 0.27, "m_avg_Pelvis")])]),
        ("top", "Halvine3D1.json"): ("top", [("top.mesh", (70, 170, 90), [
            box(between("m_avg_Pelvis", "m_avg_Spine2"), (0.15, 0.12, 0.09), "m_avg_Spine1"),
            box(between("m_avg_Spine2", "m_avg_Neck"), (0.17, 0.14, 0.1), "m_avg_Spine3")])]),
        ("top", "Halvine3D2.json"): ("sleeve", [("sleeve.mesh", (90, 190, 110), [
            limb_boxes("m_avg_R_Shoulder", "m_avg_R_Elbow", 0.045),
            limb_boxes("m_avg_L_Shoulder", "m_avg_L_Elbow", 0.045)])]),
        ("top", "Halvine3D3.json"): ("cuff", [("cuff.mesh", (110, 200, 130), [
            limb_boxes("m_avg_R_Elbow", "m_avg_R_Wrist", 0.035),
            limb_boxes("m_avg_L_Elbow", "m_avg_L_Wrist", 0.035)])]),
        ("leg", "Halvine3D.json"): ("leg", [("leg.mesh", (200, 180, 150), [
            limb_boxes("m_avg_R_Hip", "m_avg_R_Knee", 0.06), limb_boxes("m_avg_R_Knee", "m_avg_R_Ankle", 0.05),
            limb_boxes("m_avg_L_Hip", "m_avg_L_Knee", 0.06), limb_boxes("m_avg_L_Knee", "m_avg_L_Ankle", 0.05),
            box(at("m_avg_R_Ankle", (0.0, -0.03, 0.04)), (0.045, 0.03, 0.09), "m_avg_R_Ankle"),
            box(at("m_avg_L_Ankle", (0.0, -0.03, 0.04)), (0.045, 0.03, 0.09), "m_avg_L_Ankle")])]),
        ("hair", "Halvine3D.json"): ("DollHair", [
            ("hair_front.mesh", (120, 70, 40), [box(at("m_avg_Head", (0.0, 0.14, 0.07)), (0.11, 0.05, 0.04),
                                                     "m_avg_Head")]),
            ("hair_back.mesh", (100, 60, 35), [box(at("m_avg_Head", (0.0, 0.06, -0.08)), (0.12, 0.14, 0.04),
                                                    "m_avg_Head")])]),
        ("neck", "Halvine3D.json"): ("neck", [("neck.mesh", (220, 190, 170), [
            box(between("m_avg_Neck", "m_avg_Head"), (0.045, 0.06, 0.045), "m_avg_Neck")])]),
        ("head", "Halvine3D.json"): ("head", [("head.mesh", (230, 200, 180), [
            box(at("m_avg_Head", (0.0, 0.1, 0.0)), (0.1, 0.12, 0.1), "m_avg_Head")])]),
        ("eye", "Halvine3D.json"): ("eye", [("eye.mesh", (30, 30, 60), [
            box(at("m_avg_Head", (-0.04, 0.12, 0.1)), (0.02, 0.015, 0.01), "m_avg_Head"),
            box(at("m_avg_Head", (0.04, 0.12, 0.1)), (0.02, 0.015, 0.01), "m_avg_Head")])]),
        ("hand", "Halvine3D.json"): ("hand", [
            ("hand_right.mesh", (255, 0, 0), [box(at("m_avg_R_Wrist"), (0.04, 0.04, 0.04), "m_avg_R_Wrist")]),
            ("hand_left.mesh", (255, 150, 0), [box(at("m_avg_L_Wrist"), (0.04, 0.04, 0.04), "m_avg_L_Wrist")])]),
    }


# Every mesh is culled against a box that holds the avatar wherever the walk takes it.
CULL_BOX = {"min": [-3.0, -3.0, -3.0], "max": [3.0, 3.0, 3.0]}


def write_garment(folder, file_name, item_type, meshes):
    folder.mkdir(parents=True, exist_ok=True)
    entries = []
    for mesh_name, colour, parts in meshes:
        (folder / mesh_name).write_bytes(skinned_mesh_bytes(parts, mesh_name.split(".")[0]))
        texture = mesh_name.split(".")[0] + ".png"
        (folder / texture).write_bytes(scene_json.png(2, 2, [list(colour) * 2] * 2))
        entries.append(avatar_package.mesh(mesh_name, "Simple", boundingbox=CULL_BOX, Material={
            "Type": "Simple", "Textures": [{"Slot": "TEXTURE_DIFFUSE", "Name": texture}], "Uniforms": {}}))
    scene_json.write_json(folder / file_name, {"Halvine3D": {
        "Version": "1.0", "Items": [avatar_package.item(item_type, entries)]}})


def skeleton_config():
    ik_joints = [[name, -180, 180, -180, 180, -180, 180] for name in JOINTS]
    links = [[parent, name] for name, (parent, _) in JOINTS.items() if parent]
    return {"name": SKELETON_FILE, "scale": {"hasscale": False}, "rootbone": "m_avg_Pelvis", "spinebone": SPINE,
            "bonenames": POSE_BONES, "twistnames": [""] * len(POSE_BONES),
            "ikconfig": {"Jacobian": {"ikroots": ["m_avg_Pelvis"], "ikjoints": ik_joints, "iklink": links}},
            "colliderconfig": COLLIDERS}


SKY_FACES = ["front", "back", "top", "bottom", "left", "right"]


def write(folder):
    root = pathlib.Path(folder)
    body = root / "bodyvnect"
    body.mkdir(parents=True, exist_ok=True)
    (body / "pose.txt").write_text(pose_file())
    (body / "point.txt").write_text("0\n" * FRAMES)
    (body / "rt07.ep_120.karvnn").write_text("the body-pose estimator's model: replayed from pose.txt\n")
    for frame in range(FRAMES):
        (body / ("%04d.jpg" % (frame + 1))).write_bytes(frame_jpeg(frame))
    avatar = root / "tavia_ske"
    skeleton = avatar / "skeleton"
    skeleton.mkdir(parents=True, exist_ok=True)
    (skeleton / SKELETON_FILE).write_bytes(skeleton_bytes())
    scene_json.write_json(skeleton / "config.json", {"Halvine3D": {"Version": "1.0", "Skeleton": skeleton_config()}})
    for (sub_folder, file_name), (item_type, meshes) in garments().items():
        write_garment(avatar / sub_folder, file_name, item_type, meshes)
    sky = avatar / "IBLSkybox"
    sky.mkdir(parents=True, exist_ok=True)
    for k, face in enumerate(SKY_FACES):
        (sky / ("sky_%s.png" % face)).write_bytes(scene_json.png(2, 2, [[40 + 8 * k, 60, 90 + 10 * k] * 2] * 2))
    scene_json.write_json(sky / "Halvine3D.json", {"Halvine3D": {"Version": "1.0", "Background": {
        "Type": "CubMap", "Texture": {face: "sky_%s.png" % face for face in SKY_FACES}, "MipmapLevels": 1}}})
    physicsdoc_model.write(root)


if __name__ == "__main__":
    scene_json.run_commands(__doc__, write=write)
