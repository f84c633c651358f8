#!/usr/bin/env python3
"""Writes the example package examples/avatarhead: an avatar head whose lids and mouth follow the
recorded face through the face tracker and the blendshape tracking behaviour, whose pupils follow the
recorded gaze through EyeRotate and whose head hangs on a neck and head bone chain turned by
HeadBlendBehavior.

The scene holds one camera (at (0, 0, 1) looking down -z, an orthographic view two units wide and
high, over the package scene's input quad), a node "tracker" with a recognition component finding
faces (Type 1, cvFace), the face library's tracker component and a script component holding
TrackingBehavior (its camera, recognition and tracking members naming them), and a node "avatar"
with a script component holding TrackBlendshape (its Tracking member naming the tracker, its
BsCorrectConfig the package's correct.json). The avatar's child "head" draws the head mesh (flat
colours) with a blend-shape component over its three targets and a morph component, whose channels
"head_eyeBlink_L", "head_eyeBlink_R" and "head_jawOpen" take the tracked weights of those names.

The avatar's script component also holds EyeRotate (NodesConfig eyes.json: the nodes "eyeL" and
"eyeR", y_offset -GAZE_REST_Y, which takes out the recorded gaze's constant upward part) and
HeadBlendBehavior (HeadConfig headbones.json: "neck" and "headbone" with the weights BONE_WEIGHTS,
Track_Ani_Rate 0.3). The chain: avatar > neck (at NECK, the bottom of the face) > headbone > head (the
mesh, placed back by -NECK so its coordinates stay those of the view) > eyeL, eyeR (at the eye centres,
EYE_Z in front of the face) > pupilL, pupilR (a dark square PUPIL wide, PUPIL_R further along the
eye's forward axis +z, drawn after the head). An eye turned by q shows its pupil at the eye centre plus
PUPIL_R x the x and y of q applied to (0, 0, 1).

The head's child "mask" is a second morpher: a bar MASK (left, bottom, right, top) under the mouth
whose channel "mask_jawOpen" FaceExpressionBehavior drives (0.75 x the tracked jawOpen) and whose
bottom edge that target moves down by MASK_DROP. The avatar's MeshSwitchBehavior (switch.json, delay
frames SURPRISED_DELAY) shows the node "surprised", a yellow square SURPRISED above the head, and hides
the mask while the tracker's jawOpen lies in SURPRISED_JAW, from the (delay + 2)-th such frame on,
freezing the mask's expression. Its clip node "clip" holds an animation component without a clip
(never playing), so the overlay follows the expression frame by frame. face-talk's tracked jawOpen
peaks near 0.36, hence the range's low end of 0.15 (frames 8 to 16 of the recording).

The head, in view units (x right, y up), lies in the lower right of the view:
  face    a square of FACE_HALF about HEAD_CENTRE;
  eyes    white rectangles EYE_W x EYE_H, their centres EYE_DX left and right of the head's middle at
          EYE_Y (the first eye on the image's left);
  lids    rectangles of the eye's size in LID_COLOUR just above each eye; a blink target moves its
          lid down by EYE_H, so at weight w the lid covers the top w x EYE_H of its eye;
  mouth   a dark rectangle MOUTH_W wide whose top edge lies at MOUTH_TOP, MOUTH_REST high at rest;
          the jawOpen target moves its bottom edge down by MOUTH_DROP, so at weight w the mouth is
          MOUTH_REST + w x MOUTH_DROP high.
correct.json maps jawOpen's tracked range JAW_RANGE onto 0..1.

    python3 tools/authoring/avatarhead_package.py gltf /tmp/avatarhead
    build/ci/tools/glimmora/glimmora mesh import /tmp/avatarhead/head.gltf examples/avatarhead/head
    python3 tools/authoring/avatarhead_package.py scene /tmp/avatarhead.json
    build/ci/tools/glimmora/glimmora bundle encode /tmp/avatarhead.json examples/avatarhead/scene.bundle
    python3 tools/authoring/avatarhead_package.py package examples/avatarhead
"""
import base64
import json
import pathlib
import struct

import scene_json

