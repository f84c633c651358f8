#!/usr/bin/env python3
"""Writes the pose-driving test entry's test data into the avatar test folder (examples/avatar/test/),
which `glimmora render --test-data` lays into test: for the entry halv3d_test, beside the dressed-avatar
data of avatar_test_data.py (whose rig, mesh and skeleton writers it reuses):

test_images/03.3/: a recorded sequence as the file-driven body-pose estimator answers it. pose.txt is
its body pose file (docs/formats.md "Body pose files": FRAMES records of the 14 joints in millimetres
about the root in the camera's axes, the root, the 2D points and the scores), 0001.jpg ... the frames
(the 2D points drawn as light blocks on the estimator's 23 x 46 heatmap grid, 8-pixel blocks) and
point.txt the empty point file of the frames. halvine3d/vnectmodel/graph.mnn is the estimator's model,
a placeholder (the stand-in replays pose.txt).

3dhalvine/: the avatar without inverse kinematics. skeleton/ holds its rig (JOINTS: the "m_avg_" rig of
avatar_test_data.py with the root m_avg_Pelvis between the hips, where the estimator's root is, the
middle of 2D joints 7 and 10) as the engine's skeleton file and a config.json with its 14 pose bones,
without `ikconfig`; six garment packages, each
a mesh of boxes wholly skinned to their joints: Hair/, Head/ (head and neck), Tops/ (torso, sleeves and
the hands: the right hand red, the left orange; nothing else is red), Pants/, Legs/ (legs and socks, one
model) and Shoes/; Skybox/Halvine3D.json a cube-map sky.

The recording (pose_points): the arms hang at the sides and nothing moves for the first STILL_FRAMES
frames; then the arms and legs swing about the shoulders and hips while the root moves to the right.
Every bone keeps the rig's length, so the retargeting leaves each pose as it is. The 2D points are the
joints projected through the root with the entry's camera (focal 23, centre (12, 23): the correction's
(46, 12, 23)); the root stands at (0, 0, 3000), the camera correction's reference point, while the
avatar is still, so the correction answers a zero translation there.

    python3 tools/authoring/halv3d_test_data.py write examples/avatar/test
"""
import math
import pathlib

import avatar_test_data as rig
import scene_json
import template_test_data

FRAMES = 24
STILL_FRAMES = 8
FOCAL, CENTRE_U, CENTRE_V = 23.0, 12.0, 23.0
STILL_ROOT = (0.0, 0.0, 3000.0)
ROOT_STEP_X = 10.0  # millimetres a frame once the avatar moves
ARMS_DOWN_DEGREES = 75.0
SWING_RADIANS = 0.3
SWING_PERIOD = 16
GRID_W, GRID_H = 23, 46  # the frames' blocks: 184 x 368 pixels
SKELETON_FILE = "halvine3d.skeleton"

# The rig: avatar_test_data's, its hips level with the root and the legs as long as before.
JOINTS = dict(rig.JOINTS)
JOINTS.update({
    "m_avg_R_Hip": ("m_avg_Pelvis", (-0.1, 0.0, 0.0)),
    "m_avg_R_Knee": ("m_avg_R_Hip", (0.0, -0.445, 0.01)),
    "m_avg_R_Ankle": ("m_avg_R_Knee", (0.0, -0.445, -0.01)),
    "m_avg_L_Hip": ("m_avg_Pelvis", (0.1, 0.0, 0.0)),
    "m_avg_L_Knee": ("m_avg_L_Hip", (0.0, -0.445, 0.01)),
    "m_avg_L_Ankle": ("m_avg_L_Knee", (0.0, -0.445, -0.01)),
})


def rest(name):
    parent, (x, y, z) = JOINTS[name]
    if parent is None:
        return (x, y, z)
    return rig.add(rest(parent), (x, y, z))


def at(name, offset=(0.0, 0.0, 0.0)):
    return rig.add(rest(name), offset)


def between(a, b):
    return tuple((p + q) / 2 for p, q in zip(rest(a), rest(b)))


def box(centre, half, joint):
    """avatar_test_data's box with every triangle wound counter-clockwise seen from outside (along its
    vertices' normal), the winding the renderer draws as the front."""
    points, normals, uvs, indices, joint = rig.box(centre, half, joint)
    wound = []
    for k in range(0, len(indices), 3):
        a, b, c = indices[k:k + 3]
        e1, e2 = rig.sub(points[b], points[a]), rig.sub(points[c], points[a])
        cross = (e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0])
        outward = sum(x * n for x, n in zip(cross, normals[a])) > 0
        wound += [a, b, c] if outward else [a, c, b]
    return points, normals, uvs, wound, joint


