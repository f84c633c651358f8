#!/usr/bin/env python3
"""Writes the example examples/avatarapp: an avatar scene for the avatar app's entry main_vtuber and
the host file that drives it.

The folder `avatar` holds scene.json (`scene` the bundle, `AdvancedShading` false) and the bundle: a
perspective camera "camera" at (0, 0, CAMERA_Z) looking down -z (FOV degrees high), and a node
"avatar" at the origin holding the two managers (the avatar manager and the photo manager, by their
script paths) with its child "head": a box HEAD_HALF wide each way, its faces in their own colours
(front and back FRONT, sides SIDE, top and bottom TOP) lit by the simple lit material, imported from glTF with `glimmora mesh import`.

host.txt (frames from 0): the switch to the folder and the host's render target at 0, a configuration
naming the blendshape jawOpen 0.5 at 1, the dressing view (game mode 100) at 2, a one-finger drag to
the right over frames 4-10 (the avatar turns by the drag's step in x in touch units, one degree a
unit: 300 pixels of the 720 are 0.83 degrees), a pinch over
12-16 (the camera moves along its view axis by the product of the factors minus one), a 128 x 128
photo and its pixels at 18, the blendshape text at 20.

    python3 tools/authoring/avatarapp_package.py gltf /tmp/avatarapp
    build/ci/tools/glimmora/glimmora mesh import /tmp/avatarapp/head.gltf examples/avatarapp/avatar/head
    python3 tools/authoring/avatarapp_package.py scene /tmp/avatarapp.json
    build/ci/tools/glimmora/glimmora bundle encode /tmp/avatarapp.json examples/avatarapp/avatar/scene.bundle
    python3 tools/authoring/avatarapp_package.py package examples/avatarapp
    build/ci/tools/glimmora/glimmora render --entry main_vtuber --platform android \\
        --host examples/avatarapp/host.txt --count 24 --out /tmp/avatarapp-out
"""
import base64
import json
import pathlib
import struct

import scene_json

SCENE = scene_json.Scene("a7a7a9000000000000000000%08x")
MANAGER = "scrs:behavior/vtuber_behavior/vtuberManager_behavior"
PHOTO = "scrs:behavior/vtuber_behavior/vtuberPhotoMgr_behavior"
CAMERA_Z, FOV = 3.0, 40.0
HEAD_HALF = 0.5
LIT = "comm:documents/material/nl_simple_nt.material"
FRONT, SIDE, TOP = (250, 200, 170), (200, 120, 90), (120, 60, 40)


def box_faces():
    """The six faces of the box: (four corners in strip order, counter-clockwise seen from outside,
    colour, outward normal)."""
    h = HEAD_HALF
    return [
        ([(-h, h, h), (-h, -h, h), (h, h, h), (h, -h, h)], FRONT, (0, 0, 1)),
        ([(h, h, -h), (h, -h, -h), (-h, h, -h), (-h, -h, -h)], FRONT, (0, 0, -1)),
        ([(h, h, h), (h, -h, h), (h, h, -h), (h, -h, -h)], SIDE, (1, 0, 0)),
        ([(-h, h, -h), (-h, -h, -h), (-h, h, h), (-h, -h, h)], SIDE, (-1, 0, 0)),
        ([(-h, h, -h), (-h, h, h), (h, h, -h), (h, h, h)], TOP, (0, 1, 0)),
        ([(-h, -h, h), (-h, -h, -h), (h, -h, h), (h, -h, -h)], TOP, (0, -1, 0)),
    ]