HEAD_CENTRE = (0.55, -0.55)
FACE_HALF = 0.35
EYE_W, EYE_H, EYE_DX, EYE_Y = 0.16, 0.08, 0.15, -0.45
MOUTH_W, MOUTH_TOP, MOUTH_REST, MOUTH_DROP = 0.24, -0.68, 0.02, 0.16
FACE_COLOUR, EYE_COLOUR, LID_COLOUR, MOUTH_COLOUR = (250, 210, 170), (255, 255, 255), (120, 80, 60), (60, 20, 30)
JAW_RANGE = (0.1, 0.6)
TARGETS = ("eyeBlink_L", "eyeBlink_R", "jawOpen")
PUPIL, PUPIL_R, PUPIL_COLOUR, EYE_Z = 0.04, 0.15, (20, 30, 90), 0.03
GAZE_REST_Y = 0.275
NECK = (0.55, -0.9, 0.0)
BONES, BONE_WEIGHTS, TRACK_ANI_RATE = ("neck", "headbone"), (0.4, 0.6), 0.3
MASK, MASK_DROP, MASK_COLOUR = (0.43, -0.84, 0.67, -0.82), 0.04, (150, 60, 170)
SURPRISED, SURPRISED_COLOUR = (0.47, -0.08, 0.63, 0.08), (255, 220, 0)
SURPRISED_JAW, SURPRISED_DELAY = (0.15, 1.0), 5

TRACKING_BEHAVIOR = "scrs:behavior/tracking_behavior"
TRACK_BLENDSHAPE = "scrs:behavior/tracking_behavior/track_blendshape_behavior"
EYE_ROTATE = "scrs:behavior/tracking_behavior/eye_rotate_behavior"
HEAD_BLEND = "scrs:behavior/tracking_behavior/track_head_rot_weight_blend"
FACE_EXPRESSION = "scrs:behavior/facemesh_behavior/face_expression_behavior"
MESH_SWITCH = "scrs:behavior/tracking_behavior/mesh_switch_behavior"
SCENE = scene_json.Scene("a7a7ad000000000000000000%08x")
CAMERA, RECOGNITION, TRACKER = 5, 12, 13


def reference(n):
    return {"__typename": "reference", "refid": SCENE.static_id(n)}


def head_shapes():
    """The head's quads: (corners, colour, z, moved), moved mapping a target to the corners it moves
    (indices into the four corners: top-left, bottom-left, top-right, bottom-right) and by how much."""
    cx, cy = HEAD_CENTRE
    shapes = [(quad(cx - FACE_HALF, cy - FACE_HALF, cx + FACE_HALF, cy + FACE_HALF), FACE_COLOUR, 0.0, {})]
    for side, target in ((-1, "eyeBlink_L"), (1, "eyeBlink_R")):
        ex = cx + side * EYE_DX
        eye = quad(ex - EYE_W / 2, EYE_Y - EYE_H / 2, ex + EYE_W / 2, EYE_Y + EYE_H / 2)
        lid = quad(ex - EYE_W / 2 - 0.01, EYE_Y + EYE_H / 2, ex + EYE_W / 2 + 0.01, EYE_Y + 1.5 * EYE_H)
        shapes.append((eye, EYE_COLOUR, 0.01, {}))
        shapes.append((lid, LID_COLOUR, 0.02, {target: ((0, 1, 2, 3), -EYE_H)}))
    mouth = quad(cx - MOUTH_W / 2, MOUTH_TOP - MOUTH_REST, cx + MOUTH_W / 2, MOUTH_TOP)
    shapes.append((mouth, MOUTH_COLOUR, 0.01, {"jawOpen": ((1, 3), -MOUTH_DROP)}))
    return shapes


def quad(left, bottom, right, top):
    return [(left, top), (left, bottom), (right, top), (right, bottom)]


def pupil_shapes():
    """The pupil square about the origin in the plane z = 0, facing +z."""
    h = PUPIL / 2
    return [(quad(-h, -h, h, h), PUPIL_COLOUR, 0.0, {})]


def mask_shapes():
    """The chin mark: a bar whose bottom edge the mask's jawOpen target moves down by MASK_DROP."""
    left, bottom, right, top = MASK
    return [(quad(left, bottom, right, top), MASK_COLOUR, 0.0, {"jawOpen": ((1, 3), -MASK_DROP)})]


def surprised_shapes():
    left, bottom, right, top = SURPRISED
    return [(quad(left, bottom, right, top), SURPRISED_COLOUR, 0.0, {})]