def limb(start, end, thickness):
    """A box along the bone from start to end, skinned to start."""
    span = [abs(p - q) / 2 for p, q in zip(rest(start), rest(end))]
    return box(between(start, end), tuple(max(s, thickness) for s in span), start)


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
    return rig.flatc_binary({"version": 1, "joints": joints}, "glimmora.meshfile.fb.Skeleton", b"GSKL")


def swing(frame):
    return SWING_RADIANS * math.sin(2 * math.pi * max(frame - STILL_FRAMES, 0) / SWING_PERIOD)


def pose_points(frame):
    """The 14 pose points of a frame in the avatar's frame (metres, y up): each arm lowered about its
    shoulder and swung about x, each leg swung about its hip."""
    lowered, angle = math.radians(ARMS_DOWN_DEGREES), swing(frame)
    points = {name: rest(name) for name in rig.POSE_BONES}
    for side, sign in (("R", 1.0), ("L", -1.0)):
        shoulder = rest("m_avg_%s_Shoulder" % side)
        for joint in ("Elbow", "Wrist"):
            name = "m_avg_%s_%s" % (side, joint)
            arm = rig.rot_x(rig.rot_z(rig.sub(rest(name), shoulder), sign * lowered), sign * angle)
            points[name] = rig.add(shoulder, arm)
        hip = rest("m_avg_%s_Hip" % side)
        for joint in ("Knee", "Ankle"):
            name = "m_avg_%s_%s" % (side, joint)
            points[name] = rig.add(hip, rig.rot_x(rig.sub(rest(name), hip), -sign * angle))
    return [points[name] for name in rig.POSE_BONES]


def root(frame):
    return (STILL_ROOT[0] + ROOT_STEP_X * max(frame - STILL_FRAMES, 0), STILL_ROOT[1], STILL_ROOT[2])


def camera_joints(frame):
    """The pose points in millimetres about the root in the camera's axes (y and z negated)."""
    pelvis = rest("m_avg_Pelvis")
    return [(1000 * x, -1000 * y, -1000 * z) for x, y, z in (rig.sub(p, pelvis) for p in pose_points(frame))]


def project(joint, at):
    x, y, z = (j + r for j, r in zip(joint, at))
    return (FOCAL * x / z + CENTRE_U, FOCAL * y / z + CENTRE_V)


def pose_file():
    lines = ["# %d frames of the 14 joints in millimetres about the root (camera axes: x right, y down," % FRAMES,
             "# z away), the root, the joints projected through the root with focal %g and centre (%g, %g)," % (
                 FOCAL, CENTRE_U, CENTRE_V),
             "# and the scores. Still for the first %d frames." % STILL_FRAMES]
    for frame in range(FRAMES):
        joints, at = camera_joints(frame), root(frame)
        lines.append("frame %d" % frame)
        lines.append("joints " + " ".join(rig.number(c) for j in joints for c in j))
        lines.append("root " + " ".join(rig.number(c) for c in at))
        lines.append("points2d " + " ".join(rig.number(c) for j in joints for c in project(j, at)))
        lines.append("scores " + " ".join(["0.9"] * len(joints)))
    return "\n".join(lines) + "\n"


def frame_jpeg(frame):
    joints, at = camera_joints(frame), root(frame)
    points = [project(j, at) for j in joints]
    lit = set()
    for a, b in [(0, 1), (1, 2), (3, 4), (4, 5), (6, 7), (7, 8), (9, 10), (10, 11), (12, 13), (0, 3), (6, 9)]:
        for s in range(9):
            t = s / 8
            lit.add((math.floor(points[a][0] + (points[b][0] - points[a][0]) * t),
                     math.floor(points[a][1] + (points[b][1] - points[a][1]) * t)))
    return template_test_data.block_jpeg(
        GRID_W * 8, GRID_H * 8, lambda bx, by: (230, 230, 220) if (bx, by) in lit else (30, 34, 44))


