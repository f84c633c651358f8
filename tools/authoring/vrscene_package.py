#!/usr/bin/env python3
"""Writes the example examples/vrscene: two VR packages for the VR player's entry main_vr and the host
file that plays them.

Each package folder (`orange`, `teal`) holds its JSON file scene.json (`scene` the bundle) and the
bundle: a perspective camera "camera" at (0, 0, CAMERA_Z) looking down -z (FOV degrees high, no render
target of its own: it draws into the main window, cleared to CLEAR) and a node "model" at the origin, a
box HALF wide each way in the package's colour, lit by the simple lit material, imported from glTF with
`glimmora mesh import`. The model's blueprint turns it about +y on every tick by TURN radians a second
of the tick's step: "Tick" -> "x" (step times TURN) -> "RotateAxis" -> "quatenion * quatenion" with its
"Get Local Quaternion" -> "SetLocalRotation".

host.txt (frames from 0; a call runs after its frame's update, so what it loads shows from the next
frame): the orange package at 0, a path that does not exist at 6 (answers false; the orange box plays
on), the teal package at 10, the unload at 16 and the orange package again at 18.

    python3 tools/authoring/vrscene_package.py gltf /tmp/vrscene
    build/ci/tools/glimmora/glimmora mesh import /tmp/vrscene/orange.gltf examples/vrscene/orange/box
    build/ci/tools/glimmora/glimmora mesh import /tmp/vrscene/teal.gltf examples/vrscene/teal/box
    python3 tools/authoring/vrscene_package.py scene /tmp/vrscene
    build/ci/tools/glimmora/glimmora bundle encode /tmp/vrscene/orange.json examples/vrscene/orange/scene.bundle
    build/ci/tools/glimmora/glimmora bundle encode /tmp/vrscene/teal.json examples/vrscene/teal/scene.bundle
    python3 tools/authoring/vrscene_package.py package examples/vrscene
    build/ci/tools/glimmora/glimmora render --entry main_vr --host examples/vrscene/host.txt --count 24 \\
        --out /tmp/vrscene-out
"""
import base64
import json
import pathlib
import struct

import blueprint_json as bj
import scene_json

CAMERA_Z, FOV = 4.0, 40.0
HALF = 0.45
TURN = 1.5  # radians a second
CLEAR = (0.1, 0.12, 0.2)
LIT = "comm:documents/material/nl_simple_nt.material"
FOLDER = "bluecore.bluenodes."
# Each package's colour and its own space of static ids.
PACKAGES = {"orange": ((235, 140, 40), "7e5c0a000000000000000000%08x"),
            "teal": ((40, 170, 190), "7e5c0b000000000000000000%08x")}


def box_faces():
    """The six faces of the box: (four corners in strip order, counter-clockwise seen from outside,
    outward normal)."""
    h = HALF
    return [
        ([(-h, h, h), (-h, -h, h), (h, h, h), (h, -h, h)], (0, 0, 1)),
        ([(h, h, -h), (h, -h, -h), (-h, h, -h), (-h, -h, -h)], (0, 0, -1)),
        ([(h, h, h), (h, -h, h), (h, h, -h), (h, -h, -h)], (1, 0, 0)),
        ([(-h, h, -h), (-h, -h, -h), (-h, h, h), (-h, -h, h)], (-1, 0, 0)),
        ([(-h, h, -h), (-h, h, h), (h, h, -h), (h, h, h)], (0, 1, 0)),
        ([(-h, -h, h), (-h, -h, -h), (h, -h, h), (h, -h, -h)], (0, -1, 0)),
    ]


def box_gltf(path, colour):
    """The box as one glTF mesh "box", every vertex of the colour, with its face normals."""
    positions, normals, indices = [], [], []
    for corners, normal in box_faces():
        base = len(positions)
        positions += corners
        normals += [normal] * 4
        indices += [base, base + 1, base + 2, base + 2, base + 1, base + 3]
    rgba = tuple(c / 255.0 for c in colour) + (1.0,)
    blobs = [b"".join(struct.pack("<3f", *p) for p in positions),
             b"".join(struct.pack("<4f", *rgba) for _ in positions),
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
        "nodes": [{"mesh": 0, "name": "box"}],
        "meshes": [{"name": "box", "primitives": [{"attributes": {"POSITION": 0, "COLOR_0": 1, "NORMAL": 3},
                                                   "indices": 2}]}],
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
        "bufferViews": views,
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": len(positions), "type": "VEC3", "min": lo, "max": hi},
            {"bufferView": 1, "componentType": 5126, "count": len(positions), "type": "VEC4"},
            {"bufferView": 2, "componentType": 5123, "count": len(indices), "type": "SCALAR"},
            {"bufferView": 3, "componentType": 5126, "count": len(normals), "type": "VEC3"}],
    }
    pathlib.Path(path).write_text(json.dumps(asset))


