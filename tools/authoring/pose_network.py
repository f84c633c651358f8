#!/usr/bin/env python3
"""Writes the pose demo's network, "docs:ncnn/ncnn.proto" (the description text of
src/platform/nnmodule/net.h) and "docs:ncnn/ncnn.bin" (its weights, little-endian floats): a small
demonstration network with fixed weights, not a trained pose model. Its input "inputs/enc_in" is
28 numbers, 14 body points (x, y); its output "linear_model/add_1" is 48 numbers, 16 joints
(x, y, z): joints 1 to 14 are the points themselves with a depth z = max(0, 0.5 y) lifted from
their height, joints 15 and 16 both the points' centroid with its depth.

    python3 tools/authoring/pose_network.py resources/docs/ncnn
"""
import pathlib
import struct
import sys

POINTS, JOINTS = 14, 16
INPUTS, OUTPUTS = 2 * POINTS, 3 * JOINTS

PROTO = """nnet 1
# 14 body points (x, y) in, 16 joints (x, y, z) out
Input        input   inputs/enc_in 28
InnerProduct plane   inputs/enc_in linear_model/plane 48
InnerProduct height  inputs/enc_in linear_model/height 48
ReLU         depth   linear_model/height linear_model/depth
Add          add_1   linear_model/plane linear_model/depth linear_model/add_1
"""


def weights(component, scale):
    """The rows of a 48 x 28 layer putting `scale` times the input's `component` (0 x, 1 y) into the
    output's component of each joint (0 x, 1 y, 2 z); the centroid joints average the points."""
    rows = [[0.0] * INPUTS for _ in range(OUTPUTS)]
    for joint in range(JOINTS):
        for point in range(POINTS):
            share = 1.0 if joint == point else (1.0 / POINTS if joint >= POINTS else 0.0)
            if share:
                rows[3 * joint + component[1]][2 * point + component[0]] = scale * share
    return rows


def layer(rows):
    flat = [w for row in rows for w in row] + [0.0] * OUTPUTS  # the weights, then no bias
    return struct.pack("<%df" % len(flat), *flat)


def plane():
    rows = weights((0, 0), 1.0)
    for joint in range(JOINTS):
        for point in range(POINTS):
            share = 1.0 if joint == point else (1.0 / POINTS if joint >= POINTS else 0.0)
            rows[3 * joint + 1][2 * point + 1] = share
    return rows


def main():
    out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "resources/docs/ncnn")
    out.mkdir(parents=True, exist_ok=True)
    (out / "ncnn.proto").write_text(PROTO)
    (out / "ncnn.bin").write_bytes(layer(plane()) + layer(weights((1, 2), 0.5)))


if __name__ == "__main__":
    main()
