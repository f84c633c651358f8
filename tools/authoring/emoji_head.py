#!/usr/bin/env python3
"""Writes the example package examples/emojihead: an expression head (the `blendshape` block) over the
first face, in head space (metres; x to the image's right, y up, z out of the face).

  face        a 16 x 20 cm skin-coloured quad 2 cm in front of the eye corners, outlined (a rim behind
              it that only the outline pass draws, OUTLINE_WIDTH wider), with markers drawn
              from one palette texture: the mouth marker (dark, MOUTH_SIZE, below the centre) moved
              by the target "jawOpen" by JAW_OFFSET, the smile marker (red, right of the mouth) moved
              by "mouthSmile" by SMILE_OFFSET, and the lids (brown) moved down over the eyes by "eyeBlink_L" and
              "eyeBlink_R" by BLINK_OFFSET; the package corrects "jawOpen" by JAW_CORRECT;
  eyelash     a thin dark bar above each eye whose targets follow the two blink weights (`attach`);
  eyes        two white quads, each with a dark pupil marker, turned by the gaze (`dir_scale`);
  lower teeth a white bar near the chin, following the jaw;
  tongue      a red quad above it, following the jaw, animated (tongue_animated: a clip that moves it
              out and back, played by halves as the recorded tongue value comes out and goes in);
  stationary  a yellow bar above the head that hides while the jaw is open (`hide`);
  lights      a directional and an ambient light; the sky box six one-colour faces.

Every part draws with the avatar head material (comm:documents/material/avatarhead.material): the
palette as diffuse under the head's two lights, the sky box reflected by `env_scale`; the face and
the eyes carry a flat normal map (a normal straight out of the surface, so that it bends nothing).

    python3 tools/authoring/emoji_head.py gltf /tmp/emojihead
    for m in face eyelash eye teeth tongue prop tongue_animated; do
      build/ci/tools/glimmora/glimmora mesh import /tmp/emojihead/$m.gltf examples/emojihead/$m
    done
    python3 tools/authoring/emoji_head.py package examples/emojihead
"""
import base64
import json
import pathlib
import struct
import sys
import zlib

# The palette texture: texel i (of 6, one row) is colour i; a vertex takes the centre of its texel.
PALETTE = [(240, 200, 160), (40, 20, 30), (200, 30, 40), (120, 80, 60), (255, 255, 255), (250, 210, 40)]
SKIN, DARK, RED, BROWN, WHITE, YELLOW = range(6)

FACE_HALF = (0.08, 0.10)
FACE_Z = 0.02
MOUTH_CENTRE, MOUTH_SIZE, JAW_OFFSET = (0.0, -0.05), (0.04, 0.01), (0.0, -0.03, 0.0)
SMILE_CENTRE, SMILE_SIZE, SMILE_OFFSET = (0.045, -0.05), (0.012, 0.006), (0.0, 0.01, 0.0)
EYE_CENTRES, EYE_SIZE = ((-0.035, 0.02), (0.035, 0.02)), (0.024, 0.014)
PUPIL_DEPTH = 0.008  # the pupil in front of the white, so that a turn of the eye moves it visibly
BLINK_OFFSET = (0.0, -0.014, 0.0)
JAW_CORRECT = 1.5
# The lights keep the palette's colours apart: the skin stays skin-coloured and the dark marker dark
# (the face, facing the light at 0.86, takes ambient + 0.86 x light, plus ENV_SCALE x the sky's front).
LIGHT_COLOUR, AMBIENT_COLOUR, ENV_SCALE = [0.75, 0.72, 0.68], [0.3, 0.3, 0.32], 0.15
FLAT_NORMAL = (128, 128, 255)
# The animated tongue: its clip (seconds), how far it comes out (down and forward, metres), the
# tongue values of the recording's tongue file that start it out and back in, and the mouth the tongue
# holds while out (the jaw raised to at least its limit, the mouth weights lowered to theirs).
TONGUE_HALF = (0.012, 0.006)
TONGUE_CLIP, TONGUE_OUT = 1.0, (0.0, -0.02, 0.01)
TONGUE_START_OUT, TONGUE_START_IN = 0.5, 0.3
TONGUE_LIMIT = {"jawOpen": 0.5, "mouthPucker": 0.2, "mouthSmile": 0.2, "mouthLeft": 0.1, "mouthRight": 0.1}
TONGUE_SPEED, TONGUE_STEP = 3.0, 0.2
# The face's outline pass: its rim pushed OUTLINE_WIDTH along the leaning normals, at any distance.
OUTLINE_WIDTH = 0.006
OUTLINE = {"material": "comm:documents/material/nl_outline.material", "color": [0.25, 0.15, 0.1, 1.0],
           "width": OUTLINE_WIDTH, "minwidth": OUTLINE_WIDTH}
