#!/usr/bin/env python3
"""Writes the example face-lift editor package examples/faceliftscene: an effect-editor scene whose
node "facelift" carries the face-lift editor behaviour "FaceliftBehavior" over the camera video.

The scene holds one camera (seeing the default layer, drawing over the package scene's input quad as
the scene-sticker example's does) and the node "facelift" with a face recognition (faces and their
foreheads, Type 33) and the behaviour, whose members name that camera and that recognition, keep
"Video" (Video_Image 1) and "Open" (EnableFaceLift 1): once the behaviour has built its face quad,
every one of the fifteen warp libraries is at full strength on the face the recognition finds. Its
child "bg", the background that shows a test image in the image mode, stays hidden in the video mode.

    python3 tools/authoring/facelift_scene_package.py scene /tmp/faceliftscene.json
    build/dev/tools/glimmora/glimmora bundle encode /tmp/faceliftscene.json examples/faceliftscene/scene.bundle
    python3 tools/authoring/facelift_scene_package.py package examples/faceliftscene
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import scene_json  # noqa: E402

BEHAVIOR = "comm:script/behavior/facelift_behavior.lua"
QUAD_MESH = "comm:documents/make_up/eyemask/eyemask.mesh"
FACES_AND_FOREHEADS = 1 | 32  # the recognition's cvFace and cvForeheadDetection
VIDEO, OPEN = 1, 1

SCENE = scene_json.Scene("f1a7e11f0000000000000000%08x")


def reference(n):
    return {"__typename": "reference", "refid": SCENE.static_id(n)}


def facelift_node(n, camera):
    recognition = {"__typename": "RecognitionComponent", "__reference_uuid": SCENE.static_id(n + 2),
                   "Enable": True, "Mode": 1.0, "Type": float(FACES_AND_FOREHEADS), "ShareCV": True,
                   "Active": True}
    members = {"__typename": "FaceliftBehavior", "Camera": reference(camera), "Recognition": reference(n + 2),
               "EnableFaceLift": float(OPEN), "Video_Image": float(VIDEO)}
    behaviour = {"__typename": "ScriptComponent", "__reference_uuid": SCENE.static_id(n + 3), "Active": True,
                 "Instances": scene_json.table(**{BEHAVIOR: members})}
    node = SCENE.node(n, "facelift", {"#100": SCENE.transform(n + 1, (0, 0, 0)), "#101": recognition,
                                      "#102": behaviour})
    bg = SCENE.node(n + 10, "bg", {"#100": SCENE.transform(n + 11, (0, 0, 0)),
                                   "#101": SCENE.mesh_render(n + 12, QUAD_MESH)})
    node["ChildNodes"] = scene_json.table(bg=bg)
    return node


def scene(out):
    root = SCENE.node(2, "Root", {})
    camera = SCENE.camera(5)
    camera["LayerMask"] = "1"
    root["ChildNodes"] = scene_json.table(
        camera=SCENE.node(3, "camera", {"#100": SCENE.transform(4, (0, 0, 1)), "#102": camera}),
        facelift=facelift_node(10, 5))
    SCENE.write(out, "faceliftscene", root)


def package(folder):
    pathlib.Path(folder).mkdir(parents=True, exist_ok=True)
    scene_json.write_scene_config(folder)


if __name__ == "__main__":
    commands = {"scene": scene, "package": package}
    if len(sys.argv) != 3 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    commands[sys.argv[1]](sys.argv[2])
