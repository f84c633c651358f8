#!/usr/bin/env python3
"""Writes the example package examples/hostcalls: an effect made as one scene bundle whose blueprint
answers a phone host's calls, played by the camera host file examples/hostcalls/host.txt.

The scene holds one camera (at (0, 0, 1) looking down -z, an orthographic view two units wide and high:
a standard-space point (x, y) of the view lies at world (x, y)) and a square of half-size HALF stored at
the origin. The square's blueprint:
- "Touch Press" (finger 0) -> "NDC->World" (the touch's standard-space point through the camera) ->
  "Set World Position": a press puts the square's centre under the finger.
- "UserEvent" of type USER_EVENT -> "Set Local Scale" (GROWN): a user call doubles the square.
- "_OnRecordStart" -> "Notify" (RECORD_TRIGGER) -> "Get BirthDay": the host is told the recording
  started, and asked for the user's birthday (the host file leaves it unanswered).
- "Start" -> "Get User Name" -> on "ready", "Notify" (NAME_TRIGGER): the host's answer to the request
  comes back as a trigger.
- "Scale Gesture" -> on "begin" "Notify" (PINCH_BEGIN), on "stop" "Notify" (PINCH_END).

    python3 tools/authoring/hostcalls_package.py gltf /tmp/hostcalls
    build/ci/tools/glimmora/glimmora mesh import /tmp/hostcalls/square.gltf examples/hostcalls/square
    python3 tools/authoring/hostcalls_package.py scene /tmp/hostcalls.json
    build/ci/tools/glimmora/glimmora bundle encode /tmp/hostcalls.json examples/hostcalls/scene.bundle
    python3 tools/authoring/hostcalls_package.py package examples/hostcalls
"""
import pathlib

import blueprint_json as bj
import scene_json

HALF = 0.1  # in view units: the view is two units wide
COLOUR = (40, 200, 250)
GROWN = 2.0  # the square's scale once the user event came
USER_EVENT = 1
RECORD_TRIGGER = 1
NAME_TRIGGER = 7
PINCH_BEGIN, PINCH_END = 2, 3
SQUARE_CLASS = "Blue_c0a115000000000000000002"
FOLDER = "bluecore.bluenodes."

SCENE = scene_json.Scene("c0a115000000000000000000%08x")
BLUE_SELF = SCENE.static_id(91)
CAMERA = 5


def reference(n):
    return {"__typename": "reference", "refid": SCENE.static_id(n)}


def linked_only(node, arg_id):
    """A data input without a literal: its value comes from its link."""
    del node.pins[bj.DATA_IN][arg_id]["literal"]
    return node


def gltf(folder):
    square = [(-HALF, HALF, 0.0), (-HALF, -HALF, 0.0), (HALF, HALF, 0.0), (HALF, -HALF, 0.0)]
    pathlib.Path(folder).mkdir(parents=True, exist_ok=True)
    scene_json.write_coloured_gltf(str(pathlib.Path(folder) / "square.gltf"), "square", square,
                                   [0, 1, 2, 2, 1, 3], COLOUR)


def notify(graph, extra):
    return graph.node(FOLDER + "user.trigger_notify").pin(bj.DATA_IN, float(extra)).pin(bj.EXEC_IN).pin(bj.EXEC_OUT)


def request(graph, path, outputs):
    node = graph.node(FOLDER + "user." + path).pin(bj.DATA_IN, -1.0)
    for _ in range(outputs):
        node.pin(bj.DATA_OUT)
    node.pin(bj.EXEC_IN)
    for _ in range(3):  # ready, timeout, reject
        node.pin(bj.EXEC_OUT)
    return node