def gltf(folder):
    """The head as one glTF mesh "head" with a colour per vertex."""
    positions, normals, colours, indices = [], [], [], []
    for corners, colour, normal in box_faces():
        base = len(positions)
        positions += corners
        normals += [normal] * 4
        colours += [tuple(c / 255.0 for c in colour) + (1.0,)] * 4
        indices += [base, base + 1, base + 2, base + 2, base + 1, base + 3]
    blobs = [b"".join(struct.pack("<3f", *p) for p in positions),
             b"".join(struct.pack("<4f", *c) for c in colours),
             b"".join(struct.pack("<H", i) for i in indices),
             b"".join(struct.pack("<3f", *n) for n in normals)]
    data, views = b"", []
    for blob in blobs:
        data += b"\0" * (-len(data) % 4)
        views.append({"buffer": 0, "byteOffset": len(data), "byteLength": len(blob)})
        data += blob
    lo = [min(p[i] for p in positions) for i in range(3)]
    hi = [max(p[i] for p in positions) for i in range(3)]
    asset = {
        "asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
        "nodes": [{"mesh": 0, "name": "head"}],
        "meshes": [{"name": "head", "primitives": [{"attributes": {"POSITION": 0, "COLOR_0": 1, "NORMAL": 3}, "indices": 2}]}],
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
        "bufferViews": views,
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": len(positions), "type": "VEC3", "min": lo, "max": hi},
            {"bufferView": 1, "componentType": 5126, "count": len(colours), "type": "VEC4"},
            {"bufferView": 2, "componentType": 5123, "count": len(indices), "type": "SCALAR"},
            {"bufferView": 3, "componentType": 5126, "count": len(normals), "type": "VEC3"}],
    }
    pathlib.Path(folder).mkdir(parents=True, exist_ok=True)
    (pathlib.Path(folder) / "head.gltf").write_text(json.dumps(asset))


def scene(out):
    camera = SCENE.camera(5)
    camera.update({"ProjectionType": 1.0, "Fov": FOV, "Near": 0.1, "Far": 20.0,
                   "ClearColor": scene_json.vector("Color", r=0.1, g=0.12, b=0.2, a=1)})
    managers = {"__typename": "ScriptComponent", "__reference_uuid": SCENE.static_id(22), "Active": True,
                "Instances": scene_json.table(**{
                    MANAGER: {"__typename": "VtuberAvatarManager", "__reference_uuid": SCENE.static_id(23)},
                    PHOTO: {"__typename": "VtuberPhotoManager", "__reference_uuid": SCENE.static_id(24)}})}
    head = SCENE.node(30, "head", {"#100": SCENE.transform(31, (0, 0, 0)),
                                   "#101": SCENE.mesh_render(32, "ress:head/head.mesh", material=LIT)})
    avatar = SCENE.node(20, "avatar", {"#100": SCENE.transform(21, (0, 0, 0)), "#101": managers})
    avatar["ChildNodes"] = scene_json.table(head=head)
    root = SCENE.node(2, "Root", {})
    root["ChildNodes"] = scene_json.table(
        camera=SCENE.node(3, "camera", {"#100": SCENE.transform(4, (0, 0, CAMERA_Z)), "#102": camera}),
        avatar=avatar)
    SCENE.write(out, "avatarapp", root)


HOST = """# The avatar app's entry over the avatar scene of examples/avatarapp/avatar
# (tools/authoring/avatarapp_package.py): the scene and the host's target, a configuration, the
# dressing view, a drag that turns the avatar, a pinch that moves the camera, a photo, the weights.
0: SwitchScene('$DIR/', 'avatar')
0: AttachRenderTarget($FBO, $FBOTEX)
1: SetConfigStr('{"blendshapes": {"jawOpen": 0.5}}')
2: SwitchGameMode(100)
4: touch press 300 640
"""


def host_text():
    lines = [HOST]
    for frame in range(5, 10):
        lines.append("%d: touch move %d 640\n" % (frame, 300 + 60 * (frame - 4)))
    lines.append("10: touch release 600 640\n")
    lines.append("12: gesture scale begin 1.0\n")
    for frame in range(13, 16):
        lines.append("%d: gesture scale keep 1.1\n" % frame)
    lines.append("16: gesture scale end 1.0\n")
    lines.append("18: TakePhoto('{}', 128, 128)\n")
    lines.append("18: GetTextureStream()\n")
    lines.append("20: GetBlendShapeWeights()\n")
    return "".join(lines)


def package(folder):
    avatar = pathlib.Path(folder) / "avatar"
    avatar.mkdir(parents=True, exist_ok=True)
    config = {"scene": "ress:scene.bundle", "AdvancedShading": False}
    (avatar / "scene.json").write_text(json.dumps(config, indent=2) + "\n")
    (pathlib.Path(folder) / "host.txt").write_text(host_text())


if __name__ == "__main__":
    scene_json.run_commands(__doc__, gltf=gltf, scene=scene, package=package)
