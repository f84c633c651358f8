#!/usr/bin/env python3
"""Writes the contour behaviour's quad mesh (comm:documents/mesh/default.dynamicmesh) as a glTF asset
for `glimmora mesh import`: four corners of the clip-space square, (-1, 1) top left with texture
coordinate (0, 0), (-1, -1) with (0, 1), (1, 1) with (1, 0), (1, -1) with (1, 1), and the two
triangles 0, 1, 2 and 2, 1, 3. The behaviour hands its render the same quad again when it wakes.

    python3 tools/authoring/contour_quad_mesh.py /tmp/contour_quad.gltf
    build/dev/tools/glimmora/glimmora mesh import /tmp/contour_quad.gltf /tmp/contour_quad
    cp /tmp/contour_quad/default.mesh resources/documents/mesh/default.dynamicmesh
"""
import base64
import json
import struct
import sys

CORNERS = [((-1, 1, 0), (0, 0)), ((-1, -1, 0), (0, 1)), ((1, 1, 0), (1, 0)), ((1, -1, 0), (1, 1))]
INDICES = [0, 1, 2, 2, 1, 3]


def main(out):
    blobs = [b"".join(struct.pack("<3f", *p) for p, _ in CORNERS),
             b"".join(struct.pack("<2f", *t) for _, t in CORNERS),
             b"".join(struct.pack("<H", i) for i in INDICES)]
    views, offset = [], 0
    for blob in blobs:
        views.append({"buffer": 0, "byteOffset": offset, "byteLength": len(blob)})
        offset += len(blob)
    data = b"".join(blobs)
    gltf = {
        "asset": {"version": "2.0"},
        "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0, "name": "default"}],
        "meshes": [{"name": "default", "primitives": [
            {"attributes": {"POSITION": 0, "TEXCOORD_0": 1}, "indices": 2}]}],
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
        "bufferViews": views,
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3",
             "min": [-1, -1, 0], "max": [1, 1, 0]},
            {"bufferView": 1, "componentType": 5126, "count": 4, "type": "VEC2"},
            {"bufferView": 2, "componentType": 5123, "count": 6, "type": "SCALAR"}],
    }
    with open(out, "w") as f:
        json.dump(gltf, f)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "contour_quad.gltf")
