#!/usr/bin/env python3
"""Writes the example package examples/sceneutilities: the utility behaviours on quads of a scene, as
the effect editor makes such a scene.

One orthographic camera at (0, 0, 1) (a view two units wide and high) over the camera picture, and four
quads (the clip-space square comm:documents/mesh/default.dynamicmesh scaled, texture coordinate (0, 0)
at the top left):

- "book": a magenta flip-book (a frame sequence of BOOK_FRAMES frames at BOOK_RATE a second, looping,
  showing its quad while it plays) with Animation_AutoPlay, Delay 1: it stays stopped, so not drawn,
  until more than a second has passed on the frame clock, then plays;
- "scroll": the camera picture ("DEVICE_CAPTURE") through comm:documents/material/uvscroll.material,
  scrolled by UvMoveBehavior's running time (UV_SCROLL_SPEED (0.25, 0): a quarter of the picture a
  second);
- "switched": a red quad whose MaterialSwitchBehavior puts the package's green.mat in its slot 1 at
  start;
- "hidden": a yellow quad with HideOnAwake, never drawn.

    python3 tools/authoring/sceneutilities_package.py scene /tmp/sceneutilities.json
    build/ci/tools/glimmora/glimmora bundle encode /tmp/sceneutilities.json examples/sceneutilities/scene.bundle
    python3 tools/authoring/sceneutilities_package.py package examples/sceneutilities
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import scene_json  # noqa: E402

MESH = "comm:documents/mesh/default.dynamicmesh"
FLAT = "comm:documents/material/flatcolor.material"
SCROLL = "comm:documents/material/uvscroll.material"
BOOK_FRAMES, BOOK_RATE, DELAY = 4, 10.0, 1.0
# Name: centre (view units), half size (the node's scale).
PLACES = {"book": ((-0.5, 0.5), 0.2), "scroll": ((0.4, -0.4), 0.35), "switched": ((0.5, 0.5), 0.2),
          "hidden": ((-0.5, -0.4), 0.2)}
COLOURS = {"book": (230, 40, 200), "switched": (230, 40, 40), "hidden": (240, 220, 30)}
GREEN_MAT = """// The switched quad's material: flatcolor.material in green.
#include "comm:documents/material/shaders/transform.shader"
#include "comm:documents/material/shaders/flatcolor.shader"
#include "comm:documents/material/shaders/outputs.shader"

#MATERIAL_DEFINE Green
RENDER_QUEUE = OPAQUE
COLOR_MASK = COLOR_RGBA
ALPAH_MODE = { ALPAH_OFF }
DRAW_MODE = { CULL_FACE_OFF, DEPTH_MASK_OFF, DEPTH_TEST_OFF }
STENCIL_MODE = { STENCIL_OFF }
VERTEX_SHADER = { "TransformPosition" }
FRAGMENT_SHADER = { "FlatColor", "OutputColor" }
PARAMETERS = { FLAT_COLOR = 0.1 0.85 0.2 1 }
#END_DEFINE
"""

SCENE = scene_json.Scene("5c3e0a110000000000000000%08x")


def transform(n, name):
    (x, y), half = PLACES[name]
    stored = SCENE.transform(n, (x, y, 0.0))
    stored["LocalScale"] = scene_json.v3(half, half, 1.0)
    return stored


def flat(n, name):
    r, g, b = COLOURS[name]
    colour = {"FLAT_COLOR": scene_json.vector("vector4", x=r / 255, y=g / 255, z=b / 255, w=1.0)}
    return SCENE.mesh_render(n, MESH, material=FLAT, inputs=colour)


def script(n, path, instance):
    return {"__typename": "ScriptComponent", "__reference_uuid": SCENE.static_id(n), "Active": True,
            "Instances": scene_json.table(**{path: instance})}


def behaviour(n, name, **members):
    return dict({"__typename": name, "__reference_uuid": SCENE.static_id(n)}, **members)


def book(n):
    player = {"__typename": "FrameAnimationComponent", "__reference_uuid": SCENE.static_id(n + 3),
              "aniEntityArray": scene_json.table(**{"#1": {
                  "__typename": "FrameAnimationEntity", "autoShowHideRenders": True, "Loop": True,
                  "Frames": BOOK_FRAMES, "FrameRate": BOOK_RATE, "AutoPlay": False}}),
              "Active": True}
    autoplay = behaviour(n + 5, "Animation_AutoPlay", Delay=DELAY)
    return SCENE.node(n, "book", {"#100": transform(n + 1, "book"), "#101": flat(n + 2, "book"), "#105": player,
                                  "#110": script(n + 4, "scrs:behavior/animation_autoplay", autoplay)})


def scroll(n):
    inputs = {"TEXTURE_DIFFUSE": scene_json.named_texture("DEVICE_CAPTURE")}
    render = SCENE.mesh_render(n + 2, MESH, material=SCROLL, inputs=inputs)
    uv = behaviour(n + 5, "UvMoveBehavior")
    return SCENE.node(n, "scroll", {"#100": transform(n + 1, "scroll"), "#101": render,
                                    "#110": script(n + 4, "scrs:behavior/uvmove_behavior", uv)})


def switched(n):
    switch = behaviour(n + 5, "MaterialSwitchBehavior", matpath="ress:green.mat", needRecursive=False)
    return SCENE.node(n, "switched", {"#100": transform(n + 1, "switched"), "#101": flat(n + 2, "switched"),
                                      "#110": script(n + 4, "scrs:behavior/material_switch_behavior", switch)})


def hidden(n):
    hide = behaviour(n + 5, "HideOnAwake")
    return SCENE.node(n, "hidden", {"#100": transform(n + 1, "hidden"), "#101": flat(n + 2, "hidden"),
                                    "#110": script(n + 4, "scrs:behavior/hide_on_start", hide)})


def scene(out):
    root = SCENE.node(2, "Root", {})
    camera = SCENE.node(3, "camera", {"#100": SCENE.transform(4, (0, 0, 1)), "#102": SCENE.camera(5)})
    root["ChildNodes"] = scene_json.table(camera=camera, book=book(10), scroll=scroll(20), switched=switched(30),
                                          hidden=hidden(40))
    SCENE.write(out, "sceneutilities", root)


def package(folder):
    path = pathlib.Path(folder)
    path.mkdir(parents=True, exist_ok=True)
    scene_json.write_scene_config(folder)
    (path / "green.mat").write_text(GREEN_MAT)


if __name__ == "__main__":
    scene_json.run_commands(__doc__, scene=scene, package=package)