def gltf(folder):
    """One glTF of the four meshes: head (three targets), pupil, mask (one target) and surprised."""
    meshes = [("head", head_shapes(), TARGETS), ("pupil", pupil_shapes(), ()),
              ("mask", mask_shapes(), ("jawOpen",)), ("surprised", surprised_shapes(), ())]
    data, views, accessors, gltf_meshes = b"", [], [], []

    def view(blob):
        nonlocal data
        data += b"\0" * (-len(data) % 4)
        views.append({"buffer": 0, "byteOffset": len(data), "byteLength": len(blob)})
        data += blob
        return len(views) - 1

    def box(points):
        return ([min(p[i] for p in points) for i in range(3)], [max(p[i] for p in points) for i in range(3)])

    for name, shapes, targets in meshes:
        positions, colours, indices = [], [], []
        deltas = {t: [] for t in targets}
        for corners, colour, z, moved in shapes:
            base = len(positions)
            for k, (x, y) in enumerate(corners):
                positions.append((x, y, z))
                colours.append(tuple(c / 255.0 for c in colour) + (1.0,))
                for t in targets:
                    moves = moved.get(t)
                    deltas[t].append((0.0, moves[1], 0.0) if moves and k in moves[0] else (0.0, 0.0, 0.0))
            indices += [base, base + 1, base + 2, base + 2, base + 1, base + 3]
        count = len(positions)
        lo, hi = box(positions)
        first = len(accessors)
        accessors.append({"bufferView": view(b"".join(struct.pack("<3f", *p) for p in positions)),
                          "componentType": 5126, "count": count, "type": "VEC3", "min": lo, "max": hi})
        accessors.append({"bufferView": view(b"".join(struct.pack("<4f", *c) for c in colours)),
                          "componentType": 5126, "count": count, "type": "VEC4"})
        accessors.append({"bufferView": view(b"".join(struct.pack("<H", i) for i in indices)),
                          "componentType": 5123, "count": len(indices), "type": "SCALAR"})
        target_accessors = []
        for t in targets:
            tlo, thi = box(deltas[t])
            target_accessors.append(len(accessors))
            accessors.append({"bufferView": view(b"".join(struct.pack("<3f", *d) for d in deltas[t])),
                              "componentType": 5126, "count": count, "type": "VEC3", "min": tlo, "max": thi})
        primitive = {"attributes": {"POSITION": first, "COLOR_0": first + 1}, "indices": first + 2}
        mesh = {"name": name, "primitives": [primitive]}
        if targets:
            primitive["targets"] = [{"POSITION": a} for a in target_accessors]
            mesh["extras"] = {"targetNames": list(targets)}
        gltf_meshes.append(mesh)
    asset = {
        "asset": {"version": "2.0"},
        "scene": 0, "scenes": [{"nodes": list(range(len(meshes)))}],
        "nodes": [{"mesh": k, "name": name} for k, (name, _, _) in enumerate(meshes)],
        "meshes": gltf_meshes,
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
        "bufferViews": views, "accessors": accessors,
    }
    pathlib.Path(folder).mkdir(parents=True, exist_ok=True)
    (pathlib.Path(folder) / "head.gltf").write_text(json.dumps(asset))


