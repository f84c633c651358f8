#!/usr/bin/env python3
"""Writes the character model of the soft-body bind baker tavia_output (physicsdoc/ of the avatar test
data, examples/avatar/test/, which `glimmora render --test-data` lays into test:): girl-1126/, a model
folder (version 3, one shared skeleton with scale, every mesh under data/), and tavia_output.json, the
tool's settings, which send its two baked files into the model folder.

The skeleton: a root m_avg_Root at the origin scaled by 0.01, its joints placed in centimetres below it
(JOINTS, world metres: y up, the pelvis one metre above the ground), as exported characters carry them
(the baker's debug cubes, scale 5 under a joint, are 5 cm). Beside the body joints m_avg_Pelvis,
m_avg_Spine1, m_avg_Neck and m_avg_Head: two hair chains past_L1-3 and past_R1-3 hanging behind the
head, four skirt chains join_F/B/L/R 1-2 around the hips, and m_avg_Hairband, a joint beside the hair
proxy whose name lacks the prefix.

Meshes (the keys of the model): the body, the hair skinned to the past joints (hair.mesh), the skirt
skinned to the join joints (skirt.mesh), the hair the tool hides (lowpoly_hair_0011.mesh) and the two
proxies, unskinned and coloured for anchoring: form5.mesh (the hair, a 3 x 4 grid behind the head whose
top row is red 255 and green 115: anchored at 115 / 128) and lowpoly_tie_001.mesh (the skirt, three
rings of 8 whose top ring is red 255 and green 128: anchored at 1). Each hair and skirt joint lies on a
proxy vertex.

    python3 tools/authoring/physicsdoc_model.py write examples/avatar/test
"""
import json
import math
import pathlib
import subprocess
import tempfile

import avatar_package
import scene_json

MODEL = "girl-1126"
SKELETON = "data/girl.skeleton"
ROOT_SCALE = 0.01

HAIR_COLUMNS = (-0.08, 0.0, 0.08)
HAIR_ROWS = (1.62, 1.50, 1.38, 1.26)
HAIR_Z = -0.12
SKIRT_RINGS = ((0.98, 0.15), (0.80, 0.21), (0.62, 0.27))
SKIRT_SIDES = 8
SKIRT_CHAINS = {"F": 2, "L": 4, "B": 6, "R": 0}  # the ring side each chain hangs on


def skirt_point(ring, side):
    y, r = SKIRT_RINGS[ring]
    a = 2 * math.pi * side / SKIRT_SIDES
    return (r * math.cos(a), y, r * math.sin(a))


def joints():
    """name -> (parent, world position in metres), parents first."""
    out = {"m_avg_Root": (None, (0.0, 0.0, 0.0)),
           "m_avg_Pelvis": ("m_avg_Root", (0.0, 1.0, 0.0)),
           "m_avg_Spine1": ("m_avg_Pelvis", (0.0, 1.15, 0.0)),
           "m_avg_Neck": ("m_avg_Spine1", (0.0, 1.5, 0.0)),
           "m_avg_Head": ("m_avg_Neck", (0.0, 1.6, 0.0)),
           "m_avg_Hairband": ("m_avg_Head", (0.0, 1.62, -0.125))}
    for side, x in (("L", HAIR_COLUMNS[0]), ("R", HAIR_COLUMNS[2])):
        parent = "m_avg_Head"
        for k in range(1, 4):
            name = "past_%s%d" % (side, k)
            out[name] = (parent, (x, HAIR_ROWS[k], HAIR_Z))
            parent = name
    for chain, side in SKIRT_CHAINS.items():
        parent = "m_avg_Pelvis"
        for k in (1, 2):
            name = "join_%s%d" % (chain, k)
            out[name] = (parent, skirt_point(k, side))
            parent = name
    return out


def flatc_binary(source, root_type, identifier):
    with tempfile.TemporaryDirectory() as work:
        path = pathlib.Path(work) / "file.json"
        path.write_text(json.dumps(source))
        subprocess.run(["flatc", "-b", "--root-type", root_type, "-o", work, str(avatar_package.MESH_SCHEMA),
                        str(path)], check=True)
        data = bytearray((pathlib.Path(work) / "file.bin").read_bytes())
    data[4:8] = identifier
    return bytes(data)


