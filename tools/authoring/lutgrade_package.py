#!/usr/bin/env python3
"""Writes the example look-up-table package examples/lutgrade: an effect made as one scene bundle, as
the effect editor makes them, whose camera grades the camera picture warm through the library's
"lut" post effect.

The scene holds one camera, with no render target of its own, so the runtime makes it draw the final
image: it sits at (0, 0, 1) looking down -z with an orthographic view two units wide and high, in
which the package scene's input quad (the image after the Sticker layer) fills the view. Its
post-effect list holds one "lut" effect (queue 310, active) whose stored parameters name the
package's table, warm.png, by its field `lutPath`: a square look-up table (docs/formats.md) of the
warm grade of tools/authoring/lut_images.py (reds lifted, blues lowered).

    python3 tools/authoring/lutgrade_package.py table examples/lutgrade/warm.png
    python3 tools/authoring/lutgrade_package.py scene /tmp/lutgrade.json
    build/ci/tools/glimmora/glimmora bundle encode /tmp/lutgrade.json examples/lutgrade/scene.bundle
    python3 tools/authoring/lutgrade_package.py package examples/lutgrade
"""
import json
import pathlib
import sys

import lut_images

LUT_SCRIPT = "comm:script/tamrixengine/posteffect/lut"


def static_id(n):
    return "5ce4e5ce000000000000100%09x" % n


def vector(kind, **parts):
    return dict({"__typename": kind}, **{k: float(v) for k, v in parts.items()})


def table(**entries):
    return dict({"__typename": "table"}, **entries)


def transform(n, position):
    x, y, z = position
    return {"__typename": "TransformComponent", "__reference_uuid": static_id(n),
            "LocalPosition": vector("vector3", x=x, y=y, z=z),
            "LocalRotation": vector("Quaternion", x=0, y=0, z=0, w=1),
            "LocalScale": vector("vector3", x=1, y=1, z=1), "Active": True}


def node(n, name, components):
    return {"__typename": "Node", "__reference_uuid": static_id(n), "Name": name, "Active": True, "Layer": "1",
            "Components": table(**components), "ChildNodes": table(), "Version": 2.0}


def lut_effect():
    # The stored form of a post effect: its script, queue, active flag and parameter list.
    return {"__typename": "PostEffectEntity",
            "ScriptPath": table(**{"#1": {"__typename": "PathMetadata", "Path": LUT_SCRIPT}}),
            "Queue": 310, "Active": True, "Parameters": table(lutPath="ress:warm.png")}


def camera(n):
    # ProjectionType 2: orthographic.
    return {"__typename": "CameraComponent", "__reference_uuid": static_id(n), "Sequence": 0.0,
            "SequenceCulling": False, "LayerMask": "18446744073709551615",
            "ClearColor": vector("Color", r=0, g=0, b=0, a=1), "ClearFlag": 3.0, "ProjectionType": 2.0,
            "Fov": 60.0, "Aspect": 0.0, "OrthographicWidth": 2.0, "OrthographicHeight": 2.0, "Near": 0.1,
            "Far": 10.0, "Activated": True,
            "PosteffctList": table(**{"#1": table(PostEffect=lut_effect(), Status=True)}), "Active": True}


def scene(out):
    root = node(2, "Root", {})
    root["ChildNodes"] = table(camera=node(3, "camera", {"#100": transform(4, (0, 0, 1)), "#102": camera(5)}))
    document = [{"version": 2, "typename": "Scene",
                 "attributes": {"__typename": "Scene", "__reference_uuid": static_id(1), "Name": "lutgrade",
                                "RootNode": root, "Sequence": 0.0}}]
    with open(out, "w") as f:
        json.dump(document, f, indent=2)
        f.write("\n")


def table_image(out):
    pathlib.Path(out).write_bytes(lut_images.square_table(lut_images.warm))


def package(folder):
    config = {"scene": "ress:scene.bundle", "AdvancedShading": False}
    (pathlib.Path(folder) / "config.json").write_text(json.dumps(config, indent=2) + "\n")


if __name__ == "__main__":
    commands = {"table": table_image, "scene": scene, "package": package}
    if len(sys.argv) != 3 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    commands[sys.argv[1]](sys.argv[2])