def scene(out):
    root = SCENE.node(2, "Root", {})
    recognition = {"__typename": "RecognitionComponent", "__reference_uuid": SCENE.static_id(RECOGNITION),
                   "Enable": True, "Mode": 1.0, "Type": 1.0, "ShareCV": True, "Active": True}
    tracker = {"__typename": "TrackingComponent", "__reference_uuid": SCENE.static_id(TRACKER), "Active": True}
    feeder = {"__typename": "ScriptComponent", "__reference_uuid": SCENE.static_id(14), "Active": True,
              "Instances": scene_json.table(**{TRACKING_BEHAVIOR: {
                  "__typename": "TrackingBehavior", "camera": reference(CAMERA),
                  "recognition": reference(RECOGNITION), "tracking": reference(TRACKER)}})}
    blendshapes = {"__typename": "ScriptComponent", "__reference_uuid": SCENE.static_id(22), "Active": True,
                   "Instances": scene_json.table(**{
                       TRACK_BLENDSHAPE: {
                           "__typename": "TrackBlendshape", "Tracking": reference(TRACKER),
                           "BsCorrectConfig": "ress:correct.json", "Sending": False, "Receiving": False},
                       EYE_ROTATE: {
                           "__typename": "EyeRotate", "Tracking": reference(TRACKER), "NodesConfig": "ress:eyes.json",
                           "RotateAxis": 1.0, "Sending": False, "Receiving": False},
                       HEAD_BLEND: {
                           "__typename": "HeadBlendBehavior", "HeadConfig": "ress:headbones.json",
                           "Tracking": reference(TRACKER), "Track_Ani_Rate": TRACK_ANI_RATE},
                       MESH_SWITCH: {
                           "__typename": "MeshSwitchBehavior", "tracking": reference(TRACKER),
                           "config": "ress:switch.json", "delay frames": float(SURPRISED_DELAY)}})}
    targets = {"#%d" % (k + 1): "ress:head/head_%s.mesh" % t for k, t in enumerate(TARGETS)}
    head = SCENE.node(30, "head", {
        "#100": SCENE.transform(31, tuple(-c for c in NECK)),
        "#101": SCENE.mesh_render(32, "ress:head/head.mesh"),
        "#102": {"__typename": "BlendShapeComponent", "__reference_uuid": SCENE.static_id(33), "Active": True,
                 "Targets": scene_json.table(**targets)},
        "#103": {"__typename": "MorpherComponent", "__reference_uuid": SCENE.static_id(34), "Active": True,
                 "Version": 2.0}})
    eyes = {}
    for k, (side, name) in enumerate(((-1, "L"), (1, "R"))):
        pupil_render = SCENE.mesh_render(52 + 10 * k, "ress:head/pupil.mesh")
        pupil_render["RenderOrder"] = 2.0
        pupil = SCENE.node(50 + 10 * k, "pupil" + name,
                           {"#100": SCENE.transform(51 + 10 * k, (0, 0, PUPIL_R)), "#101": pupil_render})
        eye = SCENE.node(40 + 10 * k, "eye" + name,
                         {"#100": SCENE.transform(41 + 10 * k, (HEAD_CENTRE[0] + side * EYE_DX, EYE_Y, EYE_Z))})
        eye["ChildNodes"] = scene_json.table(**{"pupil" + name: pupil})
        eyes["eye" + name] = eye
    mask_render = SCENE.mesh_render(72, "ress:head/mask.mesh")
    mask_render["RenderOrder"] = 2.0
    expression = {"__typename": "ScriptComponent", "__reference_uuid": SCENE.static_id(75), "Active": True,
                  "Instances": scene_json.table(**{FACE_EXPRESSION: {
                      "__typename": "FaceExpressionBehavior", "Tracking": reference(TRACKER)}})}
    mask = SCENE.node(70, "mask", {
        "#100": SCENE.transform(71, (0, 0, 0.02)), "#101": mask_render,
        "#102": {"__typename": "BlendShapeComponent", "__reference_uuid": SCENE.static_id(73), "Active": True,
                 "Targets": scene_json.table(**{"#1": "ress:head/mask_jawOpen.mesh"})},
        "#103": {"__typename": "MorpherComponent", "__reference_uuid": SCENE.static_id(74), "Active": True,
                 "Version": 2.0},
        "#104": expression})
    head["ChildNodes"] = scene_json.table(mask=mask, **eyes)
    headbone = SCENE.node(26, "headbone", {"#100": SCENE.transform(27, (0, 0, 0))})
    headbone["ChildNodes"] = scene_json.table(head=head)
    neck = SCENE.node(24, "neck", {"#100": SCENE.transform(25, NECK)})
    neck["ChildNodes"] = scene_json.table(headbone=headbone)
    avatar = SCENE.node(20, "avatar", {"#100": SCENE.transform(21, (0, 0, 0)), "#101": blendshapes})
    surprised_render = SCENE.mesh_render(82, "ress:head/surprised.mesh")
    surprised_render["RenderOrder"] = 3.0
    surprised = SCENE.node(80, "surprised", {"#100": SCENE.transform(81, (0, 0, 0.05)), "#101": surprised_render})
    clip = SCENE.node(84, "clip", {"#100": SCENE.transform(85, (0, 0, 0)),
                                   "#101": {"__typename": "AnimationComponent",
                                            "__reference_uuid": SCENE.static_id(86), "Active": True}})
    avatar["ChildNodes"] = scene_json.table(neck=neck, surprised=surprised, clip=clip)
    root["ChildNodes"] = scene_json.table(
        camera=SCENE.node(3, "camera", {"#100": SCENE.transform(4, (0, 0, 1)), "#102": SCENE.camera(CAMERA)}),
        tracker=SCENE.node(10, "tracker", {"#100": SCENE.transform(11, (0, 0, 0)), "#101": recognition,
                                           "#102": tracker, "#103": feeder}),
        avatar=avatar)
    SCENE.write(out, "avatarhead", root)


def package(folder):
    scene_json.write_scene_config(folder)
    correct = {"jawOpen": {"min_weight": JAW_RANGE[0], "max_weight": JAW_RANGE[1]}}
    (pathlib.Path(folder) / "correct.json").write_text(json.dumps(correct, indent=2) + "\n")
    eyes = {"nodes": ["eyeL", "eyeR"], "y_offset": -GAZE_REST_Y}
    (pathlib.Path(folder) / "eyes.json").write_text(json.dumps(eyes, indent=2) + "\n")
    bones = {"nodes": list(BONES), "weight": list(BONE_WEIGHTS)}
    (pathlib.Path(folder) / "headbones.json").write_text(json.dumps(bones, indent=2) + "\n")
    switch = {"base": "mask", "attach": {"name": "mask", "script": FACE_EXPRESSION},
              "animation": {"name": "clip", "ignore": []},
              "targets": [{"name": ["surprised"], "condition": {"jawOpen": list(SURPRISED_JAW)}, "freeze": True,
                           "mouthbs": -1}]}
    (pathlib.Path(folder) / "switch.json").write_text(json.dumps(switch, indent=2) + "\n")


if __name__ == "__main__":
    scene_json.run_commands(__doc__, gltf=gltf, scene=scene, package=package)
