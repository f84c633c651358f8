#!/usr/bin/env python3
"""Writes the example function-call package examples/functioncall: an effect made as one scene bundle
whose blueprints call functions every frame.

The scene holds one camera (at (0, 0, 1) looking down -z, an orthographic view two units wide and high,
in which the package scene's input quad fills the view) and two squares of half-size HALF, one red and
one blue, both stored at the origin. The scene blueprint on the root node owns the function library
"Moves" with the global function "Shift" (p) -> (p). Each square's blueprint has the member function
"Place" (p) -> (Shift(p)): its own call of the library function. Every tick the square's blueprint
calls its Place with its place (RED_AT, BLUE_AT) and moves its square to the answer, so the squares
show at their places only when both calls answered.

    python3 tools/authoring/functioncall_package.py gltf /tmp/squares
    build/ci/tools/glimmora/glimmora mesh import /tmp/squares/red.gltf examples/functioncall/red
    build/ci/tools/glimmora/glimmora mesh import /tmp/squares/blue.gltf examples/functioncall/blue
    python3 tools/authoring/functioncall_package.py scene /tmp/functioncall.json
    build/ci/tools/glimmora/glimmora bundle encode /tmp/functioncall.json examples/functioncall/scene.bundle
    python3 tools/authoring/functioncall_package.py package examples/functioncall

The first step writes the two squares as glTF files (red.gltf, blue.gltf) into a folder; the mesh
imports make red/red.mesh and blue/blue.mesh, which the scene names as ress:red/red.mesh and
ress:blue/blue.mesh; the bundle encode writes the scene bundle from its JSON form; the last step
writes the package's config.json.
"""
import pathlib
import sys

import blueprint_json as bj
import scene_json

HALF = 0.25  # in view units: the view is two units wide
RED, BLUE = (230, 40, 40), (40, 60, 230)
RED_AT, BLUE_AT = (-0.5, 0.5, 0.0), (0.5, -0.5, 0.0)
SCENE_CLASS = "Blue_f0ca11ed0000000000000001"
SQUARE_CLASSES = {"red": "Blue_f0ca11ed0000000000000002", "blue": "Blue_f0ca11ed0000000000000003"}
LIBRARY_UID, SHIFT_UID = 1, 2

SCENE = scene_json.Scene("f0ca11ed0000000000000000%08x")
BLUEPRINT_SELF, BLUE_SELF = SCENE.static_id(90), SCENE.static_id(91)


def gltf(folder):
    square = [(-HALF, HALF, 0.0), (-HALF, -HALF, 0.0), (HALF, HALF, 0.0), (HALF, -HALF, 0.0)]
    pathlib.Path(folder).mkdir(parents=True, exist_ok=True)
    for name, colour in (("red", RED), ("blue", BLUE)):
        scene_json.write_coloured_gltf(str(pathlib.Path(folder) / (name + ".gltf")), name, square,
                                       [0, 1, 2, 2, 1, 3], colour)


def shift():
    """The library function: its input handed back."""
    function = bj.Function("Shift", SHIFT_UID, ["p"], ["q"])
    function.link(function.entry, 1, function.exit, 1, exec_=True)
    function.link(function.entry, 1, function.exit, 1)
    return function


def scene_blueprint():
    graph = bj.Graph("BlueScene", _clsName="Scene", _clsId=SCENE_CLASS)
    graph.record["_libMap"] = scene_json.table(**{bj.key(LIBRARY_UID): bj.library("Moves", LIBRARY_UID, [shift()])})
    return graph


def square_blueprint(class_id, place):
    """Every tick: Place(place), then the square moves to Place's answer."""
    graph = bj.Graph("BluePrint", _clsName="Square", _clsId=class_id)
    member = bj.Function("Place", graph.next_uid(), ["p"], ["q"])
    library_call = bj.call(member, bj.GLOBAL, shift(), [scene_json.v3(0, 0, 0)], lib_uid=LIBRARY_UID)
    member.link(member.entry, 1, library_call, 1, exec_=True)
    member.link(library_call, 1, member.exit, 1, exec_=True)
    member.link(member.entry, 1, library_call, 1)
    member.link(library_call, 1, member.exit, 1)
    graph.add_function(member)

    tick = graph.node("bluecore.bluenodes.event.tick").pin(bj.DATA_OUT).pin(bj.EXEC_OUT)
    own_call = bj.call(graph, bj.LOCAL, member, [scene_json.v3(*place)], class_id=class_id,
                       self_marker=bj.marker("BlueprintSelf", BLUEPRINT_SELF))
    move = graph.node("bluecore.engine.set_position")
    move.pin(bj.DATA_IN, bj.marker("BlueSelf", BLUE_SELF)).pin(bj.DATA_IN, scene_json.v3(0, 0, 0))
    move.pin(bj.EXEC_IN).pin(bj.EXEC_OUT)
    graph.link(tick, 1, own_call, 1, exec_=True)
    graph.link(own_call, 1, move, 1, exec_=True)
    graph.link(own_call, 1, move, 2)
    return graph


def square(n, name, place):
    return SCENE.node(n, name, {
        "#100": SCENE.transform(n + 1, (0, 0, 0)),
        "#101": SCENE.mesh_render(n + 2, "ress:%s/%s.mesh" % (name, name)),
        "#111": bj.component(SCENE.static_id(n + 3), bj.BLUEPRINT_KEY, square_blueprint(SQUARE_CLASSES[name], place))})


def scene(out):
    root = SCENE.node(2, "Root", {"#111": bj.component(SCENE.static_id(20), bj.SCENE_BLUEPRINT_KEY, scene_blueprint())})
    root["ChildNodes"] = scene_json.table(
        camera=SCENE.node(3, "camera", {"#100": SCENE.transform(4, (0, 0, 1)), "#102": SCENE.camera(5)}),
        red=square(6, "red", RED_AT),
        blue=square(12, "blue", BLUE_AT))
    SCENE.write(out, "functioncall", root)


def package(folder):
    scene_json.write_scene_config(folder)


if __name__ == "__main__":
    scene_json.run_commands(__doc__, gltf=gltf, scene=scene, package=package)
