#!/usr/bin/env python3
"""Writes the example package examples/usrscript: the runtime's own user scripts hosted by
UserscriptHost on nodes of a scene, as the effect editor makes such a scene.

- "camera": the scene's orthographic camera at (0, 0, 1) (a view two units high) over the camera
  picture, seeing the default layer only: the camera picture and the module camera's overlay.
- "overlay" (default layer): a perspective camera at the origin looking down -z (vertical field of
  view FOV degrees, the view's aspect), seeing only layer RED_LAYER, where the red quad "red" stands: a
  square of half size RED_HALF centred at RED_CENTRE. Its UserscriptHost lists
  "scrs:usrscript_modulecamera": the camera draws into an off-screen target (cleared to transparent),
  overlaid on the screen at sequence 0 by a quad on the node's layer, so the red quad shows over the
  frame where that camera projects it.
- "filter" (layer FILTER_LAYER): a camera seeing that layer alone, whose UserscriptHost stores
  "scrs:usrscript_filtercamera" as a table entry with its `filterqueue` FILTER_QUEUE. The last camera
  drawing onto the screen (the scene's camera "camera") draws into the filter camera's target
  instead, and the filter's quad, on the node's layer, shows that picture at FILTER_QUEUE where the
  node's camera draws it: onto the screen.

    python3 tools/authoring/usrscript_package.py scene /tmp/usrscript.json
    build/ci/tools/glimmora/glimmora bundle encode /tmp/usrscript.json examples/usrscript/scene.bundle
    python3 tools/authoring/usrscript_package.py package examples/usrscript
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import scene_json  # noqa: E402

MESH = "comm:documents/mesh/default.dynamicmesh"
HOST = "scrs:behavior/userscript_host"
FOV = 60.0
RED_LAYER = 1 << 2
FILTER_LAYER = 1 << 3
RED_CENTRE = (0.4, 0.5, -3.0)
RED_HALF = 0.3
RED = (230, 30, 30)
FILTER_QUEUE = 3

SCENE = scene_json.Scene("05c4127000000000000000000%07x")


def host(n, *scripts):
    instance = {"__typename": "UserscriptHost", "__reference_uuid": SCENE.static_id(n + 1),
                "scripts": scene_json.table(**{"#%d" % (i + 1): s for i, s in enumerate(scripts)})}
    return {"__typename": "ScriptComponent", "__reference_uuid": SCENE.static_id(n), "Active": True,
            "Instances": scene_json.table(**{HOST: instance})}


def main_camera(n):
    camera = SCENE.camera(n + 2)
    camera["LayerMask"] = "1"
    return SCENE.node(n, "camera", {"#100": SCENE.transform(n + 1, (0, 0, 1)), "#102": camera})


def overlay(n):
    camera = SCENE.camera(n + 2)
    camera.update({"ProjectionType": 1.0, "Fov": FOV, "LayerMask": str(RED_LAYER),
                   "ClearColor": scene_json.vector("Color", r=0, g=0, b=0, a=0)})
    node = SCENE.node(n, "overlay", {"#100": SCENE.transform(n + 1, (0, 0, 0)), "#102": camera,
                                     "#110": host(n + 3, "scrs:usrscript_modulecamera")})
    r, g, b = RED
    colour = {"FLAT_COLOR": scene_json.vector("vector4", x=r / 255, y=g / 255, z=b / 255, w=1.0)}
    place = SCENE.transform(n + 11, RED_CENTRE)
    place["LocalScale"] = scene_json.v3(RED_HALF, RED_HALF, 1.0)
    red = SCENE.node(n + 10, "red", {"#100": place, "#101": SCENE.mesh_render(n + 12, MESH, inputs=colour)})
    red["Layer"] = str(RED_LAYER)
    return node, red


def filter_camera(n):
    stored = scene_json.table(scriptPath="scrs:usrscript_filtercamera", filterqueue=FILTER_QUEUE)
    camera = SCENE.camera(n + 2)
    camera["LayerMask"] = str(FILTER_LAYER)
    node = SCENE.node(n, "filter", {"#100": SCENE.transform(n + 1, (0, 0, 1)), "#102": camera,
                                    "#110": host(n + 3, stored)})
    node["Layer"] = str(FILTER_LAYER)
    return node


def scene(out):
    root = SCENE.node(2, "Root", {})
    overlay_node, red = overlay(20)
    root["ChildNodes"] = scene_json.table(camera=main_camera(10), overlay=overlay_node, red=red,
                                          filter=filter_camera(40))
    SCENE.write(out, "usrscript", root)


def package(folder):
    pathlib.Path(folder).mkdir(parents=True, exist_ok=True)
    scene_json.write_scene_config(folder)


if __name__ == "__main__":
    scene_json.run_commands(__doc__, scene=scene, package=package)
