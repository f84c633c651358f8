#!/usr/bin/env python3
"""Writes the example film-look package examples/filmlook: one scene bundle whose camera runs four
effects of the post-effect library over the camera picture, in this order: "adjustlevel" (input
levels 16 to 235, gamma 1.2, output levels 8 to 240), "hsladj" (saturation 20 percent lower),
"tunes" (a dark blue, a warm middle and a cream light mixed in at 35 percent) and "dither" (its
default black noise, which adds nothing to the picture). Stored queue numbers 100 to 103 fix the
order.

The scene holds one camera, with no render target of its own, so the runtime makes it draw the final
image: it sits at (0, 0, 1) looking down -z with an orthographic view two units wide and high, in
which the package scene's input quad (the image after the Sticker layer) fills the view.

    python3 tools/authoring/filmlook_package.py scene /tmp/filmlook.json
    build/dev/tools/glimmora/glimmora bundle encode /tmp/filmlook.json examples/filmlook/scene.bundle
    python3 tools/authoring/filmlook_package.py package examples/filmlook
"""
import json
import pathlib
import sys

SCRIPTS = "comm:script/tamrixengine/posteffect/"


def static_id(n):
    return "5ce4e5ce000000000000200%09x" % n


def vector(kind, **parts):
    return dict({"__typename": kind}, **{k: float(v) for k, v in parts.items()})


def v1(x):
    return vector("vector1", x=x)


def v2(x, y):
    return vector("vector2", x=x, y=y)


def v3(x, y, z):
    return vector("vector3", x=x, y=y, z=z)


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


# The chain: script name, queue, stored parameters.
CHAIN = [
    ("adjustlevel", 100, {"input": v2(16, 235), "gamma": 1.2, "output": v2(8, 240)}),
    ("hsladj", 101, {"satAdj": v1(-20)}),
    ("tunes", 102, {"colorDark": v3(20, 30, 90), "colorMiddle": v3(170, 130, 100),
                    "colorLight": v3(255, 245, 220), "blendFactor": v1(35)}),
    ("dither", 103, {}),
]


def effect(name, queue, parameters):
    # The stored form of a post effect: its script, queue, active flag and parameter list.
    return {"__typename": "PostEffectEntity",
            "ScriptPath": table(**{"#1": {"__typename": "PathMetadata", "Path": SCRIPTS + name}}),
            "Queue": queue, "Active": True, "Parameters": table(**parameters)}


def camera(n):
    # ProjectionType 2: orthographic.
    effects = {"#%d" % (i + 1): table(PostEffect=effect(*entry), Status=True) for i, entry in enumerate(CHAIN)}
    return {"__typename": "CameraComponent", "__reference_uuid": static_id(n), "Sequence": 0.0,
            "SequenceCulling": False, "LayerMask": "18446744073709551615",
            "ClearColor": vector("Color", r=0, g=0, b=0, a=1), "ClearFlag": 3.0, "ProjectionType": 2.0,
            "Fov": 60.0, "Aspect": 0.0, "OrthographicWidth": 2.0, "OrthographicHeight": 2.0, "Near": 0.1,
            "Far": 10.0, "Activated": True, "PosteffctList": table(**effects), "Active": True}


def scene(out):
    root = node(2, "Root", {})
    root["ChildNodes"] = table(camera=node(3, "camera", {"#100": transform(4, (0, 0, 1)), "#102": camera(5)}))
    document = [{"version": 2, "typename": "Scene",
                 "attributes": {"__typename": "Scene", "__reference_uuid": static_id(1), "Name": "filmlook",
                                "RootNode": root, "Sequence": 0.0}}]
    with open(out, "w") as f:
        json.dump(document, f, indent=2)
        f.write("\n")


def package(folder):
    config = {"scene": "ress:scene.bundle", "AdvancedShading": False}
    (pathlib.Path(folder) / "config.json").write_text(json.dumps(config, indent=2) + "\n")


if __name__ == "__main__":
    commands = {"scene": scene, "package": package}
    if len(sys.argv) != 3 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    commands[sys.argv[1]](sys.argv[2])