def skeleton_bytes():
    table = joints()
    names = list(table)
    records = []
    for name in names:
        parent, world = table[name]
        if parent is None:
            translation, scale = world, ROOT_SCALE
        else:
            translation = tuple((w - p) / ROOT_SCALE for w, p in zip(world, table[parent][1]))
            scale = 1.0
        # The bind-pose world matrix is a translation to `world` and the root's scale; its inverse
        # scales by 1 / 0.01 after moving back.
        inverse = 1.0 / ROOT_SCALE
        records.append({"name": name, "parent": names.index(parent) if parent else -1,
                        "translation": dict(zip("xyz", translation)), "rotation": {"x": 0, "y": 0, "z": 0, "w": 1},
                        "scale": dict(zip("xyz", (scale,) * 3)),
                        "inverse_bind": [inverse, 0, 0, 0, 0, inverse, 0, 0, 0, 0, inverse, 0,
                                         -inverse * world[0], -inverse * world[1], -inverse * world[2], 1]})
    return flatc_binary({"version": 1, "joints": records}, "glimmora.meshfile.fb.Skeleton", b"GSKL")


def box(centre, half, joint=None):
    """A box of 24 vertices (flat faces), outward-facing: (points, normals, indices, joint per vertex)."""
    points, normals, indices = [], [], []
    for axis in range(3):
        for sign in (-1.0, 1.0):
            u_axis, v_axis = [a for a in range(3) if a != axis]
            first = len(points)
            for du, dv in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
                p = [0.0, 0.0, 0.0]
                p[axis], p[u_axis], p[v_axis] = sign * half[axis], du * half[u_axis], dv * half[v_axis]
                points.append(tuple(c + o for c, o in zip(centre, p)))
                n = [0.0, 0.0, 0.0]
                n[axis] = sign
                normals.append(tuple(n))
            quad = [first, first + 1, first + 2, first + 2, first + 1, first + 3]
            if (sign > 0) != (axis == 1):
                quad = [first, first + 2, first + 1, first + 1, first + 2, first + 3]
            indices += quad
    return points, normals, indices, [joint] * len(points)


def join(parts):
    points, normals, indices, bones = [], [], [], []
    for p, n, i, b in parts:
        base = len(points)
        points += p
        normals += n
        indices += [base + k for k in i]
        bones += b
    return points, normals, indices, bones


def hair_grid():
    """The hair proxy: a grid behind the head facing back, the top row red for anchoring."""
    points, normals, colours, indices = [], [], [], []
    for row, y in enumerate(HAIR_ROWS):
        for x in HAIR_COLUMNS:
            points.append((x, y, HAIR_Z))
            normals.append((0.0, 0.0, -1.0))
            colours.append((1.0, 115 / 255, 0.0, 1.0) if row == 0 else (0.0, 0.0, 0.0, 1.0))
    width = len(HAIR_COLUMNS)
    for row in range(len(HAIR_ROWS) - 1):
        for col in range(width - 1):
            a, b = row * width + col, row * width + col + 1
            c, d = a + width, b + width
            indices += [a, c, b, b, c, d]
    return points, normals, colours, indices


def skirt_rings():
    """The skirt proxy: three rings of 8 from the hips down, the top ring red for anchoring."""
    points, normals, colours, indices = [], [], [], []
    for ring in range(len(SKIRT_RINGS)):
        for side in range(SKIRT_SIDES):
            a = 2 * math.pi * side / SKIRT_SIDES
            points.append(skirt_point(ring, side))
            normals.append((math.cos(a), 0.0, math.sin(a)))
            colours.append((1.0, 128 / 255, 0.0, 1.0) if ring == 0 else (0.0, 0.0, 0.0, 1.0))
    for ring in range(len(SKIRT_RINGS) - 1):
        for side in range(SKIRT_SIDES):
            a, b = ring * SKIRT_SIDES + side, ring * SKIRT_SIDES + (side + 1) % SKIRT_SIDES
            indices += [a, b, a + SKIRT_SIDES, b, b + SKIRT_SIDES, a + SKIRT_SIDES]
    return points, normals, colours, indices


def visible_skirt(sides=16):
    """The skirt drawn: a ring of 16 sides over the proxy's rings, each vertex skinned wholly to the
    pelvis (top) or to the join joint of its row on the nearest chain."""
    points, normals, indices, bones = [], [], [], []
    chain_angles = {chain: 2 * math.pi * side / SKIRT_SIDES for chain, side in SKIRT_CHAINS.items()}
    for ring, (y, r) in enumerate(SKIRT_RINGS):
        for i in range(sides):
            a = 2 * math.pi * i / sides
            points.append((r * math.cos(a), y, r * math.sin(a)))
            normals.append((math.cos(a), 0.0, math.sin(a)))
            if ring == 0:
                bones.append("m_avg_Pelvis")
            else:
                nearest = min(chain_angles, key=lambda c: abs(math.remainder(a - chain_angles[c], 2 * math.pi)))
                bones.append("join_%s%d" % (nearest, ring))
    for ring in range(len(SKIRT_RINGS) - 1):
        for i in range(sides):
            a, b = ring * sides + i, ring * sides + (i + 1) % sides
            indices += [a, b, a + sides, b, b + sides, a + sides]
    return points, normals, indices, bones


