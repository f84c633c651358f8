#!/usr/bin/env python3
"""Writes the example material-nodes package examples/materialnodes: an effect made as one scene
bundle whose blueprint sets, every tick, a post-effect parameter of its camera and a colour of its
square's material.

The scene holds one camera (at (0, 0, 1) looking down -z, an orthographic view two units wide and high,
in which the package scene's input quad fills the view) running the post effect "brighten_scale"
(stored with BrightenScale 0: it changes nothing), and a white square of half-size HALF at the origin
drawn with the flat-colour material (FLAT_COLOR stored white). The square's blueprint, every tick:
"SetPostEffectScalar" sets the effect's BrightenScale to BRIGHTEN (percent) through a camera post-effect
reference; "GetMat" takes the square's material 1 and "SetVector4Value" sets its FLAT_COLOR to COLOUR.
So the picture comes out brightened by 1 + BRIGHTEN / 100 and the square in COLOUR brightened alike.

    python3 tools/authoring/materialnodes_package.py gltf /tmp/materialnodes
    build/dev/tools/glimmora/glimmora mesh import /tmp/materialnodes/square.gltf examples/materialnodes/square
    python3 tools/authoring/materialnodes_package.py scene /tmp/materialnodes.json
    build/dev/tools/glimmora/glimmora bundle encode /tmp/materialnodes.json examples/materialnodes/scene.bundle
    python3 tools/authoring/materialnodes_package.py package examples/materialnodes
"""
import pathlib

import blueprint_json as bj
import scene_json

HALF = 0.25  # in view units: the view is two units wide
BRIGHTEN = 50.0  # percent
COLOUR = (0.2, 0.4, 0.6, 1.0)
SQUARE_CLASS = "Blue_3a7e0000000000000000000000000001"
CAMERA_NODES = "bluecore.bluenodes.tamrixengine.componet.camera."

SCENE = scene_json.Scene("3a7e0de5000000000000%012x")
BLUE_SELF = SCENE.static_id(91)
CAMERA = 5  # the camera component's number
SHOWN = "brighten_scale\nnode: camera"  # what the post-effect reference shows


def gltf(folder):
    square = [(-HALF, HALF, 0.0), (-HALF, -HALF, 0.0), (HALF, HALF, 0.0), (HALF, -HALF, 0.0)]
    pathlib.Path(folder).mkdir(parents=True, exist_ok=True)
    scene_json.write_coloured_gltf(str(pathlib.Path(folder) / "square.gltf"), "square", square,
                                   [0, 1, 2, 2, 1, 3], (255, 255, 255))


def square_blueprint():
    graph = bj.Graph("BluePrint", _clsName="Square", _clsId=SQUARE_CLASS)
    tick = graph.node("bluecore.bluenodes.event.tick").pin(bj.DATA_OUT).pin(bj.EXEC_OUT)
    effect = graph.node("bluecore.reference.blue_camera_posteffect_ref",
                        comp={"__typename": "reference", "refid": SCENE.static_id(CAMERA)},
                        compName=SHOWN, postEffectIdx=1.0,
                        outputsInfo=scene_json.table(**{bj.key(1): bj.pin_info(
                            bj.DATA_OUT, 1, SHOWN, "CameraPostEffectRefType")})).pin(bj.DATA_OUT)
    scalar = graph.node(CAMERA_NODES + "set_post_effect_parameter.set_posteffect_scalar")
    scalar.pin(bj.DATA_IN, 0.0).pin(bj.DATA_IN, "BrightenScale").pin(bj.DATA_IN, BRIGHTEN)
    scalar.pin(bj.EXEC_IN).pin(bj.EXEC_OUT)
    get = graph.node("bluecore.bluenodes.material.getmat")
    get.pin(bj.DATA_IN, bj.marker("BlueSelf", BLUE_SELF)).pin(bj.DATA_IN, 1.0).pin(bj.DATA_OUT)
    get.pin(bj.EXEC_IN).pin(bj.EXEC_OUT)
    colour = graph.node("bluecore.bluenodes.material.setvector4value")
    colour.pin(bj.DATA_IN, 0.0).pin(bj.DATA_IN, "FLAT_COLOR")
    colour.pin(bj.DATA_IN, scene_json.vector("vector4", x=COLOUR[0], y=COLOUR[1], z=COLOUR[2], w=COLOUR[3]))
    colour.pin(bj.EXEC_IN).pin(bj.EXEC_OUT)
    graph.link(tick, 1, scalar, 1, exec_=True)
    graph.link(effect, 1, scalar, 1)
    graph.link(scalar, 1, get, 1, exec_=True)
    graph.link(get, 1, colour, 1, exec_=True)
    graph.link(get, 1, colour, 1)
    return graph


def scene(out):
    brighten = scene_json.post_effect(scene_json.POST_EFFECT_SCRIPTS + "brighten_scale", 100,
                                      {"BrightenScale": scene_json.v1(0)})
    root = SCENE.node(2, "Root", {})
    square = SCENE.node(6, "square", {
        "#100": SCENE.transform(7, (0, 0, 0)),
        "#101": SCENE.mesh_render(8, "ress:square/square.mesh"),
        "#111": bj.component(SCENE.static_id(9), bj.BLUEPRINT_KEY, square_blueprint())})
    root["ChildNodes"] = scene_json.table(
        camera=SCENE.node(3, "camera", {"#100": SCENE.transform(4, (0, 0, 1)), "#102": SCENE.camera(CAMERA, [brighten])}),
        square=square)
    SCENE.write(out, "materialnodes", root)


def package(folder):
    scene_json.write_scene_config(folder)


if __name__ == "__main__":
    scene_json.run_commands(__doc__, gltf=gltf, scene=scene, package=package)
