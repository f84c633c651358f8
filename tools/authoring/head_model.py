#!/usr/bin/env python3
"""Writes the occluder head of the sticker system as a glTF asset, for `glimmora mesh import`.

The head targets draw this model with the depth-only material at each person's head pose, so that
3D parts behind the head are hidden. It is an ellipsoid in head space (metres; x to the image's
right, y up, z out of the face, the frame of the head-pose estimators): 15 cm wide, 23 cm high and
19 cm deep, its front 2 cm in front of the eye corners, so that it stays behind the face itself.

    python3 tools/authoring/head_model.py /tmp/head.gltf
    build/ci/tools/glimmora/glimmora mesh import /tmp/head.gltf resources/docs/model/head
"""
import base64
import json
import math
import struct
import sys

CENTRE = (0.0, 0.02, -0.075)
RADII = (0.075, 0.115, 0.095)
RINGS, SEGMENTS = 16, 24


def ellipsoid():
    positions, normals, indices = [], [], []
    for r in range(RINGS + 1):
        theta = math.pi * r / RINGS
        for s in range(SEGMENTS + 1):
            phi = 2 * math.pi * s / SEGMENTS
            unit = (math.sin(theta) * math.sin(phi), math.cos(theta), math.sin(theta) * math.cos(phi))
            positions.append(tuple(CENTRE[i] + RADII[i] * unit[i] for i in range(3)))
            n = tuple(unit[i] / RADII[i] for i in range(3))
            length = math.sqrt(sum(c * c for c in n)) or 1.0
            normals.append(tuple(c / length for c in n))
    for r in range(RINGS):
        for s in range(SEGMENTS):
            a = r * (SEGMENTS + 1) + s
            b = a + SEGMENTS + 1
            indices += [a, b, a + 1, a + 1, b, b + 1]
    return positions, normals, indices


def main(out):
    positions, normals, indices = ellipsoid()
    data = b"".join(struct.pack("<3f", *p) for p in positions)
    data += b"".join(struct.pack("<3f", *n) for n in normals)
    data += b"".join(struct.pack("<H", i) for i in indices)
    count, stride = len(positions), 12 * len(positions)
    lo = [min(p[i] for p in positions) for i in range(3)]
    hi = [max(p[i] for p in positions) for i in range(3)]
    gltf = {
        "asset": {"version": "2.0"},
        "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0, "name": "head"}],
        "meshes": [{"name": "head", "primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1}, "indices": 2}]}],
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
        "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": stride},
                        {"buffer": 0, "byteOffset": stride, "byteLength": stride},
                        {"buffer": 0, "byteOffset": 2 * stride, "byteLength": 2 * len(indices)}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": count, "type": "VEC3", "min": lo, "max": hi},
                      {"bufferView": 1, "componentType": 5126, "count": count, "type": "VEC3"},
                      {"bufferView": 2, "componentType": 5123, "count": len(indices), "type": "SCALAR"}],
    }
    with open(out, "w") as f:
        json.dump(gltf, f)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "head.gltf")
