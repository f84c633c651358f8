#!/usr/bin/env python3
"""Writes the example package examples/statemachine: three flip-books switched on in turn by a sticker
state machine, as the effect editor makes such a scene.

The scene holds one camera (at (0, 0, 1) looking down -z, an orthographic view two units wide and high
over the camera picture) and three square quads A, B and C side by side, red, green and blue. Each quad
has a frame sequence of one entity (FRAMES frames at RATE frames a second, played once: it plays
through two of the host's 1/30 s steps whatever the rounding of the steps) that shows its
quad while it plays and hides it otherwise; A plays as soon as the package is loaded. The node
"machine" holds a StickerBehaviorDesc, started:

- T1: when A's "aniEntityArray=>1=>Play" goes from on to off, B is switched on;
- T2: when B's goes from on to off, a sequential action switches C on, and the next time A;
- T3: when C's goes from on to off, B is switched on;
- one mutex group of B and C: at most one of them is switched on at a time.

So A, B, C, B, A, B play in turn: each starts two frames after the frame in which the one before it
stopped (the tracker sees the stop at the next frame's start, where the trigger fires, and the request
is written at the start of the frame after).

    python3 tools/authoring/statemachine_package.py gltf /tmp/quad.gltf
    build/ci/tools/glimmora/glimmora mesh import /tmp/quad.gltf examples/statemachine/quad
    python3 tools/authoring/statemachine_package.py scene /tmp/statemachine.json
    build/ci/tools/glimmora/glimmora bundle encode /tmp/statemachine.json examples/statemachine/scene.bundle
    python3 tools/authoring/statemachine_package.py package examples/statemachine
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import scene_json  # noqa: E402

MACHINE_PATH = "scrs:behavior/orvel_sticker_transition_attachment"
PLAY = "aniEntityArray=>1=>Play"
HALF = 0.25  # the quads' half size, in view units (the view is two units wide)
FRAMES = 2
RATE = 40.0
# Name, centre x, colour (0-255).
BOOKS = [("A", -0.6, (230, 40, 40)), ("B", 0.0, (40, 200, 60)), ("C", 0.6, (40, 80, 230))]

SCENE = scene_json.Scene("5a7e3ac10000000000000000%08x")


def gltf(out):
    positions = [(-HALF, HALF, 0.0), (-HALF, -HALF, 0.0), (HALF, -HALF, 0.0), (HALF, HALF, 0.0)]
    scene_json.write_coloured_gltf(out, "quad", positions, [0, 1, 2, 0, 2, 3], (255, 255, 255))


def reference(n):
    return {"__typename": "reference", "refid": SCENE.static_id(n)}


def player_id(index):
    return 10 * (index + 1) + 3


def book(index):
    name, x, colour = BOOKS[index]
    n = 10 * (index + 1)
    flat = {"FLAT_COLOR": scene_json.vector("vector4", x=colour[0] / 255, y=colour[1] / 255, z=colour[2] / 255,
                                            w=1.0)}
    player = {"__typename": "FrameAnimationComponent", "__reference_uuid": SCENE.static_id(n + 3),
              "aniEntityArray": scene_json.table(**{"#1": {
                  "__typename": "FrameAnimationEntity", "autoShowHideRenders": True, "Loop": False,
                  "Frames": FRAMES, "FrameRate": RATE, "AutoPlay": name == "A"}}),
              "Active": True}
    return SCENE.node(n, name, {"#100": SCENE.transform(n + 1, (x, 0.0, 0.0)),
                                "#101": SCENE.mesh_render(n + 2, "ress:quad/quad.mesh", inputs=flat),
                                "#105": player})


def leaf_trigger(machine, n, book_index, condition):
    return {"__typename": "StickerTriggerDesc", "root": reference(machine), "category": "content",
            "content": reference(player_id(book_index)), "property": PLAY, "condition": condition,
            "list": scene_json.table()}


def leaf_action(machine, book_index, on=True):
    return {"__typename": "StickerActionDesc", "root": reference(machine), "category": "content",
            "content": reference(player_id(book_index)), "property": PLAY, "value": on,
            "list": scene_json.table(), "toMutexGroup": {"__typename": "StickerBehaviorBtn"}}


def transition(machine, name, trigger, action):
    return {"__typename": "StickerTransitionDesc", "id": name, "trigger": trigger, "action": action}


def machine_node(n):
    m = n + 2
    a, b, c = 0, 1, 2
    sequential = {"__typename": "StickerActionDesc", "root": reference(m), "category": "sequential",
                  "list": scene_json.table(**{"#1": leaf_action(m, c), "#2": leaf_action(m, a)}),
                  "toMutexGroup": {"__typename": "StickerBehaviorBtn"}}
    item = lambda index: {"__typename": "StickerMutexGroupItem", "category": "content",  # noqa: E731
                          "content": reference(player_id(index)), "property": PLAY}
    desc = {"__typename": "StickerBehaviorDesc", "__reference_uuid": SCENE.static_id(m), "version": 1.0,
            "title": "A, B and C in turn",
            "transitions": scene_json.table(**{
                "#1": transition(m, "T1", leaf_trigger(m, 1, a, "on-off"), leaf_action(m, b)),
                "#2": transition(m, "T2", leaf_trigger(m, 2, b, "on-off"), sequential),
                "#3": transition(m, "T3", leaf_trigger(m, 3, c, "on-off"), leaf_action(m, b))}),
            "mutexGroups": scene_json.table(**{"#1": {"__typename": "StickerMutexGroup",
                                                      "group": scene_json.table(**{"#1": item(b), "#2": item(c)})}}),
            "state": "started"}
    script = {"__typename": "ScriptComponent", "__reference_uuid": SCENE.static_id(n + 1), "Active": True,
              "Instances": scene_json.table(**{MACHINE_PATH: desc})}
    return SCENE.node(n, "machine", {"#110": script})


def scene(out):
    root = SCENE.node(2, "Root", {})
    children = {"camera": SCENE.node(3, "camera", {"#100": SCENE.transform(4, (0, 0, 1)), "#102": SCENE.camera(5)})}
    for index, (name, _, _) in enumerate(BOOKS):
        children[name] = book(index)
    children["machine"] = machine_node(60)
    root["ChildNodes"] = scene_json.table(**children)
    SCENE.write(out, "statemachine", root)


def package(folder):
    pathlib.Path(folder).mkdir(parents=True, exist_ok=True)
    scene_json.write_scene_config(folder)


if __name__ == "__main__":
    scene_json.run_commands(__doc__, gltf=gltf, scene=scene, package=package)
