#!/usr/bin/env python3
"""Writes a synthetic mixture prior over the rotation vectors of a 23-joint body (69 numbers a pose),
as the JSON file that GMM_Json2Tensor converts: two components with block-diagonal covariances (one
3 x 3 block per joint), their weights, and two carried keys ("joints" and "note").

    python3 tools/authoring/pose_prior.py tests/data/posefitting/pose_prior.json
"""
import json
import math
import sys

JOINTS = 23
D = 3 * JOINTS

# Per component: the weight, the mean's amplitude and phase, and each joint block's variance and
# covariance between the joint's three numbers.
COMPONENTS = [
    (0.6, 0.15, 0.3, 0.04, 0.01),
    (0.4, 0.25, 1.9, 0.09, 0.02),
]


def mean(amplitude, phase):
    return [round(amplitude * math.sin(1.7 * j + phase), 6) for j in range(D)]


def covariance(variance, within):
    rows = [[0] * D for _ in range(D)]
    for j in range(JOINTS):
        for a in range(3):
            for b in range(3):
                rows[3 * j + a][3 * j + b] = variance if a == b else within
    return rows


def prior():
    return {
        "joints": JOINTS,
        "note": "synthetic prior for the pose-fitting tests",
        "weights": [c[0] for c in COMPONENTS],
        "covars": [covariance(c[3], c[4]) for c in COMPONENTS],
        "means": [mean(c[1], c[2]) for c in COMPONENTS],
    }


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: pose_prior.py OUT.json")
    with open(sys.argv[1], "w") as out:
        json.dump(prior(), out, separators=(",", ":"))
        out.write("\n")


if __name__ == "__main__":
    main()
