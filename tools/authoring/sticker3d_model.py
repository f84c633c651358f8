#!/usr/bin/env python3
"""Writes the example 3D sticker package examples/sticker3d: a party hat that sits on the head.

The hat is a cone in head space (metres; x to the image's right, y up, z out of the face, the frame
of the head-pose estimators and of the occluder head): its rim, 9 cm in radius, lies 8 cm above
the eye line around the middle of the head (the top of the demo's drawn face), its tip 26 cm above
it. The package shows it on every
tracked head; the head target moves it with the head pose.

    python3 tools/authoring/sticker3d_model.py gltf /tmp/hat.gltf
    build/ci/tools/glimmora/glimmora mesh import /tmp/hat.gltf examples/sticker3d/hat
    python3 tools/authoring/sticker3d_model.py package examples/sticker3d

The second step converts the glTF asset into the engine's files and the model folder's config.json;
the third writes the package's config.json and the hat's colour map, and names that map in the
model folder's config.json (the importer converts no images).
"""
import base64
import json
import math
import pathlib
import struct
import sys
import zlib

CENTRE = (0.0, 0.08, -0.075)
RADIUS, HEIGHT, SEGMENTS = 0.09, 0.18, 32
GOLD = (235, 178, 40)


def cone():
    slope = RADIUS / HEIGHT
    positions, normals, uvs, indices = [], [], [], []
    for s in range(SEGMENTS + 1):
        phi = 2 * math.pi * s / SEGMENTS
        side = (math.sin(phi), slope, math.cos(phi))
        length = math.sqrt(sum(c * c for c in side))
        normal = tuple(c / length for c in side)
        rim = (CENTRE[0] + RADIUS * math.sin(phi), CENTRE[1], CENTRE[2] + RADIUS * math.cos(phi))
        tip = (CENTRE[0], CENTRE[1] + HEIGHT, CENTRE[2])
        positions += [rim, tip]
        normals += [normal, normal]
        uvs += [(s / SEGMENTS, 1.0), (s / SEGMENTS, 0.0)]
    for s in range(SEGMENTS):
        a = 2 * s
        indices += [a, a + 2, a + 1]
    return positions, normals, uvs, indices


def gltf(out):
    positions, normals, uvs, indices = cone()
    data = b"".join(struct.pack("<3f", *p) for p in positions)
    data += b"".join(struct.pack("<3f", *n) for n in normals)
    data += b"".join(struct.pack("<2f", *t) for t in uvs)
    data += b"".join(struct.pack("<H", i) for i in indices)
    count = len(positions)
    views, offset = [], 0
    for size in (12 * count, 12 * count, 8 * count, 2 * len(indices)):
        views.append({"buffer": 0, "byteOffset": offset, "byteLength": size})
        offset += size
    lo = [min(p[i] for p in positions) for i in range(3)]
    hi = [max(p[i] for p in positions) for i in range(3)]
    asset = {
        "asset": {"version": "2.0"},
        "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0, "name": "hat"}],
        "meshes": [{"name": "hat", "primitives": [
            {"attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2}, "indices": 3}]}],
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
        "bufferViews": views,
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": count, "type": "VEC3", "min": lo, "max": hi},
                      {"bufferView": 1, "componentType": 5126, "count": count, "type": "VEC3"},
                      {"bufferView": 2, "componentType": 5126, "count": count, "type": "VEC2"},
                      {"bufferView": 3, "componentType": 5123, "count": len(indices), "type": "SCALAR"}],
    }
    with open(out, "w") as f:
        json.dump(asset, f)


def png(width, height, rgb):
    row = b"\x00" + bytes(rgb) * width
    chunk = lambda kind, body: (struct.pack(">I", len(body)) + kind + body
                                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(row * height))
            + chunk(b"IEND", b""))


def package(folder):
    folder = pathlib.Path(folder)
    model = folder / "hat"
    (model / "gold.png").write_bytes(png(4, 4, GOLD))
    config = json.loads((model / "config.json").read_text())
    for mesh in config["meshes"]:
        mesh["material"]["pbrmetallicroughness"]["basecolortexture"] = {"path": "gold.png"}
    (model / "config.json").write_text(json.dumps(config, indent=2) + "\n")
    package_config = {"version": 1, "parts3d": {"modelList": [{"fileName": "hat", "name": "hat"}]}}
    (folder / "config.json").write_text(json.dumps(package_config, indent=2) + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("gltf", "package"):
        sys.exit(__doc__)
    (gltf if sys.argv[1] == "gltf" else package)(sys.argv[2])