def gltf(folder):
    pathlib.Path(folder).mkdir(parents=True, exist_ok=True)
    for name, (colour, _) in PACKAGES.items():
        box_gltf(pathlib.Path(folder) / (name + ".gltf"), colour)


def turning_blueprint(scene, name):
    """Tick -> step x TURN -> RotateAxis about +y -> the local rotation times it -> SetLocalRotation."""
    graph = bj.Graph("BluePrint", _clsName="Turning" + name.capitalize(),
                     _clsId="Blue_" + scene.static_id(90)[:6] + scene.static_id(90)[-18:])
    self_marker = bj.marker("BlueSelf", scene.static_id(91))
    tick = graph.node(FOLDER + "event.tick").pin(bj.DATA_OUT).pin(bj.EXEC_OUT)
    angle = graph.node(FOLDER + "mathfunction.operation.float.multiply")
    angle.pin(bj.DATA_IN, 0.0).pin(bj.DATA_IN, TURN).pin(bj.DATA_OUT)
    step = graph.node(FOLDER + "mathfunction.quaternion.rotate_axis")
    step.pin(bj.DATA_IN, 0.0).pin(bj.DATA_IN, scene_json.v3(0, 1, 0)).pin(bj.DATA_OUT)
    current = graph.node(FOLDER + "tamrixengine.componet.transform.get_local_quaternion")
    current.pin(bj.DATA_IN, self_marker).pin(bj.DATA_OUT)
    identity = scene_json.vector("Quaternion", x=0, y=0, z=0, w=1)
    turned = graph.node(FOLDER + "mathfunction.quaternion.quaternion_multi_quaternion")
    turned.pin(bj.DATA_IN, identity).pin(bj.DATA_IN, identity).pin(bj.DATA_OUT)
    place = graph.node(FOLDER + "tamrixengine.componet.transform.set_local_rotation")
    place.pin(bj.DATA_IN, self_marker).pin(bj.DATA_IN, identity).pin(bj.DATA_OUT)
    place.pin(bj.EXEC_IN).pin(bj.EXEC_OUT)
    graph.link(tick, 1, place, 1, exec_=True)
    graph.link(tick, 1, angle, 1)
    graph.link(angle, 1, step, 1)
    graph.link(current, 1, turned, 1)
    graph.link(step, 1, turned, 2)
    graph.link(turned, 1, place, 2)
    return graph


def package_scene(out, name, id_format):
    scene = scene_json.Scene(id_format)
    camera = scene.camera(5)
    r, g, b = CLEAR
    camera.update({"ProjectionType": 1.0, "Fov": FOV, "Near": 0.1, "Far": 20.0,
                   "ClearColor": scene_json.vector("Color", r=r, g=g, b=b, a=1)})
    model = scene.node(20, "model", {
        "#100": scene.transform(21, (0, 0, 0)),
        "#101": scene.mesh_render(22, "ress:box/box.mesh", material=LIT),
        "#111": bj.component(scene.static_id(23), bj.BLUEPRINT_KEY, turning_blueprint(scene, name))})
    root = scene.node(2, "Root", {})
    root["ChildNodes"] = scene_json.table(
        camera=scene.node(3, "camera", {"#100": scene.transform(4, (0, 0, CAMERA_Z)), "#102": camera}),
        model=model)
    scene.write(out, "vrscene_" + name, root)


def scenes(folder):
    pathlib.Path(folder).mkdir(parents=True, exist_ok=True)
    for name, (_, id_format) in PACKAGES.items():
        package_scene(str(pathlib.Path(folder) / (name + ".json")), name, id_format)


HOST = """# The VR player over the packages of examples/vrscene (tools/authoring/vrscene_package.py): the orange
# box, a package that does not exist (false: the orange box plays on), the teal box, the unload (an
# empty window) and the orange box again.
0: GlimmoraLoadResource('examples/vrscene/orange/scene.json')
6: GlimmoraLoadResource('examples/vrscene/missing/scene.json')
10: GlimmoraLoadResource('examples/vrscene/teal/scene.json')
16: GlimmoraUnloadResource()
18: GlimmoraLoadResource('examples/vrscene/orange/scene.json')
"""


def package(folder):
    for name in PACKAGES:
        target = pathlib.Path(folder) / name
        target.mkdir(parents=True, exist_ok=True)
        (target / "scene.json").write_text(json.dumps({"scene": "ress:scene.bundle"}, indent=2) + "\n")
    (pathlib.Path(folder) / "host.txt").write_text(HOST)


if __name__ == "__main__":
    scene_json.run_commands(__doc__, gltf=gltf, scene=scenes, package=package)
