#!/usr/bin/env python3
"""Writes the built-in camera scene of editor makeup, resources/docs/makeup/camera (the runtime's
"docs:makeup/camera/scene.json"): the one camera rig that draws every makeup type loaded from the
effect editor.

The scene holds one camera without a render target of its own, at (0, 0, 1) looking down -z with an
orthographic view two units wide and high: the runtime makes it draw the makeup layer's output, the
image before the layer over a full-screen quad, with every makeup render (bundles whose quads span
-1 to 1 cover the view) after it.

    python3 tools/authoring/makeup_camera.py scene /tmp/makeup_camera.json
    build/dev/tools/glimmora/glimmora bundle encode /tmp/makeup_camera.json resources/docs/makeup/camera/scene.bundle
    python3 tools/authoring/makeup_camera.py config resources/docs/makeup/camera
"""
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from scene_json import table  # noqa: E402
from scenesticker_package import SCENE  # noqa: E402


def scene(out):
    root = SCENE.node(2, "Root", {})
    rig = {"#100": SCENE.transform(4, (0, 0, 1)), "#102": SCENE.camera(5)}
    root["ChildNodes"] = table(camera=SCENE.node(3, "makeup camera", rig))
    SCENE.write(out, "makeupcamera", root)


def config(folder):
    (pathlib.Path(folder) / "scene.json").write_text(json.dumps({"scene": "ress:scene.bundle"}, indent=2) + "\n")


if __name__ == "__main__":
    commands = {"scene": scene, "config": config}
    if len(sys.argv) != 3 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    commands[sys.argv[1]](sys.argv[2])