TARGETS = ("jawOpen", "mouthSmile", "eyeBlink_L", "eyeBlink_R")


def uv(colour):
    return ((colour + 0.5) / len(PALETTE), 0.5)


def quad(centre, half, z, colour):
    (cx, cy), (hx, hy) = centre, half
    corners = [(cx - hx, cy + hy, z), (cx - hx, cy - hy, z), (cx + hx, cy + hy, z), (cx + hx, cy - hy, z)]
    return corners, colour


def rim(centre, half, z, colour):
    """A quad facing away (-z), its corner normals leaning out of its centre: the lit pass culls it, the
    outline pass (front faces culled, pushed out along the normals) draws it larger behind the face."""
    (cx, cy), (hx, hy) = centre, half
    corners = [(cx + hx, cy + hy, z), (cx + hx, cy - hy, z), (cx - hx, cy + hy, z), (cx - hx, cy - hy, z)]
    lean = 0.5 ** 0.5
    normals = [(lean * (1 if x > cx else -1), lean * (1 if y > cy else -1), 0.0) for x, y, _ in corners]
    return corners, colour, normals


def mesh_gltf(name, quads, targets=(), moves=None):
    """A glTF asset of one mesh of quads; moves[target] lists (quad index, offset)."""
    positions, uvs, indices = [], [], []
    deltas = {t: [] for t in targets}
    normals = []
    for q, (corners, colour, *leaning) in enumerate(quads):
        base = len(positions)
        normals += leaning[0] if leaning else [(0.0, 0.0, 1.0)] * len(corners)
        for corner in corners:
            positions.append(corner)
            uvs.append(uv(colour))
            for t in targets:
                offset = dict((moves or {}).get(t, [])).get(q, (0.0, 0.0, 0.0))
                deltas[t].append(offset)
        indices += [base, base + 1, base + 2, base + 2, base + 1, base + 3]
    count = len(positions)
    data = b"".join(struct.pack("<3f", *p) for p in positions)
    data += b"".join(struct.pack("<3f", *n) for n in normals)
    data += b"".join(struct.pack("<2f", *t) for t in uvs)
    data += b"".join(struct.pack("<H", i) for i in indices)
    while len(data) % 4:
        data += b"\x00"
    for t in targets:
        data += b"".join(struct.pack("<3f", *d) for d in deltas[t])
    sizes = [12 * count, 12 * count, 8 * count, 2 * len(indices)]
    views, offset = [], 0
    for size in sizes:
        views.append({"buffer": 0, "byteOffset": offset, "byteLength": size})
        offset += size
    offset = (offset + 3) // 4 * 4
    for _ in targets:
        views.append({"buffer": 0, "byteOffset": offset, "byteLength": 12 * count})
        offset += 12 * count

    def box(points):
        return [min(p[i] for p in points) for i in range(3)], [max(p[i] for p in points) for i in range(3)]

    lo, hi = box(positions)
    accessors = [{"bufferView": 0, "componentType": 5126, "count": count, "type": "VEC3", "min": lo, "max": hi},
                 {"bufferView": 1, "componentType": 5126, "count": count, "type": "VEC3"},
                 {"bufferView": 2, "componentType": 5126, "count": count, "type": "VEC2"},
                 {"bufferView": 3, "componentType": 5123, "count": len(indices), "type": "SCALAR"}]
    for k, t in enumerate(targets):
        tlo, thi = box(deltas[t])
        accessors.append({"bufferView": 4 + k, "componentType": 5126, "count": count, "type": "VEC3",
                          "min": tlo, "max": thi})
    primitive = {"attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2}, "indices": 3}
    meshes = {"name": name, "primitives": [primitive]}
    if targets:
        primitive["targets"] = [{"POSITION": 4 + k} for k in range(len(targets))]
        meshes["extras"] = {"targetNames": list(targets)}
    return {
        "asset": {"version": "2.0"},
        "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0, "name": name}],
        "meshes": [meshes],
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
        "bufferViews": views, "accessors": accessors,
    }


def assets():
    lids = [quad((x, y + EYE_SIZE[1]), (EYE_SIZE[0] / 2, EYE_SIZE[1] / 2), FACE_Z + 0.002, BROWN)
            for x, y in EYE_CENTRES]
    face = [quad((0.0, 0.0), FACE_HALF, FACE_Z, SKIN),
            quad(MOUTH_CENTRE, (MOUTH_SIZE[0] / 2, MOUTH_SIZE[1] / 2), FACE_Z + 0.001, DARK),
            quad(SMILE_CENTRE, (SMILE_SIZE[0] / 2, SMILE_SIZE[1] / 2), FACE_Z + 0.001, RED)] + lids + [
            rim((0.0, 0.0), FACE_HALF, FACE_Z - 0.001, DARK)]
    face_moves = {"jawOpen": [(1, JAW_OFFSET)], "mouthSmile": [(2, SMILE_OFFSET)],
                  "eyeBlink_L": [(3, BLINK_OFFSET)], "eyeBlink_R": [(4, BLINK_OFFSET)]}
    lash = [quad((x, y + 1.6 * EYE_SIZE[1]), (EYE_SIZE[0] / 2, 0.002), FACE_Z + 0.003, DARK) for x, y in EYE_CENTRES]
    lash_moves = {"lashL": [(0, BLINK_OFFSET)], "lashR": [(1, BLINK_OFFSET)]}
    eye = [quad((0.0, 0.0), (EYE_SIZE[0] / 2, EYE_SIZE[1] / 2), 0.0, WHITE),
           quad((0.0, 0.0), (0.003, 0.003), PUPIL_DEPTH, DARK)]
    return {
        "face": mesh_gltf("face", face, TARGETS, face_moves),
        "eyelash": mesh_gltf("eyelash", lash, ("lashL", "lashR"), lash_moves),
        "eye": mesh_gltf("eye", eye),
        "teeth": mesh_gltf("teeth", [quad((0.0, 0.0), (0.018, 0.003), 0.0, WHITE)]),
        "tongue": mesh_gltf("tongue", [quad((0.0, 0.0), TONGUE_HALF, 0.0, RED)]),
        "prop": mesh_gltf("prop", [quad((0.0, 0.0), (0.06, 0.01), 0.0, YELLOW)]),
    }


def animated_tongue():
    """The animated tongue: the tongue quad skinned to one joint whose clip of TONGUE_CLIP seconds moves
    it out by TONGUE_OUT over the first half and back over the second."""
    corners, colour = quad((0.0, 0.0), TONGUE_HALF, 0.0, RED)
    count = len(corners)
    data = b"".join(struct.pack("<3f", *p) for p in corners)
    data += b"".join(struct.pack("<3f", 0.0, 0.0, 1.0) for _ in corners)
    data += b"".join(struct.pack("<2f", *uv(colour)) for _ in corners)
    data += b"".join(struct.pack("<4H", 0, 0, 0, 0) for _ in corners)
    data += b"".join(struct.pack("<4f", 1.0, 0.0, 0.0, 0.0) for _ in corners)
    data += b"".join(struct.pack("<H", i) for i in (0, 1, 2, 2, 1, 3))
    data += b"\x00" * 4  # the indices end on a four-byte boundary
    identity = (1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0)
    data += struct.pack("<16f", *identity)
    times = (0.0, TONGUE_CLIP / 2, TONGUE_CLIP)
    data += struct.pack("<3f", *times)
    data += b"".join(struct.pack("<3f", *t) for t in ((0.0, 0.0, 0.0), TONGUE_OUT, (0.0, 0.0, 0.0)))
    sizes = [12 * count, 12 * count, 8 * count, 8 * count, 16 * count, 12 + 4, 64, 12, 36]
    views, offset = [], 0
    for size in sizes:
        views.append({"buffer": 0, "byteOffset": offset, "byteLength": size})
        offset += size
    views[5]["byteLength"] = 12  # six indices; the padding after them belongs to no view
    lo = [min(p[i] for p in corners) for i in range(3)]
    hi = [max(p[i] for p in corners) for i in range(3)]
    accessors = [{"bufferView": 0, "componentType": 5126, "count": count, "type": "VEC3", "min": lo, "max": hi},
                 {"bufferView": 1, "componentType": 5126, "count": count, "type": "VEC3"},
                 {"bufferView": 2, "componentType": 5126, "count": count, "type": "VEC2"},
                 {"bufferView": 3, "componentType": 5123, "count": count, "type": "VEC4"},
                 {"bufferView": 4, "componentType": 5126, "count": count, "type": "VEC4"},
                 {"bufferView": 5, "componentType": 5123, "count": 6, "type": "SCALAR"},
                 {"bufferView": 6, "componentType": 5126, "count": 1, "type": "MAT4"},
                 {"bufferView": 7, "componentType": 5126, "count": 3, "type": "SCALAR",
                  "min": [times[0]], "max": [times[-1]]},
                 {"bufferView": 8, "componentType": 5126, "count": 3, "type": "VEC3"}]
    primitive = {"attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2, "JOINTS_0": 3, "WEIGHTS_0": 4},
                 "indices": 5}
    return {
        "asset": {"version": "2.0"},
        "scene": 0, "scenes": [{"nodes": [0, 1]}],
        "nodes": [{"mesh": 0, "skin": 0, "name": "tongue"}, {"name": "tongue_root"}],
        "meshes": [{"name": "tongue", "primitives": [primitive]}],
        "skins": [{"name": "tongue", "joints": [1], "inverseBindMatrices": 6}],
        "animations": [{"name": "tongue", "samplers": [{"input": 7, "output": 8, "interpolation": "LINEAR"}],
                        "channels": [{"sampler": 0, "target": {"node": 1, "path": "translation"}}]}],
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
        "bufferViews": views, "accessors": accessors,
    }


def gltf(folder):
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    for name, asset in assets().items():
        (folder / (name + ".gltf")).write_text(json.dumps(asset))
    (folder / "tongue_animated.gltf").write_text(json.dumps(animated_tongue()))


def png(width, height, rows):
    raw = b"".join(b"\x00" + b"".join(bytes(c) for c in row) for row in rows)
    chunk = lambda kind, body: (struct.pack(">I", len(body)) + kind + body
                                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw))
            + chunk(b"IEND", b""))


