#!/usr/bin/env python3
"""Writes the example package examples/animswitch: a skinned figure whose clips an AnimationSwitch turns
into one state machine, and a MotionSwitchLogic that loops clip 1 through it from the first frame.

The figure (view units, x right, y up; the camera at (0, 0, 1) looks down -z over a view two units wide
and high) is one mesh skinned to the skeleton "rig" of two joints:
  body   the root joint at the origin; a rectangle BODY_HALF about BODY_CENTRE follows it;
  hand   a child of body at HAND_REST; a square of HAND_HALF about it follows the hand joint.
The asset carries three clips, each moving the hand joint's translation linearly between its keys
(CLIPS: name -> [(seconds, (x, y, z)), ...]). glimmora mesh import samples them at 30 frames a second
into figure/<name>.animation. The animation info file lists the clips in INFO order, so clip index 1 is
"wave", the looping default (MotionSwitchLogic's dftAnimIdx 1).

The node "figure" holds the transform, the skeleton (figure/rig.skeleton), the skin, the mesh render
(figure/figure.mesh, flat vertex colours), the animation component (the three clip files) and one script
component holding AnimationSwitch (animationInfoPath "ress:animinfo.json") and MotionSwitchLogic (its
animationswitch member naming that script component).

    python3 tools/authoring/animswitch_package.py gltf /tmp/animswitch
    build/ci/tools/glimmora/glimmora mesh import /tmp/animswitch/figure.gltf examples/animswitch/figure
    python3 tools/authoring/animswitch_package.py scene /tmp/animswitch.json
    build/ci/tools/glimmora/glimmora bundle encode /tmp/animswitch.json examples/animswitch/scene.bundle
    python3 tools/authoring/animswitch_package.py package examples/animswitch
"""
import base64
import json
import pathlib
import struct

import scene_json

BODY_CENTRE, BODY_HALF = (-0.2, -0.35), (0.2, 0.3)
HAND_REST, HAND_HALF = (0.3, 0.1, 0.0), 0.1
BODY_COLOUR, HAND_COLOUR = (40, 90, 220), (230, 60, 40)
CLIPS = {
    "wave": [(0.0, (0.3, 0.1, 0.0)), (0.5, (0.7, 0.1, 0.0)), (1.0, (0.3, 0.1, 0.0))],
    "hop": [(0.0, (0.3, 0.1, 0.0)), (0.25, (0.3, 0.5, 0.0)), (0.5, (0.3, 0.1, 0.0))],
    "reach": [(0.0, (0.3, 0.1, 0.0)), (0.75, (0.3, -0.5, 0.0))],
}
INFO = ["wave", "hop", "reach"]

ANIMATION_SWITCH = "scrs:behavior/animation/animationSwitch"
MOTION_SWITCH_LOGIC = "scrs:behavior/animation/motionSwitchLogic"
SCENE = scene_json.Scene("a7a7ae000000000000000000%08x")
SCRIPTS = 26


def clip_path(name):
    return "ress:figure/%s.animation" % name


def quads():
    """(corners, colour, joint) of the figure's two quads, corners top-left, bottom-left, top-right,
    bottom-right."""
    def quad(cx, cy, hx, hy):
        return [(cx - hx, cy + hy), (cx - hx, cy - hy), (cx + hx, cy + hy), (cx + hx, cy - hy)]
    return [(quad(*BODY_CENTRE, *BODY_HALF), BODY_COLOUR, 0),
            (quad(HAND_REST[0], HAND_REST[1], HAND_HALF, HAND_HALF), HAND_COLOUR, 1)]


