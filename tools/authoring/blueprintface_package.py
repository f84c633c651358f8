#!/usr/bin/env python3
"""Writes the example package examples/blueprintface: an effect made as one scene bundle whose blueprint
puts a coloured square on the recorded face's nose tip.

The scene holds one camera (at (0, 0, 1) looking down -z, an orthographic view two units wide and high,
in which the package scene's input quad fills the view), a node with a recognition component finding
faces (Type 1, cvFace) and a square of half-size HALF stored at the origin. The square's blueprint:
"Face 106 with index" (its stored member `component` naming the recognition component, face 1, isEdge
false) runs on every frame with a face: "BreakFace106" gives the record's landmarks, "Get" the nose tip
(landmark NOSE, counted from 1), "NDC->World" maps that device-space point (top-left origin, y down)
through the scene camera to the square's depth and "Set World Position" puts the square there. A tick
chain "Delay" (BLINK seconds) -> "Flip Flop" blinks it: output A scales it to nothing, output B back to
its size (the host's scale rather than its activity: a blueprint that switched its own node off would
no longer tick to switch it on).

    python3 tools/authoring/blueprintface_package.py gltf /tmp/blueprintface
    build/ci/tools/glimmora/glimmora mesh import /tmp/blueprintface/square.gltf examples/blueprintface/square
    python3 tools/authoring/blueprintface_package.py scene /tmp/blueprintface.json
    build/ci/tools/glimmora/glimmora bundle encode /tmp/blueprintface.json examples/blueprintface/scene.bundle
    python3 tools/authoring/blueprintface_package.py package examples/blueprintface
"""
import pathlib

import blueprint_json as bj
import scene_json

HALF = 0.05  # in view units: the view is two units wide
COLOUR = (250, 200, 30)
NOSE = 47  # the nose tip among the 106 landmarks, counted from 1
BLINK = 0.15  # seconds between the square's hiding and showing
SQUARE_CLASS = "Blue_b1f4ce000000000000000002"
FOLDER = "bluecore.bluenodes."

SCENE = scene_json.Scene("b1f4ce000000000000000000%08x")
BLUE_SELF = SCENE.static_id(91)
CAMERA, RECOGNITION = 5, 12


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


def square_blueprint():
    graph = bj.Graph("BluePrint", _clsName="FaceSquare", _clsId=SQUARE_CLASS)
    self_marker = bj.marker("BlueSelf", BLUE_SELF)
    face = graph.node(FOLDER + "event.recognitioncomponent.recognition_face_index",
                      component=reference(RECOGNITION))
    face.pin(bj.DATA_IN, self_marker).pin(bj.DATA_IN, 1.0).pin(bj.DATA_IN, False).pin(bj.DATA_OUT)
    face.pin(bj.EXEC_OUT).pin(bj.EXEC_OUT)
    parts = graph.node(FOLDER + "tamrixengine.componet.recognition.break_face106").pin(bj.DATA_IN)
    for _ in range(5):
        parts.pin(bj.DATA_OUT)
    # An any-type node stores the pin infos its links typed: an array of vector2 in, one vector2 out.
    array_info = dict(bj.pin_info(bj.DATA_IN, 1, "Array", "vector2"), isArray=True)
    nose = graph.node(FOLDER + "array.get_array_element_by_index",
                      inputsInfo=scene_json.table(**{bj.key(1): array_info,
                                                     bj.key(2): bj.pin_info(bj.DATA_IN, 2, "Index", "IntType")}),
                      outputsInfo=scene_json.table(**{bj.key(1): bj.pin_info(bj.DATA_OUT, 1, "Get Element",
                                                                             "vector2")}))
    nose.pin(bj.DATA_IN).pin(bj.DATA_IN, float(NOSE)).pin(bj.DATA_OUT)
    camera = graph.node("bluecore.reference.blue_comp_ref", comp=reference(CAMERA), rttiName="CameraComponent",
                        compName="camera").pin(bj.DATA_OUT)
    to_world = graph.node(FOLDER + "tamrixengine.componet.transform.from_ndc_to_world")
    to_world.pin(bj.DATA_IN, self_marker).pin(bj.DATA_IN, self_marker).pin(bj.DATA_IN, scene_json.v2(0, 0))
    to_world.pin(bj.DATA_IN, False).pin(bj.DATA_OUT).pin(bj.EXEC_IN).pin(bj.EXEC_OUT)
    place = graph.node(FOLDER + "tamrixengine.componet.transform.set_world_position")
    place.pin(bj.DATA_IN, self_marker).pin(bj.DATA_IN, scene_json.v3(0, 0, 0)).pin(bj.EXEC_IN).pin(bj.EXEC_OUT)
    linked_only(parts, 1)
    linked_only(nose, 1)
    graph.link(face, 1, to_world, 1, exec_=True)
    graph.link(to_world, 1, place, 1, exec_=True)
    graph.link(face, 1, parts, 1)
    graph.link(parts, 3, nose, 1)
    graph.link(nose, 1, to_world, 3)
    graph.link(camera, 1, to_world, 2)
    graph.link(to_world, 1, place, 2)

    # The blink: every tick starts (or goes on with) a countdown of BLINK seconds; each time it completes
    # the flip-flop hides the square (scale 0, output A) or shows it again (scale 1, output B).
    tick = graph.node(FOLDER + "event.tick").pin(bj.DATA_OUT).pin(bj.EXEC_OUT)
    delay = graph.node(FOLDER + "controlflow.delay").pin(bj.DATA_IN, BLINK)
    for _ in range(4):
        delay.pin(bj.EXEC_IN)
    delay.pin(bj.EXEC_OUT)
    flip = graph.node(FOLDER + "controlflow.flip_flop").pin(bj.DATA_OUT).pin(bj.EXEC_IN).pin(bj.EXEC_OUT)
    flip.pin(bj.EXEC_OUT)
    graph.link(tick, 1, delay, 1, exec_=True)
    graph.link(delay, 1, flip, 1, exec_=True)
    for output, scale in ((1, 0.0), (2, 1.0)):
        sized = graph.node(FOLDER + "tamrixengine.componet.transform.set_local_scale")
        sized.pin(bj.DATA_IN, self_marker).pin(bj.DATA_IN, scene_json.v3(scale, scale, scale)).pin(bj.DATA_OUT)
        sized.pin(bj.EXEC_IN).pin(bj.EXEC_OUT)
        graph.link(flip, output, sized, 1, exec_=True)
    return graph


def scene(out):
    root = SCENE.node(2, "Root", {})
    recognition = {"__typename": "RecognitionComponent", "__reference_uuid": SCENE.static_id(RECOGNITION),
                   "Enable": True, "Mode": 1.0, "Type": 1.0, "ShareCV": True, "Active": True}
    root["ChildNodes"] = scene_json.table(
        camera=SCENE.node(3, "camera", {"#100": SCENE.transform(4, (0, 0, 1)), "#102": SCENE.camera(CAMERA)}),
        detector=SCENE.node(10, "detector", {"#100": SCENE.transform(11, (0, 0, 0)), "#101": recognition}),
        square=SCENE.node(20, "square", {
            "#100": SCENE.transform(21, (0, 0, 0)),
            "#101": SCENE.mesh_render(22, "ress:square/square.mesh"),
            "#111": bj.component(SCENE.static_id(23), bj.BLUEPRINT_KEY, square_blueprint())}))
    SCENE.write(out, "blueprintface", root)


def package(folder):
    scene_json.write_scene_config(folder)


if __name__ == "__main__":
    scene_json.run_commands(__doc__, gltf=gltf, scene=scene, package=package)
