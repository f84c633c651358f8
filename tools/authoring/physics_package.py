#!/usr/bin/env python3
"""Writes the example mini-game examples/physics: a head model with two springy ears that trail the
head as it moves, on the physics world of the scene.

The model is skinned: a skeleton of three joints, "root" at the head's origin and the ears "ear_l"
and "ear_r" under it, and two meshes over it: the ears, a pointed green plate on each ear joint, and
a yellow band skinned to the root, across the top of the head a little behind the ears. Head space is
that of the head-pose estimators (metres; x to the image's right, y up, z out of the face): the ear
joints lie EAR_SPREAD to the sides and EAR_HEIGHT up, in the plane of the eye corners (EAR_DEPTH),
each at the centroid of its ear's triangle, facing the camera.

The physics file hangs each ear on the head: three rigid bodies in order, the head node (kinematic,
a small box that touches nothing) and the two ears (boxes of mass 1, the engine's default), and a
spring joint from the head to each ear, springy along every axis (STIFFNESS, DAMPING) and locked in
rotation, so an ear turns with the head but lags behind its moves and swings back.

The package is a mini-game: its game script runs an effect-node tree with "lightgame.modelanimation";
the tree loads the model and its physics on person 1's head, shows it and switches the physics on
at the first frame. The package's physics block sets the world's scale and a light gravity (GRAVITY)
and steps the world every frame in sub-steps of FIXED_STEP seconds.

    python3 tools/authoring/physics_package.py gltf /tmp/ears.gltf
    build/ci/tools/glimmora/glimmora mesh import /tmp/ears.gltf examples/physics/ears
    python3 tools/authoring/physics_package.py package examples/physics

The mesh import writes the model folder (ears.mesh, band.mesh, the skeleton and its config.json);
the last step names each mesh's colour map in that config.json and writes the maps, the physics
file, the tree, the game script and the package's config.json.
"""
import base64
import json
import pathlib
import struct
import sys

from scene_json import png

EAR_SPREAD, EAR_HEIGHT, EAR_DEPTH = 0.035, 0.13, 0.028
EAR_HALF_WIDTH, EAR_HEIGHT_SPAN = 0.017, 0.075  # each ear's triangle: half its base, its height
BAND = (0.085, 0.097, EAR_DEPTH - 0.008)  # the band's lower and upper edge and its depth
STIFFNESS, DAMPING = 196.0, 1.0  # per axis; with the ear's mass of 1: 14 radians a second
GRAVITY = (0.0, -2.0, 0.0)
MAX_STEPS, FIXED_STEP = 20, 0.002
GREEN, YELLOW = (40, 190, 70), (250, 200, 40)

JOINTS = [("root", (0.0, 0.0, 0.0)), ("ear_l", (-EAR_SPREAD, EAR_HEIGHT, EAR_DEPTH)),
          ("ear_r", (EAR_SPREAD, EAR_HEIGHT, EAR_DEPTH))]


def ears():
    """Both ears: a triangle each, counter-clockwise towards +z, its centroid on its joint."""
    positions, joints = [], []
    for joint in (1, 2):
        x, y, z = JOINTS[joint][1]
        base, tip = y - EAR_HEIGHT_SPAN / 3, y + 2 * EAR_HEIGHT_SPAN / 3
        positions += [(x - EAR_HALF_WIDTH, base, z), (x + EAR_HALF_WIDTH, base, z), (x, tip, z)]
        joints += [joint] * 3
    return positions, joints, list(range(len(positions)))


def band():
    """A bar across the head, on the root joint."""
    low, high, z = BAND
    positions = [(-EAR_SPREAD, low, z), (EAR_SPREAD, low, z), (EAR_SPREAD, high, z), (-EAR_SPREAD, high, z)]
    return positions, [0] * 4, [0, 1, 2, 0, 2, 3]


class Buffer:
    def __init__(self):
        self.data, self.views, self.accessors = b"", [], []

    def add(self, blob, **accessor):
        while len(self.data) % 4:
            self.data += b"\x00"
        self.views.append({"buffer": 0, "byteOffset": len(self.data), "byteLength": len(blob)})
        self.data += blob
        self.accessors.append(dict(bufferView=len(self.views) - 1, **accessor))
        return len(self.accessors) - 1


def primitive(buffer, positions, joints, indices):
    count = len(positions)
    lo = [min(p[i] for p in positions) for i in range(3)]
    hi = [max(p[i] for p in positions) for i in range(3)]
    attributes = {
        "POSITION": buffer.add(b"".join(struct.pack("<3f", *p) for p in positions),
                               componentType=5126, count=count, type="VEC3", min=lo, max=hi),
        "NORMAL": buffer.add(struct.pack("<3f", 0, 0, 1) * count, componentType=5126, count=count, type="VEC3"),
        "TEXCOORD_0": buffer.add(struct.pack("<2f", 0.5, 0.5) * count, componentType=5126, count=count,
                                 type="VEC2"),
        "JOINTS_0": buffer.add(b"".join(struct.pack("<4H", j, 0, 0, 0) for j in joints), componentType=5123,
                               count=count, type="VEC4"),
        "WEIGHTS_0": buffer.add(struct.pack("<4f", 1, 0, 0, 0) * count, componentType=5126, count=count,
                                type="VEC4"),
    }
    index = buffer.add(b"".join(struct.pack("<H", i) for i in indices), componentType=5123, count=len(indices),
                       type="SCALAR")
    return {"attributes": attributes, "indices": index}