def package(folder):
    folder = pathlib.Path(folder)
    (folder / "palette.png").write_bytes(png(len(PALETTE), 1, [PALETTE]))
    sky = []
    for k, colour in enumerate([(90, 120, 200), (60, 80, 160), (200, 220, 255), (40, 40, 60), (120, 140, 200),
                                (120, 140, 200)]):
        name = "sky%d.png" % k
        (folder / name).write_bytes(png(2, 2, [[colour] * 2] * 2))
        sky.append(name)
    (folder / "flat_normal.png").write_bytes(png(2, 2, [[FLAT_NORMAL] * 2] * 2))
    material = "comm:documents/material/avatarhead.material"

    def part(mesh, **extra):
        entry = {"mesh": mesh, "render": material, "texture": "palette.png"}
        entry.update(extra)
        return entry

    jaw = {"trans_jaw_left": {"weight": 0.01}, "trans_jaw_forward": {"weight": 0.005}, "rot_angle": {"weight": 20}}
    # In the Sticker layer (renderbefore), drawn into a layer target with depth: the layers after it
    # (Output) draw straight into the host's frame buffer, which has none, and the parts (a rim behind
    # the face, lids over the eyes) need depth to lie in their order.
    block = {
        "zPosition": 0,
        "renderbefore": True,
        "lightdirection": [0.3, -0.5, -1.0],
        "lightcolor": LIGHT_COLOUR,
        "ambientcolor": AMBIENT_COLOUR,
        "skybox": sky,
        "env_scale": ENV_SCALE,
        "face": part("face/face.mesh", normal="flat_normal.png", outline=OUTLINE, blendshape={"path": "face/face_", "models": list(TARGETS),
                                                   "correct": {"jawOpen": JAW_CORRECT}}),
        "eyelash": part("eyelash/eyelash.mesh", blendshape={"path": "eyelash/eyelash_", "models": ["lashL", "lashR"]},
                        attach=["eyeBlink_L", "eyeBlink_R"]),
        "eyes": {side: part("eye/eye.mesh", normal="flat_normal.png", pos=[x, y, FACE_Z + 0.001], dir_scale=[1.0, 0.3])
                 for side, (x, y) in zip(("left", "right"), EYE_CENTRES)},
        "lower_teeth": part("teeth/teeth.mesh", pos=[0.0, -0.094, FACE_Z + 0.002], **jaw),
        "tongue": part("tongue/tongue.mesh", pos=[0.0, -0.09, FACE_Z + 0.0015], is_animated=1,
                       animation={"mesh": "tongue_animated"}, start_tongue_out=TONGUE_START_OUT,
                       start_tongue_in=TONGUE_START_IN, limit=TONGUE_LIMIT,
                       correct={"animation_speed": TONGUE_SPEED, "adjust_step": TONGUE_STEP}, **jaw),
        "stationary": [part("prop/prop.mesh", pos=[0.0, 0.12, FACE_Z],
                            hide=[{"blendshape": "jawOpen", "value": [0.3, 1.0]}])],
    }
    (folder / "config.json").write_text(json.dumps({"blendshape": block}, indent=2) + "\n")
    # The imported tongue model takes its colour from the palette (the importer writes no textures).
    model = folder / "tongue_animated" / "config.json"
    if model.exists():
        config = json.loads(model.read_text())
        for mesh in config["meshes"]:
            mesh["material"]["pbrmetallicroughness"]["basecolortexture"] = {"path": "../palette.png"}
        model.write_text(json.dumps(config, indent=2) + "\n")
    (folder / "host.txt").write_text("# The desktop bridge of a host file: every landmark seen (no host calls).\n")


if __name__ == "__main__":
    commands = {"gltf": gltf, "package": package}
    if len(sys.argv) != 3 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    commands[sys.argv[1]](sys.argv[2])
