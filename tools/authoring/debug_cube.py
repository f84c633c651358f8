#!/usr/bin/env python3
"""Writes the debug cube that the model physics hangs from a body's node, as a glTF asset for
`glimmora mesh import`: a unit cube (half extent 0.5) with white vertex colours and flat normals,
drawn with comm:documents/material/lightingonly.material.

    python3 tools/authoring/debug_cube.py /tmp/cube.gltf
    build/dev/tools/glimmora/glimmora mesh import /tmp/cube.gltf /tmp/cube
    cp /tmp/cube/cube.mesh resources/documents/model/cube.mesh
"""
import base64
import json
import struct
import sys

FACES = [  # normal, then two axes spanning the face
    ((1, 0, 0), (0, 1, 0), (0, 0, 1)), ((-1, 0, 0), (0, 0, 1), (0, 1, 0)),
    ((0, 1, 0), (0, 0, 1), (1, 0, 0)), ((0, -1, 0), (1, 0, 0), (0, 0, 1)),
    ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (0, 1, 0), (1, 0, 0)),
]


def cube():
    positions, normals, colours, indices = [], [], [], []
    for n, u, v in FACES:
        base = len(positions)
        for su, sv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            positions.append(tuple(0.5 * (n[i] + su * u[i] + sv * v[i]) for i in range(3)))
            normals.append(n)
            colours.append((1.0, 1.0, 1.0, 1.0))
        indices += [base, base + 1, base + 2, base, base + 2, base + 3]
    return positions, normals, colours, indices


def main(out):
    positions, normals, colours, indices = cube()
    blobs = [b"".join(struct.pack("<3f", *p) for p in positions),
             b"".join(struct.pack("<3f", *n) for n in normals),
             b"".join(struct.pack("<4f", *c) for c in colours),
             b"".join(struct.pack("<H", i) for i in indices)]
    views, offset = [], 0
    for blob in blobs:
        views.append({"buffer": 0, "byteOffset": offset, "byteLength": len(blob)})
        offset += len(blob)
    data = b"".join(blobs)
    count = len(positions)
    gltf = {
        "asset": {"version": "2.0"},
        "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0, "name": "cube"}],
        "meshes": [{"name": "cube", "primitives": [
            {"attributes": {"POSITION": 0, "NORMAL": 1, "COLOR_0": 2}, "indices": 3}]}],
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
        "bufferViews": views,
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": count, "type": "VEC3",
             "min": [-0.5, -0.5, -0.5], "max": [0.5, 0.5, 0.5]},
            {"bufferView": 1, "componentType": 5126, "count": count, "type": "VEC3"},
            {"bufferView": 2, "componentType": 5126, "count": count, "type": "VEC4"},
            {"bufferView": 3, "componentType": 5123, "count": len(indices), "type": "SCALAR"}],
    }
    with open(out, "w") as f:
        json.dump(gltf, f)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "cube.gltf")
