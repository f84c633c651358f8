#!/usr/bin/env python3
"""Writes the basic objects and images the test pages draw:

- the plane (comm:documents/basicobjects/quad/data/plane001.mesh): a unit square in the x-y plane
  (half extent 0.5) facing +z, texture coordinate (0, 0) at the top left, white vertex colours;
- the box (comm:documents/basicobjects/box/data/box001.mesh): a unit cube (half extent 0.5) with flat
  normals, each face's texture coordinates over the whole image, white vertex colours;
- the particle image (comm:documents/texture/particle/particle.png): 16 x 16, a white dot whose alpha
  falls from 1 at the centre to 0 at radius 8;
- the render test's image (comm:documents/texture/img.jpg): a 64 x 64 baseline JPEG of flat 8 x 8 blocks,
  red growing to the right (36 a block), green growing downwards, blue 128.

    python3 tools/authoring/basic_objects.py gltf /tmp/basic          # plane001.gltf, box001.gltf
    build/ci/tools/glimmora/glimmora mesh import /tmp/basic/plane001.gltf /tmp/basic/plane
    build/ci/tools/glimmora/glimmora mesh import /tmp/basic/box001.gltf /tmp/basic/box
    cp /tmp/basic/plane/plane001.mesh resources/documents/basicobjects/quad/data/
    cp /tmp/basic/box/box001.mesh resources/documents/basicobjects/box/data/
    python3 tools/authoring/basic_objects.py images resources/documents/texture
"""
import base64
import json
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from template_test_data import block_jpeg  # noqa: E402

FACES = [  # normal, then two axes spanning the face (u to the right, v downwards in the image)
    ((1, 0, 0), (0, 0, -1), (0, -1, 0)), ((-1, 0, 0), (0, 0, 1), (0, -1, 0)),
    ((0, 1, 0), (1, 0, 0), (0, 0, 1)), ((0, -1, 0), (1, 0, 0), (0, 0, -1)),
    ((0, 0, 1), (1, 0, 0), (0, -1, 0)), ((0, 0, -1), (-1, 0, 0), (0, -1, 0)),
]
CORNERS = ((0, 0), (1, 0), (1, 1), (0, 1))


def face(n, u, v, depth):
    positions, uvs = [], []
    for su, sv in CORNERS:
        positions.append(tuple(depth * n[i] + (su - 0.5) * u[i] + (sv - 0.5) * v[i] for i in range(3)))
        uvs.append((float(su), float(sv)))
    return positions, uvs


def gltf(name, faces, depth):
    """The faces at `depth` along their normals (0.5 for the box's, 0 for the plane)."""
    positions, normals, uvs, colours, indices = [], [], [], [], []
    for n, u, v in faces:
        base = len(positions)
        p, t = face(n, u, v, depth)
        positions += p
        uvs += t
        normals += [n] * 4
        colours += [(1.0, 1.0, 1.0, 1.0)] * 4
        # Counter-clockwise seen from the side the normal points to.
        indices += [base, base + 2, base + 1, base, base + 3, base + 2]
    blobs = [b"".join(struct.pack("<3f", *p) for p in positions),
             b"".join(struct.pack("<3f", *n) for n in normals),
             b"".join(struct.pack("<2f", *t) for t in uvs),
             b"".join(struct.pack("<4f", *c) for c in colours),
             b"".join(struct.pack("<H", i) for i in indices)]
    views, offset = [], 0
    for blob in blobs:
        views.append({"buffer": 0, "byteOffset": offset, "byteLength": len(blob)})
        offset += len(blob)
    data = b"".join(blobs)
    count = len(positions)
    low = [min(p[i] for p in positions) for i in range(3)]
    high = [max(p[i] for p in positions) for i in range(3)]
    return {
        "asset": {"version": "2.0"},
        "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0, "name": name}],
        "meshes": [{"name": name, "primitives": [
            {"attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2, "COLOR_0": 3}, "indices": 4}]}],
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
        "bufferViews": views,
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": count, "type": "VEC3", "min": low, "max": high},
            {"bufferView": 1, "componentType": 5126, "count": count, "type": "VEC3"},
            {"bufferView": 2, "componentType": 5126, "count": count, "type": "VEC2"},
            {"bufferView": 3, "componentType": 5126, "count": count, "type": "VEC4"},
            {"bufferView": 4, "componentType": 5123, "count": len(indices), "type": "SCALAR"}],
    }


def png(path, width, height, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def particle(x, y):
    d = ((x + 0.5 - 8) ** 2 + (y + 0.5 - 8) ** 2) ** 0.5
    return (255, 255, 255, max(0, min(255, round(255 * (1 - d / 8)))))


def gradient(bx, by):
    return (36 * bx, 36 * by, 128)


def main(args):
    if len(args) == 2 and args[0] == "gltf":
        os.makedirs(args[1], exist_ok=True)
        for name, faces, depth in (("plane001", FACES[4:5], 0.0), ("box001", FACES, 0.5)):
            with open(os.path.join(args[1], name + ".gltf"), "w") as f:
                json.dump(gltf(name, faces, depth), f)
    elif len(args) == 2 and args[0] == "images":
        os.makedirs(os.path.join(args[1], "particle"), exist_ok=True)
        png(os.path.join(args[1], "particle", "particle.png"), 16, 16, particle)
        with open(os.path.join(args[1], "img.jpg"), "wb") as f:
            f.write(block_jpeg(64, 64, gradient))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
