#!/usr/bin/env python3
"""Writes the example particle sticker package examples/particles: golden sparkles round the head,
and a burst of blue stars at an open palm.

The package's scene description (scene/config.metascene, named by parts3d.metaScenePath) holds two
objects that its parts3d.particleList shows:
- "sparkles" (positionType "FACE"): an object of two particle systems that hangs under the head
  node and so follows the head pose. "halo" emits 240 golden sparks a second from a sphere of 12 cm
  round the middle of the head (head space, metres: the eye line is y 0, the face's front z 0), each
  living 0.8 s and drifting outwards; "glints" emits 40 larger white stars a second from the same
  place with a colour gradient that fades them out. Both draw additively with the package's spark.
- "palmburst" (positionType "HAND", showupTrigger Palm 4096): one system of blue stars, shown at the
  centre of an open palm while it is seen. The recordings hold no gestures, so it stays hidden there.

The spark (_metascene/spark.png) is a 32 x 32 white disc whose alpha falls off from its centre.

    python3 tools/authoring/particles_package.py examples/particles
"""
import json
import math
import pathlib
import sys

from scene_json import png

SPARK = 32
PALM = 4096
HEAD_CENTRE = [0.0, 0.03, -0.06]


def spark():
    rows = []
    for y in range(SPARK):
        row = []
        for x in range(SPARK):
            d = math.hypot(x + 0.5 - SPARK / 2, y + 0.5 - SPARK / 2) / (SPARK / 2)
            alpha = max(0.0, 1.0 - d) ** 1.5
            row += [255, 255, 255, int(round(255 * alpha))]
        rows.append(row)
    return png(SPARK, SPARK, rows, colour_type=6)


def constant(c):
    return {"mode": "constant", "constant": c}


def between(lo, hi):
    return {"mode": "twoconstants", "constantmin": lo, "constantmax": hi}


def system(name, rate, life, speed, size, colour, radius, extra=None):
    """A particle-system description of the sticker's particle node."""
    description = {
        "name": name,
        "startup_module": {"startsize": size, "startlifetime": constant(life), "startspeed": speed,
                           "startcolor": {"mode": "color", "color": colour}},
        "emission_module": {"rateovertime": constant(rate)},
        "shape_module": {"shape": "sphere", "radius": radius},
        "render_module": {"rendermode": "billboard",
                          "psmaterialdef": {"diffusemap": "spark.png", "shader": "particles/additive"}},
    }
    description.update(extra or {})
    return description


def fade_out():
    return {"color_module": {"color": {"mode": "gradient", "gradient": {
        "mode": 0, "alphatimekey": [0.0, 0.7, 1.0], "alphavalue": [1.0, 1.0, 0.0],
        "colortimekey": [0.0, 1.0], "colorvalue": [1.0, 1.0, 1.0, 0.8, 0.9, 1.0]}}}}


def scene():
    def place(name, translation, children=None):
        entry = {"name": name, "translation": translation, "rotation": [0, 0, 0, 1], "scale": [1, 1, 1]}
        if children is not None:
            entry["children"] = children
        return entry

    objects = [
        place("root", [0, 0, 0]),
        place("sparkles", HEAD_CENTRE, [2, 3]),
        place("halo", [0, 0, 0]),
        place("glints", [0, 0, 0]),
        place("palmburst", [0, 0, 0]),
    ]
    systems = [
        system("halo", 240, 0.8, between(0.02, 0.06), between(0.02, 0.035), [1.0, 0.8, 0.25, 1.0], 0.12),
        system("glints", 40, 0.6, constant(0.03), constant(0.03), [1.0, 1.0, 1.0, 1.0], 0.12, fade_out()),
        system("palmburst", 60, 0.5, constant(0.08), constant(0.02), [0.3, 0.6, 1.0, 1.0], 0.01),
    ]
    return {"gameobject": objects, "particlesystemarray": systems}


def package(folder):
    folder = pathlib.Path(folder)
    (folder / "_metascene").mkdir(parents=True, exist_ok=True)
    (folder / "scene").mkdir(parents=True, exist_ok=True)
    (folder / "_metascene" / "spark.png").write_bytes(spark())
    (folder / "scene" / "config.metascene").write_text(json.dumps(scene(), indent=2) + "\n")
    config = {
        "version": 1,
        "parts3d": {
            "metaScenePath": "scene",
            "particleList": [
                {"name": "sparkles", "positionType": "FACE"},
                {"name": "palmburst", "positionType": "HAND", "showupTrigger": {"triggerType": PALM}},
            ],
        },
    }
    (folder / "config.json").write_text(json.dumps(config, indent=2) + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    package(sys.argv[1])