def gltf(folder):
    positions, colours, joints, weights, indices = [], [], [], [], []
    for corners, colour, joint in quads():
        base = len(positions)
        for x, y in corners:
            positions.append((x, y, 0.0))
            colours.append(tuple(c / 255.0 for c in colour) + (1.0,))
            joints.append((joint, 0, 0, 0))
            weights.append((1.0, 0.0, 0.0, 0.0))
        indices += [base, base + 1, base + 2, base + 2, base + 1, base + 3]
    count = len(positions)
    chunks = [b"".join(struct.pack("<3f", *p) for p in positions),
              b"".join(struct.pack("<4f", *c) for c in colours),
              b"".join(struct.pack("<4H", *j) for j in joints),
              b"".join(struct.pack("<4f", *w) for w in weights),
              b"".join(struct.pack("<H", i) for i in indices) + b"\0\0"]
    # Inverse bind matrices (column-major): the body at the origin, the hand at HAND_REST.
    hx, hy, hz = HAND_REST
    chunks.append(struct.pack("<16f", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)
                  + struct.pack("<16f", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -hx, -hy, -hz, 1))
    accessors = [
        {"componentType": 5126, "count": count, "type": "VEC3",
         "min": [min(p[i] for p in positions) for i in range(3)],
         "max": [max(p[i] for p in positions) for i in range(3)]},
        {"componentType": 5126, "count": count, "type": "VEC4"},
        {"componentType": 5123, "count": count, "type": "VEC4"},
        {"componentType": 5126, "count": count, "type": "VEC4"},
        {"componentType": 5123, "count": len(indices), "type": "SCALAR"},
        {"componentType": 5126, "count": 2, "type": "MAT4"},
    ]
    animations = []
    for name, keys in CLIPS.items():
        times = len(accessors)
        chunks.append(b"".join(struct.pack("<f", t) for t, _ in keys))
        accessors.append({"componentType": 5126, "count": len(keys), "type": "SCALAR",
                          "min": [keys[0][0]], "max": [keys[-1][0]]})
        chunks.append(b"".join(struct.pack("<3f", *v) for _, v in keys))
        accessors.append({"componentType": 5126, "count": len(keys), "type": "VEC3"})
        animations.append({"name": name,
                           "samplers": [{"input": times, "output": times + 1, "interpolation": "LINEAR"}],
                           "channels": [{"sampler": 0, "target": {"node": 2, "path": "translation"}}]})
    views, data = [], b""
    for k, chunk in enumerate(chunks):
        views.append({"buffer": 0, "byteOffset": len(data), "byteLength": len(chunk)})
        accessors[k]["bufferView"] = k
        data += chunk
        while len(data) % 4:
            data += b"\0"
    asset = {
        "asset": {"version": "2.0"},
        "scene": 0, "scenes": [{"nodes": [0, 1]}],
        "nodes": [{"name": "figure", "mesh": 0, "skin": 0},
                  {"name": "body", "children": [2]},
                  {"name": "hand", "translation": list(HAND_REST)}],
        "meshes": [{"name": "figure", "primitives": [{"attributes": {"POSITION": 0, "COLOR_0": 1, "JOINTS_0": 2,
                                                                     "WEIGHTS_0": 3}, "indices": 4}]}],
        "skins": [{"name": "rig", "joints": [1, 2], "inverseBindMatrices": 5}],
        "animations": animations,
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
        "bufferViews": views, "accessors": accessors,
    }
    pathlib.Path(folder).mkdir(parents=True, exist_ok=True)
    (pathlib.Path(folder) / "figure.gltf").write_text(json.dumps(asset))


def scene(out):
    scripts = {"__typename": "ScriptComponent", "__reference_uuid": SCENE.static_id(SCRIPTS), "Active": True,
               "Instances": scene_json.table(**{
                   ANIMATION_SWITCH: {"__typename": "AnimationSwitch", "animationInfoPath": "ress:animinfo.json"},
                   MOTION_SWITCH_LOGIC: {"__typename": "MotionSwitchLogic", "dftAnimIdx": 1.0,
                                         "animationIndex": 0.0,
                                         "animationswitch": {"__typename": "reference",
                                                             "refid": SCENE.static_id(SCRIPTS)}}})}
    figure = SCENE.node(20, "figure", {
        "#100": SCENE.transform(21, (0, 0, 0)),
        "#101": {"__typename": "SkeletonComponent", "__reference_uuid": SCENE.static_id(22), "Active": True,
                 "SkinningKind": 1.0, "SkeletonPath": "ress:figure/rig.skeleton"},
        "#102": {"__typename": "SkinComponent", "__reference_uuid": SCENE.static_id(23), "Active": True,
                 "HasScale": False},
        "#103": SCENE.mesh_render(24, "ress:figure/figure.mesh"),
        "#104": {"__typename": "AnimationComponent", "__reference_uuid": SCENE.static_id(25), "Active": True,
                 "AnimationFiles": scene_json.table(**{"#%d" % (k + 1): clip_path(name)
                                                      for k, name in enumerate(CLIPS)})},
        "#105": scripts})
    root = SCENE.node(2, "Root", {})
    root["ChildNodes"] = scene_json.table(
        camera=SCENE.node(3, "camera", {"#100": SCENE.transform(4, (0, 0, 1)), "#102": SCENE.camera(5)}),
        figure=figure)
    SCENE.write(out, "animswitch", root)


def package(folder):
    scene_json.write_scene_config(folder)
    info = {"name": [clip_path(name) for name in INFO]}
    (pathlib.Path(folder) / "animinfo.json").write_text(json.dumps(info, indent=2) + "\n")


if __name__ == "__main__":
    scene_json.run_commands(__doc__, gltf=gltf, scene=scene, package=package)