def gltf(out):
    buffer = Buffer()
    meshes = [{"name": "ears", "primitives": [primitive(buffer, *ears())]},
              {"name": "band", "primitives": [primitive(buffer, *band())]}]
    # Column-major inverse bind matrices: each joint's bind pose is a translation only.
    inverse = b"".join(struct.pack("<16f", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -x, -y, -z, 1)
                       for _, (x, y, z) in JOINTS)
    bind = buffer.add(inverse, componentType=5126, count=len(JOINTS), type="MAT4")
    root, left, right = JOINTS
    nodes = [{"name": root[0], "children": [1, 2]},
             {"name": left[0], "translation": list(left[1])},
             {"name": right[0], "translation": list(right[1])},
             {"name": "ears", "mesh": 0, "skin": 0},
             {"name": "band", "mesh": 1, "skin": 0}]
    asset = {
        "asset": {"version": "2.0"},
        "scene": 0, "scenes": [{"nodes": [0, 3, 4]}], "nodes": nodes, "meshes": meshes,
        "skins": [{"name": "ears", "joints": [0, 1, 2], "skeleton": 0, "inverseBindMatrices": bind}],
        "buffers": [{"byteLength": len(buffer.data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(buffer.data).decode()}],
        "bufferViews": buffer.views,
        "accessors": buffer.accessors,
    }
    with open(out, "w") as f:
        json.dump(asset, f)


def physics():
    three = lambda v: [v, v, v]
    spring = lambda ear: {"jointA": 1, "jointB": ear, "stiffLinear": three(STIFFNESS), "stiffAngular": three(0.0),
                          "dampingLinear": three(DAMPING), "dampingAngular": three(0.0),
                          # low above high: free along the axis (the spring holds it); equal: locked
                          "LinearLow": three(1.0), "LinearHigh": three(-1.0),
                          "AngularLow": three(0.0), "AngularHigh": three(0.0)}
    ear = lambda name: {"joint": name, "shape": 1, "size": [EAR_HALF_WIDTH, EAR_HEIGHT_SPAN / 3, 0.005]}
    return {"cull": False,
            "rigidBody": [{"joint": "head", "shape": 1, "size": [0.01, 0.01, 0.01], "kinematic": True},
                          ear("ear_l"), ear("ear_r")],
            "springJoint": [spring(2), spring(3)]}


def tree():
    return {"root": "person", "nodes": {
        "person": {"name": "TargetScope", "properties": {"pepole_1": "true"}, "child": "model"},
        "model": {"name": "ModelScope", "id": "ears",
                  "properties": {"modelfile": "ears", "physxfile": "ears_physics.json"}, "child": "start"},
        "start": {"name": "Sequence", "children": ["show", "physics"]},
        "show": {"name": "ModelSetShow"},
        "physics": {"name": "EnablePhysics"}}}


GAME = """-- The ears' game: the model animation runs the tree on every frame.
local modelanimation = require "lightgame.modelanimation"
local game = {}
function game:Initialize(camera, config, rootdir, rootconfig)
  self.animation = modelanimation.new(camera, rootdir, "tree.json", rootconfig.lightgame)
end
function game:Update(def) self.animation:Update(def) end
function game:OnRecordStart() self.animation:OnRecordStart() end
function game:Exit() self.animation:Exit() end
return game
"""


def write_json(path, value):
    path.write_text(json.dumps(value, indent=2) + "\n")


def package(folder):
    root = pathlib.Path(folder)
    model = root / "ears"
    config = json.loads((model / "config.json").read_text())
    for mesh in config["meshes"]:
        name = mesh["name"].removesuffix(".mesh")
        (model / (name + ".png")).write_bytes(png(4, 4, [bytes(GREEN if name == "ears" else YELLOW) * 4] * 4, level=-1))
        mesh["material"]["pbrmetallicroughness"]["basecolortexture"] = {"path": name + ".png"}
    write_json(model / "config.json", config)
    write_json(root / "ears_physics.json", physics())
    write_json(root / "tree.json", tree())
    (root / "main.lua").write_text(GAME)
    write_json(root / "config.json", {"version": 1, "lightgame": {
        "mainscript": "main.lua",
        "physics": {"globalscale": 1.0, "gravity": list(GRAVITY), "maxstep": MAX_STEPS,
                    "fixedupdatetime": FIXED_STEP}}})


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("gltf", "package"):
        sys.exit(__doc__)
    (gltf if sys.argv[1] == "gltf" else package)(sys.argv[2])