def square_blueprint():
    graph = bj.Graph("BluePrint", _clsName="HostCallSquare", _clsId=SQUARE_CLASS)
    self_marker = bj.marker("BlueSelf", BLUE_SELF)

    press = graph.node(FOLDER + "event.sensors.press").pin(bj.DATA_IN, 0.0).pin(bj.DATA_OUT).pin(bj.EXEC_OUT)
    camera = graph.node("bluecore.reference.blue_comp_ref", comp=reference(CAMERA), rttiName="CameraComponent",
                        compName="camera").pin(bj.DATA_OUT)
    to_world = graph.node(FOLDER + "tamrixengine.componet.transform.from_ndc_to_world")
    to_world.pin(bj.DATA_IN, self_marker).pin(bj.DATA_IN, self_marker).pin(bj.DATA_IN, scene_json.v2(0, 0))
    to_world.pin(bj.DATA_IN, True).pin(bj.DATA_OUT).pin(bj.EXEC_IN).pin(bj.EXEC_OUT)
    place = graph.node(FOLDER + "tamrixengine.componet.transform.set_world_position")
    place.pin(bj.DATA_IN, self_marker).pin(bj.DATA_IN, scene_json.v3(0, 0, 0)).pin(bj.EXEC_IN).pin(bj.EXEC_OUT)
    graph.link(press, 1, to_world, 1, exec_=True)
    graph.link(to_world, 1, place, 1, exec_=True)
    graph.link(press, 1, to_world, 3)
    graph.link(camera, 1, to_world, 2)
    graph.link(to_world, 1, place, 2)

    user = graph.node(FOLDER + "event.user.user_event").pin(bj.DATA_IN, float(USER_EVENT)).pin(bj.DATA_OUT)
    user.pin(bj.EXEC_OUT)
    grow = graph.node(FOLDER + "tamrixengine.componet.transform.set_local_scale")
    grow.pin(bj.DATA_IN, self_marker).pin(bj.DATA_IN, scene_json.v3(GROWN, GROWN, GROWN)).pin(bj.DATA_OUT)
    grow.pin(bj.EXEC_IN).pin(bj.EXEC_OUT)
    graph.link(user, 1, grow, 1, exec_=True)

    record = graph.node(FOLDER + "event.record.onrecordstart").pin(bj.EXEC_OUT)
    told = notify(graph, RECORD_TRIGGER)
    birthday = request(graph, "get_birth_day", 4)
    graph.link(record, 1, told, 1, exec_=True)
    graph.link(told, 1, birthday, 1, exec_=True)

    start = graph.node(FOLDER + "event.start").pin(bj.EXEC_OUT)
    name = request(graph, "get_user_name", 1)
    answered = notify(graph, NAME_TRIGGER)
    graph.link(start, 1, name, 1, exec_=True)
    graph.link(name, 1, answered, 1, exec_=True)

    pinch = graph.node(FOLDER + "event.sensors.scale")
    for _ in range(3):  # scale, x, y
        pinch.pin(bj.DATA_OUT)
    for _ in range(3):  # begin, keep, stop
        pinch.pin(bj.EXEC_OUT)
    graph.link(pinch, 1, notify(graph, PINCH_BEGIN), 1, exec_=True)
    graph.link(pinch, 3, notify(graph, PINCH_END), 1, exec_=True)
    return graph



def scene(out):
    root = SCENE.node(2, "Root", {})
    root["ChildNodes"] = scene_json.table(
        camera=SCENE.node(3, "camera", {"#100": SCENE.transform(4, (0, 0, 1)), "#102": SCENE.camera(CAMERA)}),
        square=SCENE.node(20, "square", {
            "#100": SCENE.transform(21, (0, 0, 0)),
            "#101": SCENE.mesh_render(22, "ress:square/square.mesh"),
            "#111": bj.component(SCENE.static_id(23), bj.BLUEPRINT_KEY, square_blueprint())}))
    SCENE.write(out, "hostcalls", root)


def package(folder):
    scene_json.write_scene_config(folder)


if __name__ == "__main__":
    scene_json.run_commands(__doc__, gltf=gltf, scene=scene, package=package)
