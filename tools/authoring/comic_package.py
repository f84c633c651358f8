#!/usr/bin/env python3
"""Writes the example comic sticker examples/comic: a package played in three stages, each an editor
scene made as one scene bundle, as the effect editor makes them.

The start stage frames the camera picture with a blue ring, until a countdown ("Delay", DELAY seconds
of the frame clock) fires; the desktop then waits LOADING seconds of frame time, plays the transition
stage (a wide white band) for TRANSITION seconds, and ends in the end stage: a red ring over the comic
picture of the camera, which the runtime makes with its own comic camera. A short clip loops from the
start on.

Each stage's bundle holds one camera without a render target of its own, at (0, 0, 1) looking down -z
with an orthographic view two units wide and high (the runtime makes it draw into the stage's output
after the Sticker layer, over a quad from -1 to 1 that shows the picture before it), and one ring: a
square band BORDER wide over the same quad, its colour in the mesh's vertex colours, drawn with the
built-in flat colour material after that quad (render order 1), its centre open.

    python3 tools/authoring/comic_package.py gltf DIR          # DIR/<stage>.gltf, one per stage
    build/ci/tools/glimmora/glimmora mesh import DIR/start.gltf examples/comic/stages/start
    ... (the same for transition and end)
    python3 tools/authoring/comic_package.py scenes DIR         # DIR/<stage>.json, the bundles' JSON form
    build/ci/tools/glimmora/glimmora bundle encode DIR/start.json examples/comic/stages/start.bundle
    ... (the same for transition and end)
    python3 tools/authoring/comic_package.py package examples/comic

The mesh import writes stages/<stage>/<stage>.mesh, which each bundle names as ress:<stage>/<stage>.mesh
(the stage file's folder is the resource path while its bundle is read); the last step writes the stage
files, the package's config.json and the clip.
"""
import base64
import json
import math
import pathlib
import struct
import sys
import wave

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import scene_json  # noqa: E402
from scenesticker_package import SCENE  # noqa: E402

DELAY = 0.1       # seconds of the frame clock before the trigger
LOADING = 0.05    # seconds of frame time the desktop waits for the picture
TRANSITION = 0.05  # seconds of frame time the transition stage plays

# Per stage: the ring's band in view units (the view is two units wide) and its colour.
STAGES = {
    "start": (0.2, (40, 110, 230)),
    "transition": (0.6, (245, 245, 245)),
    "end": (0.2, (230, 40, 60)),
}


def ring(border):
    """A square band: 8 corners (outer, then inner, counter-clockwise from the top left), 8 triangles."""
    outer, inner = 1.0, 1.0 - border
    corners = [(-1, 1), (-1, -1), (1, -1), (1, 1)]
    positions = [(x * outer, y * outer, 0.0) for x, y in corners] + [(x * inner, y * inner, 0.0) for x, y in corners]
    indices = []
    for side in range(4):
        o0, o1 = side, (side + 1) % 4
        i0, i1 = 4 + side, 4 + (side + 1) % 4
        indices += [o0, o1, i0, i0, o1, i1]
    return positions, indices


def gltf_of(name, border, colour):
    positions, indices = ring(border)
    rgba = tuple(c / 255.0 for c in colour) + (1.0,)
    data = b"".join(struct.pack("<3f", *p) for p in positions)
    data += b"".join(struct.pack("<4f", *rgba) for _ in positions)
    data += b"".join(struct.pack("<H", i) for i in indices)
    count = len(positions)
    views, offset = [], 0
    for size in (12 * count, 16 * count, 2 * len(indices)):
        views.append({"buffer": 0, "byteOffset": offset, "byteLength": size})
        offset += size
    lo = [min(p[i] for p in positions) for i in range(3)]
    hi = [max(p[i] for p in positions) for i in range(3)]
    return {
        "asset": {"version": "2.0"},
        "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0, "name": name}],
        "meshes": [{"name": name, "primitives": [{"attributes": {"POSITION": 0, "COLOR_0": 1}, "indices": 2}]}],
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode()}],
        "bufferViews": views,
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": count, "type": "VEC3", "min": lo, "max": hi},
                      {"bufferView": 1, "componentType": 5126, "count": count, "type": "VEC4"},
                      {"bufferView": 2, "componentType": 5123, "count": len(indices), "type": "SCALAR"}],
    }


def gltf(folder):
    out = pathlib.Path(folder)
    out.mkdir(parents=True, exist_ok=True)
    for name, (border, colour) in STAGES.items():
        (out / (name + ".gltf")).write_text(json.dumps(gltf_of(name, border, colour)))


def scene_of(index, name):
    base = 16 * (index + 1)  # each stage's stored ids of its own
    root = SCENE.node(base + 2, "Root", {})
    ring = SCENE.mesh_render(base + 8, "ress:%s/%s.mesh" % (name, name))
    root["ChildNodes"] = scene_json.table(**{
        name + " camera": SCENE.node(base + 3, name + " camera", {"#100": SCENE.transform(base + 4, (0, 0, 1)),
                                                                  "#102": SCENE.camera(base + 5)}),
        name + " ring": SCENE.node(base + 6, name + " ring", {"#100": SCENE.transform(base + 7, (0, 0, 0)),
                                                              "#101": ring})})
    return SCENE.document("comic " + name, root, base + 1)


def scenes(folder):
    out = pathlib.Path(folder)
    out.mkdir(parents=True, exist_ok=True)
    for index, name in enumerate(STAGES):
        scene_json.write_json(out / (name + ".json"), scene_of(index, name))


def clip(path, seconds=0.25, rate=8000):
    """A quiet 440 Hz tone, 8-bit mono."""
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(rate)
        w.writeframes(bytes(128 + int(20 * math.sin(2 * math.pi * 440 * i / rate)) for i in range(int(seconds * rate))))


def package(folder):
    root = pathlib.Path(folder)
    stages = root / "stages"
    stages.mkdir(parents=True, exist_ok=True)
    for name in STAGES:
        (stages / (name + ".json")).write_text(json.dumps({"scene": "ress:%s.bundle" % name}, indent=2) + "\n")
    clip(root / "music.wav")
    config = {"DetectMagic": {"StartScene": "stages/start.json", "TrasitionScene": "stages/transition.json",
                              "EndScene": "stages/end.json", "Music": "music.wav", "DetectType": "Delay",
                              "DetectDelay": DELAY, "LoadingDuration": LOADING, "TrasitionDuration": TRANSITION}}
    (root / "config.json").write_text(json.dumps(config, indent=2) + "\n")


if __name__ == "__main__":
    commands = {"gltf": gltf, "scenes": scenes, "package": package}
    if len(sys.argv) != 3 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    commands[sys.argv[1]](sys.argv[2])