def visible_hair():
    """Strands along the two hair chains, each box skinned to the joint it hangs from, and a cap."""
    table = joints()
    parts = [box((0.0, 1.68, -0.02), (0.11, 0.05, 0.1), "m_avg_Head")]
    for side in ("L", "R"):
        for k in range(1, 4):
            x, y, z = table["past_%s%d" % (side, k)][1]
            parts.append(box((x, y - 0.06, z), (0.035, 0.065, 0.02), "past_%s%d" % (side, k)))
    return join(parts)


def body():
    return join([box((0.0, 1.25, 0.0), (0.14, 0.25, 0.09), "m_avg_Spine1"),
                 box((0.0, 1.64, 0.0), (0.09, 0.11, 0.1), "m_avg_Head"),
                 box((-0.08, 0.5, 0.0), (0.06, 0.45, 0.06), "m_avg_Pelvis"),
                 box((0.08, 0.5, 0.0), (0.06, 0.45, 0.06), "m_avg_Pelvis")])


def mesh_bytes(points, normals, indices, name, bones=None, colours=None):
    streams = [{"attribute": 0, "components": 3, "data": [c for p in points for c in p]},
               {"attribute": 1, "components": 3, "data": [c for n in normals for c in n]}]
    if colours:
        streams.append({"attribute": 3, "components": 4, "data": [c for k in colours for c in k]})
    mesh = {"version": 1, "mode": 0, "streams": streams, "indices": indices,
            "sub_meshes": [{"name": name, "first_index": 0, "index_count": len(indices)}],
            "bind_box": {"min": dict(zip("xyz", [min(p[i] for p in points) for i in range(3)])),
                         "max": dict(zip("xyz", [max(p[i] for p in points) for i in range(3)]))}}
    if bones:
        names = sorted(set(bones))
        mesh["skin"] = {"joints": names, "bone_indices": [b for bone in bones for b in (names.index(bone), 0, 0, 0)],
                        "bone_weights": [w for _ in bones for w in (1.0, 0.0, 0.0, 0.0)]}
    return flatc_binary(mesh, "glimmora.meshfile.fb.Mesh", b"GMSH")


BOX = {"min": [-2.0, -0.5, -2.0], "max": [2.0, 2.5, 2.0]}


def entry(name, texture, skinned):
    record = {"name": "./data/" + name, "boundingbox": BOX,
              "material": {"pbrmetallicroughness": {"basecolortexture": {"path": "data/" + texture}}}}
    if skinned:
        record["maxbonecnt"] = 30
    return record


def write(folder):
    root = pathlib.Path(folder) / "physicsdoc"
    data = root / MODEL / "data"
    data.mkdir(parents=True, exist_ok=True)
    (root / MODEL / SKELETON).write_bytes(skeleton_bytes())
    meshes = []
    skinned = {"body.mesh": (body(), (226, 196, 176)), "hair.mesh": (visible_hair(), (120, 70, 40)),
               "skirt.mesh": (visible_skirt(), (60, 80, 200)),
               "lowpoly_hair_0011.mesh": (join([box((0.0, 1.7, 0.0), (0.3, 0.3, 0.3), "m_avg_Head")]),
                                          (255, 0, 255))}
    for name, ((points, normals, indices, bones), colour) in skinned.items():
        stem = name.split(".")[0]
        (data / name).write_bytes(mesh_bytes(points, normals, indices, stem, bones=bones))
        (data / (stem + ".png")).write_bytes(scene_json.png(2, 2, [list(colour) * 2] * 2))
        meshes.append(entry(name, stem + ".png", True))
    for name, (points, normals, colours, indices) in (("form5.mesh", hair_grid()),
                                                      ("lowpoly_tie_001.mesh", skirt_rings())):
        stem = name.split(".")[0]
        (data / name).write_bytes(mesh_bytes(points, normals, indices, stem, colours=colours))
        (data / (stem + ".png")).write_bytes(scene_json.png(2, 2, [[200, 200, 200] * 2] * 2))
        meshes.append(entry(name, stem + ".png", False))
    scene_json.write_json(root / MODEL / "config.json", {
        "version": 3, "skeleton": {"name": SKELETON, "scale": {"hasscale": True}}, "meshes": meshes})
    scene_json.write_json(root / "tavia_output.json", {
        "hair": "test:physicsdoc/%s/jsonsource.json" % MODEL,
        "skirt": "test:physicsdoc/%s/jsonsourceskirt.json" % MODEL})


if __name__ == "__main__":
    scene_json.run_commands(__doc__, write=write)