def garments():
    """Package folder -> item type and its meshes: (file name, colour, parts)."""
    return {
        "Hair": ("hair", [("hair.mesh", (110, 70, 40), [
            box(at("m_avg_Head", (0.0, 0.15, 0.0)), (0.11, 0.05, 0.11), "m_avg_Head"),
            box(at("m_avg_Head", (0.0, 0.06, -0.08)), (0.12, 0.12, 0.04), "m_avg_Head")])]),
        "Head": ("head", [("head.mesh", (230, 200, 180), [
            box(at("m_avg_Head", (0.0, 0.1, 0.0)), (0.1, 0.12, 0.1), "m_avg_Head"),
            box(between("m_avg_Neck", "m_avg_Head"), (0.045, 0.06, 0.045), "m_avg_Neck")])]),
        "Tops": ("top", [
            ("top.mesh", (70, 150, 200), [
                box(between("m_avg_Pelvis", "m_avg_Spine2"), (0.15, 0.12, 0.09), "m_avg_Spine1"),
                box(between("m_avg_Spine2", "m_avg_Neck"), (0.17, 0.14, 0.1), "m_avg_Spine3"),
                limb("m_avg_R_Shoulder", "m_avg_R_Elbow", 0.045), limb("m_avg_L_Shoulder", "m_avg_L_Elbow", 0.045),
                limb("m_avg_R_Elbow", "m_avg_R_Wrist", 0.035), limb("m_avg_L_Elbow", "m_avg_L_Wrist", 0.035)]),
            ("hand_right.mesh", (255, 0, 0), [box(at("m_avg_R_Wrist"), (0.04, 0.04, 0.04), "m_avg_R_Wrist")]),
            ("hand_left.mesh", (255, 150, 0), [box(at("m_avg_L_Wrist"), (0.04, 0.04, 0.04), "m_avg_L_Wrist")])]),
        "Pants": ("pants", [("pants.mesh", (60, 60, 90), [
            box(at("m_avg_Pelvis", (0.0, -0.03, 0.0)), (0.16, 0.07, 0.1), "m_avg_Pelvis"),
            limb("m_avg_R_Hip", "m_avg_R_Knee", 0.065), limb("m_avg_L_Hip", "m_avg_L_Knee", 0.065)])]),
        "Legs": ("legs", [("legs.mesh", (200, 180, 150), [
            limb("m_avg_R_Knee", "m_avg_R_Ankle", 0.05), limb("m_avg_L_Knee", "m_avg_L_Ankle", 0.05)])]),
        "Shoes": ("shoes", [("shoes.mesh", (40, 40, 40), [
            box(at("m_avg_R_Ankle", (0.0, -0.03, 0.04)), (0.045, 0.03, 0.09), "m_avg_R_Ankle"),
            box(at("m_avg_L_Ankle", (0.0, -0.03, 0.04)), (0.045, 0.03, 0.09), "m_avg_L_Ankle")])]),
    }


def skeleton_config():
    config = rig.skeleton_config()
    del config["ikconfig"]
    config["name"] = SKELETON_FILE
    del config["colliderconfig"]
    return config


def write(folder):
    top = pathlib.Path(folder)
    images = top / "test_images" / "03.3"
    images.mkdir(parents=True, exist_ok=True)
    (images / "pose.txt").write_text(pose_file())
    (images / "point.txt").write_text("0\n" * FRAMES)
    for frame in range(FRAMES):
        (images / ("%04d.jpg" % (frame + 1))).write_bytes(frame_jpeg(frame))
    model = top / "halvine3d" / "vnectmodel"
    model.mkdir(parents=True, exist_ok=True)
    (model / "graph.mnn").write_text("the body-pose estimator's model: replayed from test_images/03.3/pose.txt\n")
    avatar = top / "3dhalvine"
    skeleton = avatar / "skeleton"
    skeleton.mkdir(parents=True, exist_ok=True)
    (skeleton / SKELETON_FILE).write_bytes(skeleton_bytes())
    scene_json.write_json(skeleton / "config.json", {"Halvine3D": {"Version": "1.0", "Skeleton": skeleton_config()}})
    for sub_folder, (item_type, meshes) in garments().items():
        rig.write_garment(avatar / sub_folder, "Halvine3D.json", item_type, meshes)
    sky = avatar / "Skybox"
    sky.mkdir(parents=True, exist_ok=True)
    for k, face in enumerate(rig.SKY_FACES):
        (sky / ("sky_%s.png" % face)).write_bytes(scene_json.png(2, 2, [[30 + 6 * k, 50, 70 + 8 * k] * 2] * 2))
    scene_json.write_json(sky / "Halvine3D.json", {"Halvine3D": {"Version": "1.0", "Background": {
        "Type": "CubMap", "Texture": {face: "sky_%s.png" % face for face in rig.SKY_FACES}, "MipmapLevels": 1}}})


if __name__ == "__main__":
    scene_json.run_commands(__doc__, write=write)
